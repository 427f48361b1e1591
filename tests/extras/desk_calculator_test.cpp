// The calculator window: opening from the main window, keyboard and mouse,
// the division-by-zero box, the error report and the stay-on-top setting.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "editor/frmContainer.h"
#include "extras/frmCalc.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace brivex;

namespace {

class CalcWindowTest : public test::BrivexTest {
  protected:
    // Deleting the shared instance and processing events lets each test start with no calculator
    // open; delete on a null instance does nothing.
    void TearDown() override {
        delete frmCalc::instance();
        QApplication::processEvents();
    }
    // Each character is sent as text with Key_unknown, so only the character reaches the
    // calculator's key handling and no Qt key code takes part.
    static void typeKeys(QWidget *w, const QString &keys) {
        for (QChar c : keys)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    static QString readout(frmCalc *c) {
        return c->findChild<QLineEdit *>(QStringLiteral("Readout"))->text();
    }
};

TEST_F(CalcWindowTest, MainWindowOpensOneModelessCalculator) {
    auto main = std::make_unique<frmMain>();
    test::child<QPushButton>(main, "cmdCalculator")->click();
    // QPointer turns null when the window is deleted, which the later checks use to detect that it
    // has been unloaded.
    QPointer<frmCalc> calc = frmCalc::instance();
    ASSERT_TRUE(calc);
    EXPECT_TRUE(calc->isVisible());
    EXPECT_FALSE(calc->isModal());
    EXPECT_EQ(calc->windowTitle(), QStringLiteral("Taschenrechner"));
    EXPECT_EQ(readout(calc), QStringLiteral("0,"));
    // Opening again brings the same window forward.
    test::child<QAction>(main, "mnuCalculator")->trigger();
    EXPECT_EQ(frmCalc::instance(), calc.data());
    // Esc closes (and deletes) it; the menu then builds a fresh one.
    typeKeys(calc->findChild<QPushButton *>(QStringLiteral("Operator(4)")), QStringLiteral("\x1b"));
    QApplication::processEvents();
    // Flushing DeferredDelete runs pending deleteLater calls, so the QPointer can be checked right
    // away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(calc);
    test::child<QAction>(main, "mnuCalculator")->trigger();
    ASSERT_TRUE(frmCalc::instance());
    // The exit unloads it; the main window takes an open one with it.
    calc = frmCalc::instance();
    // Replacing the end hook with an empty lambda lets mnuEnd be triggered inside the test
    // process.
    MainWindowProbe::endProgramHook() = [] {};
    main->document().DocumentSaved = 1;
    main->show();
    test::child<QAction>(main, "mnuEnd")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(calc);
    test::child<QPushButton>(main, "cmdCalculator")->click();
    calc = frmCalc::instance();
    ASSERT_TRUE(calc);
    // Destroying the main window takes an open calculator with it.
    main.reset();
    EXPECT_FALSE(calc);
}

TEST_F(CalcWindowTest, KeyboardAndMouseDriveTheCalculator) {
    frmCalc *c = frmCalc::open(nullptr);
    QWidget *focus = c->findChild<QPushButton *>(QStringLiteral("Number(0)"));
    ASSERT_TRUE(focus);
    // Typed characters go through the dispatcher from any control.
    typeKeys(focus, QStringLiteral("12*3="));
    EXPECT_EQ(readout(c), QStringLiteral("36"));
    // Backspace resets the readout, and a lower-case "d" converts: 100 DM shows 195,58.
    typeKeys(test::child<QLineEdit>(c, "Readout"), QStringLiteral("\b100d"));
    EXPECT_EQ(readout(c), QStringLiteral("195,58"));
    EXPECT_EQ(c->findChild<QLabel *>(QStringLiteral("lblWährung"))->text(),
              QStringLiteral("Währung: DM"));
    EXPECT_FALSE(test::child<QPushButton>(c, "cmdDM")->isEnabled());
    // A typed DM while DM is disabled does nothing.
    typeKeys(focus, QStringLiteral("D"));
    EXPECT_EQ(readout(c), QStringLiteral("195,58"));
    // Delete empties the label, the used key stays disabled.
    QTest::keyClick(test::child<QPushButton>(c, "cmdEURO"), Qt::Key_Delete);
    EXPECT_EQ(readout(c), QStringLiteral("0,"));
    EXPECT_EQ(test::child<QLabel>(c, "lblWährung")->text(), QString());
    EXPECT_FALSE(test::child<QPushButton>(c, "cmdDM")->isEnabled());
    // Mouse: 7 , 5 + 2 % = -> 7,5 * 0,02
    c->findChild<QPushButton *>(QStringLiteral("Number(7)"))->click();
    test::child<QPushButton>(c, "Decimal")->click();
    c->Number[5]->click();
    c->Operator[1]->click();
    c->Number[2]->click();
    test::child<QPushButton>(c, "Percent")->click();
    c->Operator[4]->click();
    EXPECT_EQ(readout(c), QStringLiteral("0,15"));
    test::child<QPushButton>(c, "Cancel")->click();
    EXPECT_TRUE(test::child<QPushButton>(c, "cmdDM")->isEnabled());
    EXPECT_TRUE(test::child<QPushButton>(c, "cmdEURO")->isEnabled());
    // Unlisted characters and Space do nothing.
    typeKeys(focus, QStringLiteral("5a "));
    EXPECT_EQ(readout(c), QStringLiteral("5,"));
    EXPECT_EQ(c->engine().InputState, QStringLiteral("NUMS"));
}

TEST_F(CalcWindowTest, DivisionByZeroAndFailedCalculationReport) {
    frmCalc *c = frmCalc::open(nullptr);
    dlg::shownBoxes().clear();
    // One box per division by zero; the readout keeps the dividend "8,".
    typeKeys(c->Number[0], QStringLiteral("8/0="));
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Division durch Null ist nicht möglich"));
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Rechner"));
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::OkOnly | dlg::Exclamation);
    EXPECT_EQ(readout(c), QStringLiteral("8,"));

