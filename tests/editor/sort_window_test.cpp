// The line sort through the main window: F3, the dialog, Esc, the close box,
// errors on the way, and what the document holds afterwards.
#include "TestEnv.h"
#include "core/editor/LineSorter.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "editor/frmSort.h"
#include "foundation/XP_ProgressBar.h"
#include "foundation/frmWait.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
#include "support/MainWindowProbe.h"
#include "support/MainWindowTest.h"
#include "support/RealModals.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

using namespace brivex;

namespace {

class SortWindow : public test::DocumentCommandTest {
  protected:
    // A bold, red document that the user has saved.
    void formattedText(const QString &text) { savedFormattedText(text, 14, true); }
    // The steps are run on the sort dialog when it is shown modally by the command that follows.
    void onDialog(std::function<void(frmSort &)> steps) { onModal<frmSort>(std::move(steps)); }
    void expectUnchanged() {
        expectDocumentUnchanged();
        // Besides the unchanged document, the wait window must be gone or hidden once the command
        // has ended.
        EXPECT_TRUE(!frmWait::isLoaded() || !frmWait::instance()->isVisible());
    }
};

// 64 lines in a scrambled order.
QString scrambled(int n = 64) {
    QString t;
    for (int i = 0; i < n; ++i)
        t += QStringLiteral("Zeile %1\r\n").arg((i * 37) % n, 2, 10, QLatin1Char('0'));
    return t;
}

TEST_F(SortWindow, F3SortsTheLinesIntoPlainArialText) {
    // Holds an empty line and a line of spaces, which the sort drops.
    formattedText(QStringLiteral("Zebra\r\napfel\r\n\r\n   \r\nÄpfel\r\nzwei"));
    // F3 is sent to the editor of the active window, so the window is activated and waited for
    // first.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 30000));
    int sortRun = -1;
    onDialog([&sortRun](frmSort &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sortieren"));
        EXPECT_EQ(test::child<QLabel>(&d, "lblInfo")->text(), frmSort::designInfoText());
        EXPECT_TRUE(test::child<QRadioButton>(&d, "optAuf")->isChecked());
        EXPECT_EQ(test::child<QPushButton>(&d, "cmdGo")->text(), QStringLiteral("Sortieren"));
        EXPECT_EQ(test::child<QPushButton>(&d, "cmdExit")->text(), QStringLiteral("Abbrechen"));
        // The dialog holds all six lines, blanks included, before the run.
        EXPECT_EQ(d.lines().size(), 6u);
        test::child<QPushButton>(&d, "cmdGo")->click();
        // Read right after the click, while still inside the dialog.
        sortRun = d.EditModeOrSortRun();
    });
    QTest::keyClick(test::child<RichBox>(w, "rtfText"), Qt::Key_F3);
    // Confirms that F3 showed the dialog rather than finishing without it.
    ASSERT_TRUE(modal::shownWindows().contains(QStringLiteral("frmSort")));
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(),
              QStringLiteral("Zebra\r\napfel\r\nzwei\r\nÄpfel\r\n"));
    test::child<RichBox>(w, "rtfText")->selectAll();
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelFontSize(), 8.0);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelBold(), false);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelColor(), 0);
    EXPECT_EQ(document().DocumentSaved, 0);
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(sortRun, 1);
    EXPECT_FALSE(frmWait::isLoaded());
    // The totals are those of the sorted text (Calc ran at the end).
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(),
              QString::number(lastCalculation().TextLength));
    // Letters only, without line breaks: 5 + 5 + 4 + 5 = 19.
    EXPECT_EQ(lastCalculation().TextLength, QStringLiteral("Zebraapfelzweiäpfel").size());
    // The snapshot taken before the sort brings the old text back.
    test::child<QAction>(w, "mnuUndo")->trigger();
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(),
              QStringLiteral("Zebra\r\napfel\r\n\r\n   \r\nÄpfel\r\nzwei"));
}

