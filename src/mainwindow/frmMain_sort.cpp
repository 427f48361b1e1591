// The main window's line sort (F3) and its blank-line removal.
//
// The text is split, sorted, joined and cleared of blank lines in memory; the
// editor's text is replaced once, at the end, after an undo snapshot. Esc
// during the count and split passes ends the command with the document as it
// was; so does every error.
#include "core/editor/LineSorter.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "editor/EditorSide.h"
#include "editor/frmSort.h"
#include "foundation/XP_ProgressBar.h"
#include "foundation/frmWait.h"
#include "mainwindow/frmMain.h"
#include "platform/EscLatch.h"
#include "platform/LayoutHold.h"
#include "platform/ModalRun.h"
#include "platform/PaintHold.h"
#include "platform/PlainFormat.h"
#include "platform/RichBox.h"

#include <QAction>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>

namespace brivex {

namespace {
bool g_sortBusy = false;
std::function<void(const char *)> g_sortStepHook;

void step(const char *name) {
    if (g_sortStepHook)
        g_sortStepHook(name);
}

// Shows the bar's value and a caption built from its whole percentage.
void showProgress(frmWait *w, int value, const QString &prefix, const QString &suffix) {
    w->VBUProgress1->setValue(value);
    w->setWindowTitle(prefix + w->VBUProgress1->PercentComplete() + suffix);
}

// The blank-line removal with its progress in the wait window of owner.
QString blankFree(const QString &text, QWidget *owner) {
    frmWait *w = frmWait::instance(owner);
    XP_ProgressBar *bar = w->VBUProgress1;
    bar->setMin(0);
    bar->setValue(0);
    bar->setMax(int(text.size()));
    return sorter::removeBlankLines(text, [w](int v) {
        showProgress(w, v, QStringLiteral("Leerzeilen entfernen ["), QStringLiteral("%]"));
    });
}

// The sorted text's face: Arial 8, regular, black.
void setBaseFormat(RichBox *box) {
    QTextCursor c = box->textCursor();
    c.clearSelection();
    box->setTextCursor(c);
    QTextCharFormat f = box->currentCharFormat();
    f.merge(plainArialFormat(8));
    box->setCurrentCharFormat(f);
}
} // namespace

std::function<void(const char *)> &frmMain::sortStepHook() { return g_sortStepHook; }

void frmMain::RemoveRTFblanks(RichBox *RTF) {
    if (!RTF)
        return;
    QString text;
    tryStep([&] { text = RTF->Text(); });
    frmWait *w = frmWait::instance(this);
    tryStep([&] {
        w->VBUProgress1->setMin(0);
        w->VBUProgress1->setValue(0);
        w->VBUProgress1->setMax(int(text.size()));
    });
    if (text.isEmpty())
        return;
    setCursor(Qt::WaitCursor);
    {
        const PaintHold held({RTF}, PaintHold::Then::Repaint);
        QString result;
        const bool built = tryStep([&] { result = blankFree(text, this); });
        // A failed pass leaves the box as it was rather than half cleared.
        if (built)
            tryStep([&] { RTF->setText(result); });
    }
    unsetCursor();
}

void frmMain::mnuSort_Click() {
    if (g_sortBusy)
        return;
    g_sortBusy = true;
    // The text is replaced at the end; its layout below the screen (a
    // document just opened) would otherwise run in the events the passes
    // and the dialog let through.
    const LayoutHold layoutHeld(rtfText->document(), LayoutHold::Scope::Background);
    frmWait *w = nullptr;
    trapErrors(QStringLiteral("MAIN-mnuSort_Click"), [&] {
        struct Reset {
            frmMain *m;
            frmWait *&w;
            ~Reset() {
                g_sortBusy = false;
                m->unsetCursor();
                if (w && frmWait::isLoaded()) {
                    w->setBusyPointer(false);
                    w->hide();
                }
            }
        } reset{this, w};

        w = frmWait::instance(this);
        XP_ProgressBar *bar = w->VBUProgress1;
        w->show();
        bar->setMin(0);
        bar->setValue(0);
        w->setBusyPointer(true);
        setCursor(Qt::WaitCursor);
        w->setWindowTitle(QStringLiteral("Bitte warten ... Abbruch mit Esc."));

        const QString text = rtfText->Text();
        bar->setMax(int(text.size()));
        EscLatch esc;
        const QString escHint = QStringLiteral("%] ... Abbruch mit Esc.");
        sorter::PassHooks count;
        count.abort = [&] { return esc.pressed(); };
        count.progress = [&](int v) {
            showProgress(w, v, QStringLiteral("Zeilen ermitteln ["), escHint);
            esc.poll();
        };
        step("count");
        const std::optional<int> lineCount = sorter::countLines(text, count);
        if (!lineCount)
            return;

        bar->setMin(0);
        bar->setValue(0);
        sorter::PassHooks split = count;
        split.progress = [&](int v) {
            showProgress(w, v, QStringLiteral("Vorsortieren ["), escHint);
            esc.poll();
        };
        step("split");
        std::optional<std::vector<QString>> lines = sorter::splitLines(text, *lineCount, split);
        if (!lines)
            return;

        w->setBusyPointer(false);
        unsetCursor();
        w->hide();
        int sortRun = 0;
        {
            frmSort dialog(*lines, this);
            modal::show(&dialog);
            sortRun = dialog.EditModeOrSortRun();
        }
        if (sortRun != 1)
            return;

        // Join and clear in memory, then replace the text once.
        w->show();
        w->setWindowTitle(QStringLiteral("Bitte warten ..."));
        w->setBusyPointer(true);
        setCursor(Qt::WaitCursor);
        bar->setMin(0);
        bar->setValue(0);
        bar->setMax(*lineCount);
        step("join");
        const QString joined = sorter::joinLines(*lines, [&](int v) {
            showProgress(w, v, QStringLiteral("Text einfügen ["), QStringLiteral("%]"));
        });
        step("blanks");
        const QString result = blankFree(joined, this);
        step("write");

        m_editorSide->backupBeforeReplace();
        setBaseFormat(rtfText);
        rtfText->setText(result);
        mnuUndo->setEnabled(false);
        cmdUndo->setEnabled(false);

        bar->setMin(0);
        bar->setValue(0);
        bar->setMax(0);
        w->setBusyPointer(false);
        unsetCursor();
        w = nullptr;
        frmWait::unload();
        rtfText->setFocus();
        Calc();
    });
}

void frmMain::wireSort() {
    connect(mnuSort, &QAction::triggered, this, [this] { mnuSort_Click(); });
}

} // namespace brivex