    dlg::shownBoxes().clear();
    // The failed calculation reports through the general error path: a Critical box titled
    // "Fehler", with ErrorLabel naming the operator click.
    typeKeys(c->Number[0], QStringLiteral("C8/-=2="));
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(dlg::shownBoxes()[0].style & dlg::Critical, dlg::Critical);
    EXPECT_EQ(ErrorLabel, QStringLiteral("CALC-Operator-Click"));
    EXPECT_EQ(readout(c), QStringLiteral("-2,"));
}

// A result beyond the double range takes the error path: the box "Überlauf",
// never "inf" or "nan" in the readout.
TEST_F(CalcWindowTest, OverflowAndInfiniteResultsShowTheOverflowError) {
    // One followed by 308 zeros is 1E308, close to the largest double, so each case below pushes
    // past the range.
    const QString big = QStringLiteral("1") + QString(308, QLatin1Char('0')); // 1E308
    const struct {
        const char *what;
        QString keys;
    } cases[] = {
        {"1E308 x 10", big + QStringLiteral("*10=")},
        {"1E308 / 0,1", big + QStringLiteral("/0,1=")},
        {"1E308 / 1E-320",
         big + QStringLiteral("/0,") + QString(319, QLatin1Char('0')) + QStringLiteral("1=")},
        {"1E308 + 1E308", big + QStringLiteral("+") + big + QStringLiteral("=")},
        {"a typed number beyond the range", QString(400, QLatin1Char('9')) + QStringLiteral("+1=")},
        {"1E308 in DM", big + QStringLiteral("d")},
    };
    frmCalc *c = frmCalc::open(nullptr);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // "C" resets before each case, and the boxes are cleared after it, so only the case's own
        // box is counted.
        typeKeys(c->Number[0], QStringLiteral("C"));
        dlg::shownBoxes().clear();
        typeKeys(c->Number[0], k.keys);
        ASSERT_EQ(dlg::shownBoxes().size(), 1u);
        EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Überlauf"));
        EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Fehler"));
        // Lower-casing catches "inf", "Inf" and "NaN" alike.
        const QString shown = readout(c).toLower();
        EXPECT_FALSE(shown.contains(QLatin1String("inf")) || shown.contains(QLatin1String("nan")))
            << shown.toStdString();
    }
}