TEST_F(SortWindow, TheSortedTextIsNotStruckThroughEither) {
    formattedText(QStringLiteral("b\r\na"));
    test::child<RichBox>(w, "rtfText")->selectAll();
    test::child<RichBox>(w, "rtfText")->setSelStrikeThru(true);
    // Collapses the selection to the end of the text before F3 is pressed.
    test::child<RichBox>(w, "rtfText")
        ->setSelStart(test::child<RichBox>(w, "rtfText")->textLength());
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 30000));
    onDialog([](frmSort &d) { test::child<QPushButton>(&d, "cmdGo")->click(); });
    QTest::keyClick(test::child<RichBox>(w, "rtfText"), Qt::Key_F3);
    ASSERT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("a\r\nb\r\n"));
    test::child<RichBox>(w, "rtfText")->selectAll();
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelStrikeThru(), false);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelFontName(), QStringLiteral("Arial"));
}

TEST_F(SortWindow, DescendingWithTheOptionButton) {
    formattedText(QStringLiteral("b\r\nc\r\na"));
    onDialog([](frmSort &d) {
        test::child<QRadioButton>(&d, "optAb")->click();
        test::child<QPushButton>(&d, "cmdGo")->click();
    });
    test::child<QAction>(w, "mnuSort")->trigger();
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("c\r\nb\r\na\r\n"));
}

TEST_F(SortWindow, EscDuringARunKeepsTheOrderReachedAndASecondRunFinishes) {
    formattedText(scrambled());
    std::vector<QString> reached;
    onDialog([&](frmSort &d) {
        int passes = 0;
        // Called after each pass of the run; Esc is sent during the second one.
        frmSort::passHook() = [&] {
            if (++passes == 2)
                QTest::keyClick(&d, Qt::Key_Escape);
        };
        test::child<QPushButton>(&d, "cmdGo")->click();
        // No pass runs after Esc.
        EXPECT_EQ(passes, 2);
        // The order after one pass, as the sorter itself gives it.
        auto lines = *sorter::splitLines(scrambled(), 65);
        int p = 0;
        sorter::SortHooks h;
        // Returning true from the second call stops the shell sort there, as Esc did.
        h.pass = [&] { return ++p == 2; };
        sorter::shellSort(lines, true, h);
        EXPECT_EQ(d.lines(), lines);
        EXPECT_EQ(test::child<QLabel>(&d, "lblInfo")->text(), frmSort::designInfoText());
        EXPECT_TRUE(test::child<QPushButton>(&d, "cmdGo")->isEnabled());
        EXPECT_TRUE(test::child<QPushButton>(&d, "cmdExit")->isEnabled());
        // The run has ended, so the dialog is back to waiting and its buttons work again.
        EXPECT_EQ(d.EditModeOrSortRun(), 0);
        EXPECT_TRUE(d.isVisible());

        // Without the hook the second run goes to the end and the command writes the text back.
        frmSort::passHook() = nullptr;
        test::child<QPushButton>(&d, "cmdGo")->click();
    });
    test::child<QAction>(w, "mnuSort")->trigger();
    auto sorted = *sorter::splitLines(scrambled(), 65);
    sorter::shellSort(sorted, true);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(),
              sorter::removeBlankLines(sorter::joinLines(sorted)));
}

TEST_F(SortWindow, CloseBoxDuringARunStopsItLikeEsc) {
    formattedText(scrambled());
    onDialog([&](frmSort &d) {
        // The first close during a run stops the run; the dialog stays open.
        frmSort::passHook() = [&] { d.close(); };
        test::child<QPushButton>(&d, "cmdGo")->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(test::child<QPushButton>(&d, "cmdGo")->isEnabled());
        EXPECT_EQ(d.EditModeOrSortRun(), 0);
        // A close with no run in progress really closes the dialog, and the command then leaves
        // the document as it was.
        d.close(); // now it closes
        EXPECT_FALSE(d.isVisible());
    });
    test::child<QAction>(w, "mnuSort")->trigger();
    expectUnchanged();
}

