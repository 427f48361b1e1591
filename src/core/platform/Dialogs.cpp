/*
 * Sends each box and dialog either to the test seam or to the installed presenter. In test mode
 * each box is recorded and its answer is taken from the front of a scripted queue; when that queue
 * is empty, the box falls back to its first button, the default text or Cancel. Outside test mode
 * the presenter's function is called, and a missing function behaves as the first button or as
 * Cancel. resetSeams clears the queues, the records and the beep count but leaves the test mode
 * and the presenter as they are.
 */
#include "core/platform/Dialogs.h"

#include "core/platform/AppError.h"

#include <deque>

namespace brivex::dlg {

namespace {
bool g_test = false;
std::deque<int> g_answers;
std::deque<QString> g_inputs;
std::deque<QString> g_files;
std::vector<ShownBox> g_shown;
int g_beeps = 0;
Presenter g_presenter;

// Maps a button set to the answer of its first button: YesNoCancel (3) gives Yes (6), RetryCancel
// gives Retry. OkOnly and any unlisted value answer Ok.
int firstButton(int buttons) {
    switch (buttons) {
    case OkCancel:
        return Ok;
    case AbortRetryIgnore:
        return Abort;
    case YesNoCancel:
    case YesNo:
        return Yes;
    case RetryCancel:
        return Retry;
    default:
        return Ok;
    }
}

// Takes the next scripted name and consumes it even when it is empty. An empty queue counts as
// Cancel, the same as an empty name, and throws 32755 only when cancelError is set.
QString nextFile(bool cancelError) {
    QString f = g_files.empty() ? QString() : g_files.front();
    if (!g_files.empty())
        g_files.pop_front();
    if (f.isEmpty() && cancelError)
        throw AppError(err::DialogCancelled);
    return f;
}
} // namespace

int MsgBox(const QString &prompt, int style, const QString &title) {
    // Only the low three bits name the button set; icon and default-button bits are dropped. For
    // example, 35 & 7 = 3 (YesNoCancel), so the fallback answer is Yes.
    const int buttons = style & 7;
    if (g_test) {
        g_shown.push_back({prompt, style, title});
        if (g_answers.empty())
            return firstButton(buttons);
        int a = g_answers.front();
        g_answers.pop_front();
        return a;
    }
    return g_presenter.msgBox ? g_presenter.msgBox(prompt, style, title) : firstButton(buttons);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) {
    if (g_test) {
        // Input boxes are recorded with style -1, which tells them apart from message boxes in
        // shownBoxes.
        g_shown.push_back({prompt, -1, title});
        if (g_inputs.empty())
            return defaultText;
        QString s = g_inputs.front();
        g_inputs.pop_front();
        // A scripted null string means Cancel, which this variant reports as an empty, non-null
        // string.
        return s.isNull() ? QString("") : s;
    }
    if (!g_presenter.inputBox)
        return QString("");
    // A presenter's Cancel (nullopt) also becomes the empty string, so here Cancel and an emptied
    // field look alike.
    return g_presenter.inputBox(prompt, title, defaultText).value_or(QString(""));
}

std::optional<QString> InputBoxOrCancel(const QString &prompt, const QString &title,
                                        const QString &defaultText) {
    if (g_test) {
        g_shown.push_back({prompt, -1, title});
        if (g_inputs.empty())
            return defaultText;
        QString s = g_inputs.front();
        g_inputs.pop_front();
        // Only a null string is Cancel; an empty non-null string is an emptied field and is
        // returned as a value.
        if (s.isNull())
            return std::nullopt;
        return s;
    }
    if (!g_presenter.inputBox)
        return std::nullopt;
    return g_presenter.inputBox(prompt, title, defaultText);
}

void Notice(const QString &prompt, int style, const QString &title) {
    if (g_test) {
        g_shown.push_back({prompt, style, title});
        return;
    }
    if (g_presenter.notice)
        g_presenter.notice(prompt, style, title);
}

void Beep() {
    // The beep is counted in both modes, so beepCount also includes beeps made outside test mode.
    ++g_beeps;
    if (!g_test && g_presenter.beep)
        g_presenter.beep();
}

QString qtFilter(const QString &classic) {
    if (classic.isEmpty())
        return QString();
    const QStringList parts = classic.split(QLatin1Char('|'));
    QStringList out;
    // Reads the filter as name/pattern pairs; a trailing name without a pattern is dropped. For
    // example, "RTF-Dokument (*.rtf)|*.rtf|Alle (*.*)|*.*" becomes "RTF-Dokument (*.rtf);;Alle
    // (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        QString pat = parts[i + 1];
        // Classic filters separate patterns with semicolons, while Qt separates them with blanks.
        pat.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, also names without a dot.
        QStringList pats = pat.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString &p : pats)
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        pat = pats.join(QLatin1Char(' '));
        // A name that already has a parenthesised list gets it replaced by the converted patterns,
        // because Qt reads the patterns from the name.
        if (!name.contains(QLatin1Char('(')))
            name += QStringLiteral(" (") + pat + QLatin1Char(')');
        else
            name = name.left(name.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") +
                   pat + QLatin1Char(')');
        out << name;
    }
    return out.join(QStringLiteral(";;"));
}

QString GetOpenFileName(QWidget *parent, const QString &title, const QString &initDir,
                        const QString &filter, bool cancelError) {
    if (g_test)
        return nextFile(cancelError);
    // Without a presenter the dialog gives the empty name, which is treated as Cancel below.
    const QString f =
        g_presenter.openFile ? g_presenter.openFile(parent, title, initDir, filter) : QString();
    if (f.isEmpty() && cancelError)
        throw AppError(err::DialogCancelled);
    return f;
}

QString GetSaveFileName(QWidget *parent, const QString &title, const QString &initDir,
                        const QString &filter, const QString &defaultExt, bool cancelError) {
    if (g_test)
        return nextFile(cancelError);
    const QString f = g_presenter.saveFile
                          ? g_presenter.saveFile(parent, title, initDir, filter, defaultExt)
                          : QString();
    if (f.isEmpty() && cancelError)
        throw AppError(err::DialogCancelled);
    return f;
}

QString GetFolder(QWidget *parent, const QString &title, const QString &initDir, bool cancelError) {
    if (g_test)
        return nextFile(cancelError);
    const QString f = g_presenter.folder ? g_presenter.folder(parent, title, initDir) : QString();
    if (f.isEmpty() && cancelError)
        throw AppError(err::DialogCancelled);
    return f;
}

void setPresenter(const Presenter &p) { g_presenter = p; }

void setTestMode(bool on) { g_test = on; }
bool testMode() { return g_test; }
void scriptAnswer(int a) { g_answers.push_back(a); }
void scriptInput(const QString &t) { g_inputs.push_back(t); }
void scriptFileName(const QString &p) { g_files.push_back(p); }
std::vector<ShownBox> &shownBoxes() { return g_shown; }
int beepCount() { return g_beeps; }
void resetSeams() {
    g_answers.clear();
    g_inputs.clear();
    g_files.clear();
    g_shown.clear();
    g_beeps = 0;
}

} // namespace brivex::dlg