TEST_F(CalcWindowTest, StayOnTopFollowsTheSettingAtOpenAndReset) {
    ProgramSettings settings;
    settings.CalculatorOnTop = 0;
    // The setting is read when the window opens; with 0, no stay-on-top flag is set.
    frmCalc *c = frmCalc::open(nullptr, &settings);
    EXPECT_FALSE(c->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    settings.CalculatorOnTop = 1;
    // Cancel reads the setting again and raises the window when the setting is 1; the window stays
    // visible after the flag changes.
    test::child<QPushButton>(c, "Cancel")->click();
    EXPECT_TRUE(c->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(c->isVisible());
    // Switching it off never lowers the window.
    settings.CalculatorOnTop = 0;
    test::child<QPushButton>(c, "Cancel")->click();
    EXPECT_TRUE(c->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    delete c;
    settings.CalculatorOnTop = 1;
    // A fresh window opened with the setting at 1 carries the flag from the start.
    c = frmCalc::open(nullptr, &settings);
    EXPECT_TRUE(c->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    settings.CalculatorOnTop = 0;
}

// Ctrl+T on the main window opens the calculator with the focus on "0";
// Tab walks the keys in their order and comes round, Shift+Tab walks back,
// and the key that holds the focus shows its frame.
TEST_F(CalcWindowTest, TabAndShiftTabWalkTheKeysAndTheFocusedKeyShowsItsFrame) {
    auto main = std::make_unique<frmMain>();
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    frmCalc *c = frmCalc::instance();
    ASSERT_TRUE(c);
    QApplication::setActiveWindow(c);
    ASSERT_TRUE(QTest::qWaitForWindowActive(c));
    // The operator keys follow the order 1, 3, 2, 0, 4 rather than their indexes; Readout sits
    // between the two currency keys.
    const QStringList order = {
        "Number(0)",   "Number(1)",   "Number(2)",   "Number(3)",   "Number(4)",   "Number(5)",
        "Number(6)",   "Number(7)",   "Number(8)",   "Number(9)",   "Cancel",      "CancelEntry",
        "Operator(1)", "Operator(3)", "Operator(2)", "Operator(0)", "Operator(4)", "Percent",
        "Decimal",     "cmdEURO",     "Readout",     "cmdDM"};
    auto focused = [] {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QStringLiteral("<none>");
    };
    EXPECT_EQ(focused(), order.first());
    // The focused key looks other than when the focus has left it.
    QWidget *zero = c->Number[0];
    // Grabbed while "0" holds the focus; this is compared with a grab taken after the focus has
    // left it.
    const QImage framed = zero->grab().toImage();
    QStringList walked{focused()};
    // One Tab per entry, 22 in all, walks through every control and back to "Number(0)", so the
    // list has 23 names.
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << focused();
    }
    EXPECT_EQ(walked, order + QStringList{order.first()});
    EXPECT_EQ(test::child<QLineEdit>(c, "Readout")->text(), QStringLiteral("0,"))
        << "Tab typed nothing";
    // Moving the focus on to "Number(1)" lets the second grab of "0" show the key without focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focused(), order[1]);
    EXPECT_NE(zero->grab().toImage(), framed) << "no focus frame on the focused key";
    QStringList back;
    for (int i = 0; i < 3; ++i) {
        // Three Shift+Tabs from "Number(1)" reach "Number(0)", then wrap round to "cmdDM" and then
        // "Readout".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << focused();
    }
    EXPECT_EQ(back, (QStringList{"Number(0)", "cmdDM", "Readout"}));
}

} // namespace

// The readout never shows more significant digits than a double holds: a
// conversion keeps its two decimals, and where the whole part is longer
// than a double's digits it shows 15 of them and zeros; a plain result
// switches to the exponent form.
TEST_F(CalcWindowTest, ReadoutShowsNoDigitsTheNumberDoesNotHold) {
    auto main = std::make_unique<frmMain>();
    main->show();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    frmCalc *c = frmCalc::instance();
    ASSERT_TRUE(c);
    QApplication::setActiveWindow(c);
    ASSERT_TRUE(QTest::qWaitForWindowActive(c));
    QWidget *focus = c->findChild<QPushButton *>(QStringLiteral("Number(0)"));
    ASSERT_TRUE(focus);
    ASSERT_EQ(QApplication::focusWidget(), focus);
    // Forty nines round to 1E40 in a double; in DM that is 1,95583E40, shown as the six digits
    // 195583 followed by 35 zeros, 41 whole digits in all.
    const QString nines(40, QLatin1Char('9'));
    struct Case {
        QString keys, shown;
    };
    const Case cases[] = {
        {nines + QStringLiteral("d"),
         QStringLiteral("195583") + QString(35, QLatin1Char('0')) + QStringLiteral(",00")},
        {QStringLiteral("c") + nines + QStringLiteral("e"),
         QStringLiteral("511291881196219") + QString(25, QLatin1Char('0')) + QStringLiteral(",00")},
        {QStringLiteral("c123456789012,345d"), QStringLiteral("241460491654,01")},
        {QStringLiteral("c") + nines + QStringLiteral("+1="), QStringLiteral("1E+40")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.keys.toStdString());
        // Each later case begins with "c" (CE); the keys go to whichever control has the focus, or
        // to "0" if none does.
        typeKeys(QApplication::focusWidget() ? QApplication::focusWidget() : focus, k.keys);
        EXPECT_EQ(readout(c), k.shown);
    }
}