TEST_F(SortWindow, AbbrechenEscAndTheCloseBoxBeforeARunLeaveTheDocument) {
    // Three ways to leave the dialog without sorting; each gets a fresh document.
    const std::function<void(frmSort &)> ways[] = {
        [](frmSort &d) { test::child<QPushButton>(&d, "cmdExit")->click(); },
        [](frmSort &d) { d.close(); },
        // Esc starts a run ("Sortieren" is the cancel button) that stops at once.
        [](frmSort &d) {
            // Esc presses the cancel button, which here is "Sortieren", so a run starts and stops
            // at once, leaving the dialog open.
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(test::child<QLabel>(&d, "lblInfo")->text(), frmSort::designInfoText());
            EXPECT_EQ(d.EditModeOrSortRun(), 0);
            test::child<QPushButton>(&d, "cmdExit")->click();
        },
    };
    for (const auto &way : ways) {
        formattedText(scrambled());
        onDialog(way);
        test::child<QAction>(w, "mnuSort")->trigger();
        expectUnchanged();
    }
}

TEST_F(SortWindow, EscDuringTheCountOrSplitPassEndsWithoutTheDialog) {
    for (const char *pass : {"count", "split"}) {
        formattedText(scrambled());
        // Cleared each round so that the check below sees only this round's windows.
        modal::shownWindows().clear();
        // Named steps the command passes through before the dialog; Esc is sent to the editor at
        // the chosen one.
        MainWindowProbe::sortStepHook() = [&](const char *step) {
            if (qstrcmp(step, pass) == 0)
                QTest::keyClick(test::child<RichBox>(w, "rtfText"), Qt::Key_Escape);
        };
        test::child<QAction>(w, "mnuSort")->trigger();
        EXPECT_FALSE(modal::shownWindows().contains(QStringLiteral("frmSort"))) << pass;
        expectUnchanged();
    }
}

TEST_F(SortWindow, AnErrorOnTheWayLeavesTheDocumentAsItWas) {
    // In the run: the error box, then the dialog waits again with its buttons.
    formattedText(scrambled());
    onDialog([&](frmSort &d) {
        // Any pass throws; the error is handled inside the dialog.
        frmSort::passHook() = [] { throw AppError(err::Overflow); };
        test::child<QPushButton>(&d, "cmdGo")->click();
        // The error label names the dialog's sort routine as the place where the error was
        // handled.
        EXPECT_EQ(ErrorLabel, QStringLiteral("SORT-Sortieren"));
        EXPECT_TRUE(test::child<QPushButton>(&d, "cmdGo")->isEnabled());
        EXPECT_TRUE(test::child<QPushButton>(&d, "cmdExit")->isEnabled());
        EXPECT_EQ(test::child<QLabel>(&d, "lblInfo")->text(), frmSort::designInfoText());
        EXPECT_EQ(d.EditModeOrSortRun(), 0);
        d.close();
    });
    test::child<QAction>(w, "mnuSort")->trigger();
    ASSERT_FALSE(dlg::shownBoxes().empty());
    EXPECT_EQ(dlg::shownBoxes().back().title, QStringLiteral("Fehler"));
    expectUnchanged();

    // After the run: while joining, clearing or writing back.
    for (const char *at : {"join", "blanks", "write"}) {
        formattedText(scrambled());
        // Cleared so that the label checked below comes from this round.
        ErrorLabel.clear();
        onDialog([](frmSort &d) { test::child<QPushButton>(&d, "cmdGo")->click(); });
        // The hook set above is still in place and would throw during the run; removed so that the
        // run finishes and reaches the step under test.
        frmSort::passHook() = nullptr;
        MainWindowProbe::sortStepHook() = [at](const char *step) {
            if (qstrcmp(step, at) == 0)
                throw AppError(err::OutOfMemory);
        };
        test::child<QAction>(w, "mnuSort")->trigger();
        // Errors after the dialog are handled by the main window's sort command.
        EXPECT_EQ(ErrorLabel, QStringLiteral("MAIN-mnuSort_Click")) << at;
        expectUnchanged();
        // The command runs again afterwards.
        MainWindowProbe::sortStepHook() = nullptr;
        test::child<QAction>(w, "mnuSort")->trigger();
        // A second run without the hook sorts the document, so the failed run left nothing
        // blocked.
        EXPECT_TRUE(test::child<RichBox>(w, "rtfText")
                        ->Text()
                        .startsWith(QStringLiteral("Zeile 00\r\nZeile 01\r\n")))
            << at;
    }
}

TEST_F(SortWindow, OneLineCompletesAtOnceAndBarsWithMaxZeroStay) {
    formattedText(QStringLiteral("Nur eine Zeile"));
    onDialog([](frmSort &d) {
        const int before = test::child<XP_ProgressBar>(&d, "Progress1")->storedPercent();
        test::child<QPushButton>(&d, "cmdGo")->click();
        // With one line there is no pass to report, so the bar keeps its value and its maximum
        // stays 0.
        EXPECT_EQ(test::child<XP_ProgressBar>(&d, "Progress1")->storedPercent(), before);
        EXPECT_EQ(test::child<XP_ProgressBar>(&d, "Progress1")->Max(), 0);
    });
    test::child<QAction>(w, "mnuSort")->trigger();
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("Nur eine Zeile\r\n"));
}

TEST_F(SortWindow, RemoveRTFblanksRebuildsTheBoxFromItsLines) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("a\r\n  \r\n\r\n\tb\r\nRest"));
    probe(w).RemoveRTFblanks(test::child<RichBox>(w, "rtfText"));
    // Lines that are empty or hold only spaces are dropped; the tab line has text and stays, and
    // the last line gets no line break added.
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("a\r\n\tb\r\nRest"));
    EXPECT_TRUE(
        frmWait::instance()->windowTitle().startsWith(QStringLiteral("Leerzeilen entfernen [")));
}

TEST_F(SortWindow, TheLayoutHeldDuringTheCommandGoesOnAfterIt) {
    // A long document just written: its lines below the screen are laid out
    // between events later. The command holds that back while it runs; after
    // it, cancelled or completed, the rest is laid out as before.
    auto lastLineLaidOut = [&] {
        // A block counts as laid out once its layout has at least one line.
        const QTextLayout *l = box->document()->lastBlock().layout();
        return l && l->lineCount() > 0;
    };
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        box->setText(scrambled(20000));
        // Precondition: right after setText the end of a long text is not laid out yet.
        ASSERT_FALSE(lastLineLaidOut());
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 30000));
        // The real modal dialog runs here, so its own loop lets layout events come while it is
        // open.
        test::RealModals modals;
        modals.then([&](QWidget *m) {
            auto *d = qobject_cast<frmSort *>(m);
            ASSERT_NE(d, nullptr);
            (complete ? test::child<QPushButton>(d, "cmdGo")
                      : test::child<QPushButton>(d, "cmdExit"))
                ->click();
        });
        QTest::keyClick(test::child<RichBox>(w, "rtfText"), Qt::Key_F3);
        EXPECT_TRUE(modals.allAnswered());
        // Only the completed run sorts: the text starts with 00, 01, 02 exactly when complete is
        // true.
        EXPECT_EQ(test::child<RichBox>(w, "rtfText")
                      ->Text()
                      .startsWith(QStringLiteral("Zeile 00\r\nZeile 01\r\nZeile 02\r\n")),
                  complete);
        QElapsedTimer waited;
        waited.start();
        // Polls every 10 ms for up to 30 s so that layout between events can finish.
        while (!lastLineLaidOut() && waited.elapsed() < 30000)
            QTest::qWait(10);
        EXPECT_TRUE(lastLineLaidOut());
    }
}

} // namespace
