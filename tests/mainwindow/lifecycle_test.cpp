// Start-up in two stages and the shut-down of the main window, driven through
// its controls and the dialog seams.
#include "TestEnv.h"
#include "core/formats/IniFile.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/UserStore.h"
#include "core/pricelists/PriceList.h"
#include "editor/EditorSide.h"
#include "editor/frmContainer.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "foundation/XP_ProgressBar.h"
#include "foundation/ctlAutoCompleteCombo.h"
#include "foundation/frmWait.h"
#include "foundation/modFont.h"
#include "mainwindow/frmLoading.h"
#include "mainwindow/frmMain.h"
#include "platform/RichBox.h"
#include "support/MainWindowProbe.h"
#include "support/RealModals.h"
#include "support/UserInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <sys/mount.h>
#include <utility>
#include <vector>

using namespace brivex;
using namespace brivex::test;

namespace {

int g_ended = 0;
void countEnd() { ++g_ended; }

class LifecycleTest : public BrivexTest {
  protected:
    void SetUp() override {
        g_ended = 0;
        MainWindowProbe::endProgramHook() = &countEnd;
        MainWindowProbe::setTestScreenWidth(1024);
    }
    // Both stages, as the program runs them; false when the start ended.
    // build: when the window makes its controls (the program's own start
    // makes them in the wait for stage two).
    bool start(frmMain::Build build = frmMain::Build::Now,
               const std::function<void()> &afterStageOne = {}) {
        main.reset();
        frmTermine::unload();
        frmContainer::unload();
        main = std::make_unique<frmMain>(nullptr, build);
        if (!main->StartUp())
            return false;
        if (afterStageOne)
            afterStageOne();
        EXPECT_TRUE(test::child<QTimer>(main, "tmrLoad")->isActive());
        EXPECT_EQ(test::child<QTimer>(main, "tmrLoad")->interval(), 100);
        EXPECT_FALSE(main->isVisible());
        // Stage two on the timer's own tick, with the steps that follow the
        // main window's first frame.
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->startFinished() || g_ended; }, 30000));
        EXPECT_FALSE(test::child<QTimer>(main, "tmrLoad")->isActive());
        return g_ended == 0;
    }
    QString store(const char *key) const {
        return GetSetting(settings::appTitle(), QStringLiteral("Prog"), QString::fromLatin1(key));
    }
    QString sf() const { return env.file(QStringLiteral("Tandrel.ini")); }
    QString af() const { return env.file(QStringLiteral("Brivex.ini")); }
    // Exits; true when the window closed.
    bool exitProgram() { return main->close(); }
    void unsavedText(const QString &text) {
        test::child<RichBox>(main, "rtfText")->setText(text);
        main->document().DocumentSaved = 0;
        main->lastCalculation().TextLength = text.size();
    }

    std::unique_ptr<frmMain> main;
};

TEST_F(LifecycleTest, FirstStartShowsTheCentredWindowAndWritesTheDefaults) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isMaximized());
    EXPECT_EQ(main->windowTitle(), "Brivex v1.4");
    EXPECT_TRUE(probe(main).StartupDone);
    EXPECT_EQ(probe(main).Splash, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(main->frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(main->frameGeometry().center().y(), screen.center().y(), 2);
    EXPECT_TRUE(QFile::exists(sf()));
    EXPECT_TRUE(QFile::exists(af()));
    EXPECT_EQ(store("Version"), "1.4");
    EXPECT_TRUE(dlg::shownBoxes().empty());

    // Stage one's run-time state and controls.
    EXPECT_EQ(main->document().DocumentSaved, 1);
    EXPECT_EQ(main->editorState().BoldState, "S");
    EXPECT_EQ(main->settings().BuildText, "321");
    EXPECT_FALSE(test::child<QAction>(main, "mnuSave")->isEnabled());
    EXPECT_FALSE(test::child<QPushButton>(main, "cmdCut")->isEnabled());
    EXPECT_FALSE(test::child<NumberEdit>(main, "txtProzent")->isEnabled());
    EXPECT_FALSE(test::child<QAction>(main, "mnuContainerLook")->isEnabled());
    EXPECT_FALSE(test::child<QAction>(main, "mnuLastFile")->isVisible());
    EXPECT_EQ(test::child<ImageBox>(main, "cmdbold")->Tag, "Oben");
    ASSERT_EQ(test::child<QComboBox>(main, "cboFontSize")->count(), 15);
    EXPECT_EQ(test::child<QComboBox>(main, "cboFontSize")->itemText(14), "72");
    EXPECT_EQ(test::child<QComboBox>(main, "cboFontSize")->currentIndex(), 0);
    EXPECT_EQ(test::child<QComboBox>(main, "cboAufpreis")->count(),
              2); // "0.00 EUR" and the empty slot 1
    EXPECT_EQ(test::child<QComboBox>(main, "cboAufpreis")->itemText(0), "0.00 EUR");
    EXPECT_TRUE(test::child<QLabel>(main, "lblFontAtt")->text().startsWith("Font: "));
    // The load's caption, or the toolbar timer's once it has ticked.
    EXPECT_TRUE(test::child<QLabel>(main, "lblFontAtt")->text().endsWith(" / Größe: 8 (S/S/S)") ||
                test::child<QLabel>(main, "lblFontAtt")->text().endsWith("  /  Größe: 8 (S/S/S)"));
    EXPECT_TRUE(frmContainer::isLoaded());
    EXPECT_FALSE(frmContainer::get()->isVisible());
    EXPECT_FALSE(frmContainer::get()->mnuFindNext()->isEnabled());
    EXPECT_TRUE(frmTermine::isLoaded());
    EXPECT_FALSE(frmTermine::get()->isVisible());
    EXPECT_FALSE(frmTermine::get()->Timer1()->isActive());

    // A later tick only switches the timer off.
    test::child<QTimer>(main, "tmrLoad")->start();
    probe(main).tmrLoad_Timer();
    EXPECT_FALSE(test::child<QTimer>(main, "tmrLoad")->isActive());
    EXPECT_EQ(test::child<QComboBox>(main, "cboFontSize")->count(), 15);
}

// What the user can see of the main window once the start is over: every
// control and menu command with its place, state and text, the focus, and
// the run-time state the window shows.
QStringList lookOf(frmMain &w) {
    QStringList out;
    out << QStringLiteral("window %1 %2 %3 %4")
               .arg(w.windowTitle())
               .arg(w.isVisible())
               .arg(int(w.windowState()))
               .arg(QString::number(w.frameGeometry().center().x()) + QLatin1Char(',') +
                    QString::number(w.frameGeometry().center().y()));
    out << QStringLiteral("focus ") + (QApplication::focusWidget()
                                           ? QApplication::focusWidget()->objectName()
                                           : QStringLiteral("-"));
    QStringList windows; // the window's own windows, in no order
    for (QWidget *c : w.findChildren<QWidget *>()) {
        if (c->isWindow()) {
            windows << c->objectName() + QLatin1Char(' ') + c->metaObject()->className() +
                           QStringLiteral(" shown %1").arg(c->isVisible());
            continue;
        }
        if (c->window() != &w)
            continue;
        QString line = c->objectName() + QLatin1Char(' ') + c->metaObject()->className();
        const QRect g = c->geometry();
        line += QStringLiteral(" %1,%2 %3x%4 shown %5 enabled %6")
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height())
                    .arg(c->isVisibleTo(&w))
                    .arg(c->isEnabled());
        if (auto *l = qobject_cast<QLabel *>(c))
            line += QStringLiteral(" text ") + l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            line += QStringLiteral(" text %1 checked %2").arg(b->text()).arg(b->isChecked());
        if (auto *e = qobject_cast<QLineEdit *>(c))
            line += QStringLiteral(" text ") + e->text();
        if (auto *t = qobject_cast<QTextEdit *>(c))
            line += QStringLiteral(" text %1 font %2 %3")
                        .arg(t->toPlainText(), t->currentFont().family())
                        .arg(t->currentFont().pointSizeF());
        if (auto *cb = qobject_cast<QComboBox *>(c)) {
            line += QStringLiteral(" current %1 %2 items").arg(cb->currentIndex()).arg(cb->count());
            for (int i = 0; i < cb->count(); ++i)
                line += QLatin1Char('|') + cb->itemText(i);
        }
        if (auto *lw = qobject_cast<QListWidget *>(c)) {
            line += QStringLiteral(" current %1 rows").arg(lw->currentRow());
            for (int i = 0; i < lw->count(); ++i)
                line += QLatin1Char('|') + lw->item(i)->text();
        }
        out << line;
    }
    windows.sort();
    out << windows;
    for (QAction *a : w.findChildren<QAction *>())
        out << QStringLiteral("action %1 %2 enabled %3 shown %4 checked %5")
                   .arg(a->objectName(), a->text())
                   .arg(a->isEnabled())
                   .arg(a->isVisible())
                   .arg(a->isChecked());
    out << QStringLiteral("state %1 %2 %3 %4 %5 %6")
               .arg(w.lastCalculation().TextLength)
               .arg(w.document().DocumentSaved)
               .arg(w.editorState().BoldState, w.settings().BuildText, w.document().DocumentPath)
               .arg(w.settings().VatPercent);
    out << QStringLiteral("container %1 %2 planner %3 %4")
               .arg(frmContainer::isLoaded())
               .arg(frmContainer::isLoaded() && frmContainer::get()->isVisible())
               .arg(frmTermine::isLoaded())
               .arg(frmTermine::isLoaded() && frmTermine::get()->isVisible());
    return out;
}

// The program's own start makes the main window's controls in the wait for
// stage two; every start, whatever it meets, ends as the start of a window
// that made them at once: the same prompts, the same end or the same window.
TEST_F(LifecycleTest, AWindowBuiltInTheWaitStartsAsOneBuiltAtOnce) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(exitProgram());
    struct Case {
        const char *name;
        std::function<void()> before;
        const char *answer; // the button of the one prompt the start brings up
        bool starts;
        bool madeInTheWait; // false: a step of stage one needed a control
    };
    const Case cases[] = {
        {"first start",
         [] {
             SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("Version"),
                         QStringLiteral("1.0"));
         },
         nullptr, true, true},
        {"ordinary start, maximised, with a last file",
         [] {
             SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("WinState"),
                         QStringLiteral("2"));
             SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("LastFile"),
                         QStringLiteral("/tmp/brief.rtf"));
         },
         nullptr, true, true},
        {"settings file missing, re-created", [this] { QFile::remove(sf()); }, "&Ja", true, false},
        {"settings file missing, not re-created", [this] { QFile::remove(sf()); }, "&Nein", false,
         true},
        {"screen too narrow", [] { MainWindowProbe::setTestScreenWidth(699); }, "OK", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList looks[2];
        QStringList prompts[2];
        QByteArray settingsAfter[2];
        int i = 0;
        for (const frmMain::Build build : {frmMain::Build::Now, frmMain::Build::InTheWait}) {
            const QByteArray settingsBefore = readBytes(sf());
            dlg::resetSeams();
            MainWindowProbe::setTestScreenWidth(1024);
            g_ended = 0;
            c.before();
            // The prompt really runs its modal loop and is answered by a click.
            RealModals modals;
            if (c.answer)
                modals.thenClick(QString::fromUtf8(c.answer));
            EXPECT_EQ(start(build,
                            [&] {
                                if (build == frmMain::Build::InTheWait) {
                                    EXPECT_EQ(!main->findChild<RichBox *>(
                                                  QStringLiteral("rtfText")) /* not made yet */,
                                              c.madeInTheWait);
                                }
                            }),
                      c.starts);
            for (const RealModals::Box &b : modals.boxes())
                prompts[i] << b.text;
            EXPECT_TRUE(modals.allAnswered());
            EXPECT_TRUE(modals.unexpected().isEmpty())
                << modals.unexpected().join(u',').toStdString();
            if (c.starts) {
                // What the window system still has to deliver of the show
                // (a maximised window's size) arrives first.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get(), 30000));
                test::waitForWindowGeometry(main.get());
                // The toolbar's 1-second tick rewrites the font label in its
                // own form; on a busy machine it may have come in one window
                // and not yet in the other. Both take it now, so each shows
                // what it shows once the tick has come (a later one changes
                // nothing).
                probe(main).m_editorSide->tick();
                looks[i] = lookOf(*main);
                EXPECT_TRUE(exitProgram());
            }
            settingsAfter[i] = readBytes(sf());
            main.reset();
            // The next round starts from the same files.
            if (!settingsBefore.isEmpty())
                writeBytes(sf(), settingsBefore);
            ++i;
        }
        // The lines that differ, for a readable failure.
        QStringList onlyNow, onlyInTheWait;
        for (const QString &l : looks[0])
            if (!looks[1].contains(l))
                onlyNow << l;
        for (const QString &l : looks[1])
            if (!looks[0].contains(l))
                onlyInTheWait << l;
        EXPECT_EQ(onlyNow, onlyInTheWait);
        EXPECT_EQ(looks[0], looks[1]);
        EXPECT_EQ(prompts[0], prompts[1]);
        EXPECT_EQ(settingsAfter[0], settingsAfter[1]);
    }
}

TEST_F(LifecycleTest, StageOneShowsTheSplashAndKeepsTheMainWindowHidden) {
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->StartUp());
    frmLoading *splash = probe(main).Splash;
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(splash->size(), QSize(329, 276)); // 4935 x 4140 twips
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Prompts of the start-up open over it.
    EXPECT_FALSE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(splash->geometry().center().x(), screen.center().x(), 1);
    EXPECT_EQ(splash->Label1()->text(), "Initialisiere ...");
    EXPECT_EQ(splash->ProgressBar1()->Color(), 12937777);
    EXPECT_TRUE(splash->ProgressBar1()->ShowText());
    EXPECT_TRUE(frmWait::isLoaded());
    EXPECT_FALSE(frmWait::instance()->isVisible());
    EXPECT_EQ(test::child<CommonDialog>(main, "CommonDialog1")->Flags, 6148);
    EXPECT_EQ(test::child<CommonDialog>(main, "CommonDialog1")->DefaultExt, ".rtf");
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->startFinished(); }, 30000));
    EXPECT_EQ(probe(main).Splash, nullptr);
}

TEST_F(LifecycleTest, TheWaitBeforeStageTwoShowsOnlyTheSplashAndLoadsNothing) {
    // The idle time before the tick prepares stage two; until the tick the
    // user sees the splash alone and nothing of stage two has happened. What
    // the user sees is taken as the tick arrives, before stage two runs (a
    // filter on the timer sees its event first), so a slow machine cannot
    // make the look come too late.
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->StartUp());
    ASSERT_TRUE(test::child<QTimer>(main, "tmrLoad")->isActive());
    struct AtTick : QObject {
        std::function<void()> look;
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::Timer && look)
                std::exchange(look, nullptr)();
            return false;
        }
    } atTick;
    bool seen = false, done = true, visible = true, splash = false, planner = true, busy = false;
    QString caption;
    int percent = -1, fonts = -1;
    atTick.look = [&] {
        seen = true;
        done = probe(main).StartupDone;
        visible = main->isVisible();
        splash = probe(main).Splash && probe(main).Splash->isVisible();
        caption = probe(main).Splash ? probe(main).Splash->Label1()->text() : QString();
        percent = probe(main).Splash ? probe(main).Splash->ProgressBar1()->storedPercent() : -1;
        fonts = test::child<ctlAutoCompleteCombo>(main, "cboFontSelect")->ListCount();
        planner = frmTermine::isLoaded();
        busy = QApplication::overrideCursor() &&
               QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    test::child<QTimer>(main, "tmrLoad")->installEventFilter(&atTick);

    // Stage two then runs as ever.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->startFinished(); }, 30000));
    test::child<QTimer>(main, "tmrLoad")->removeEventFilter(&atTick);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(done);
    EXPECT_FALSE(visible);
    EXPECT_TRUE(splash);
    EXPECT_EQ(caption, "Initialisiere ...");
    EXPECT_EQ(percent, 0);
    EXPECT_EQ(fonts, 0);
    EXPECT_FALSE(planner);
    EXPECT_TRUE(busy); // the busy pointer through the wait

    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(probe(main).Splash, nullptr);
    EXPECT_EQ(QStringList(test::child<ctlAutoCompleteCombo>(main, "cboFontSelect")->AddedItems()),
              installedFamilies());
    EXPECT_TRUE(frmTermine::isLoaded());
    EXPECT_FALSE(frmTermine::get()->isVisible());
}

TEST_F(LifecycleTest, SecondStartReadsTheSettingsAndOpensMaximised) {
    ASSERT_TRUE(start());
    main->settings().VatPercent = 19;
    main->document().DocumentPath = QStringLiteral("/tmp/brief.rtf");
    main->showMaximized();
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(g_ended, 1);
    EXPECT_EQ(store("WinState"), "2");

    g_ended = 0;
    ASSERT_TRUE(start());
    EXPECT_EQ(main->settings().VatPercent, 19);
    EXPECT_TRUE(main->isMaximized());
    EXPECT_TRUE(test::child<QAction>(main, "mnuLastFile")->isVisible());
    EXPECT_EQ(test::child<QAction>(main, "mnuLastFile")->text(), "/tmp/brief.rtf");
}

TEST_F(LifecycleTest, StageTwoFillsTheFixedCombosAndTheLetterHeights) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(exitProgram());
    PriceList heights;
    heights.append(QStringLiteral("10"),
                   AlignPriceCell(QStringLiteral("0.50 EUR"), priceCellWidth(HeightPriceList)));
    heights.append(QStringLiteral("20"),
                   AlignPriceCell(QStringLiteral("0.90 EUR"), priceCellWidth(HeightPriceList)));
    WritePriceList(HeightPriceList, heights);
    // Two surcharge rows, while Tandrel.ini still counts none.
    ini::writeSectionLines(af(), QStringLiteral("Rabatte"), {"5 %", "12.50 EUR"});
    ini::writeSectionLines(af(), QStringLiteral("RabatteTip"), {"Eilauftrag", "k.A."});
    g_ended = 0;
    ASSERT_TRUE(start());
    EXPECT_EQ(test::child<LetterHeightList>(main, "cboBuchstabenhöhe")->count(), 2);
    EXPECT_EQ(test::child<LetterHeightList>(main, "cboBuchstabenhöhe")->currentRow(), 0);
    ASSERT_EQ(test::child<QComboBox>(main, "cboAufpreis")->count(), 4);
    EXPECT_EQ(test::child<QComboBox>(main, "cboAufpreis")->itemText(1), "5 %");
    EXPECT_EQ(test::child<QComboBox>(main, "cboAufpreis")->itemText(2), "12.50 EUR");
    EXPECT_EQ(test::child<QComboBox>(main, "cboAufpreis")->itemText(3), "");
    EXPECT_EQ(test::child<QComboBox>(main, "cboAufpreis")->currentIndex(), 0);
    EXPECT_EQ(test::child<QComboBox>(main, "cboRabatt")->count(), 2);
}

// A price the list cannot take is reported under the start-up's label and
// left out; the program still starts, so the price list can be mended in it.
TEST_F(LifecycleTest, OverlongPriceAtStartIsReportedAndTheStartGoesOn) {
    writeBytes(env.file(QStringLiteral("Brivex.pdb")),
               "[Versalien]\r\n0=10\r\n1=20\r\n"
               "[Preise]\r\n0=1.50 EUR\r\n1=12345678901.00 EUR\r\n");
    ASSERT_TRUE(start());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(ErrorLabel, QStringLiteral("MAIN-tmrLoad"));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(test::child<LetterHeightList>(main, "cboBuchstabenhöhe")->count(), 1);
    EXPECT_EQ(test::child<LetterHeightList>(main, "cboBuchstabenhöhe")->currentRow(), 0);
}

TEST_F(LifecycleTest, MinimisedAtExitOpensInNormalSize) {
    ASSERT_TRUE(start());
    main->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(store("WinState"), "1");
    g_ended = 0;
    ASSERT_TRUE(start());
    EXPECT_FALSE(main->isMaximized());
    EXPECT_FALSE(main->isMinimized());
}

TEST_F(LifecycleTest, ScreenNarrowerThan700PixelsEndsTheStart) {
    MainWindowProbe::setTestScreenWidth(699);
    EXPECT_FALSE(start());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt,
              "Brivex läuft nur ab einer Bildschirmauflösung von mind. 800x600.\r"
              "Bitte stellen Sie ggf. Ihre Grafikkarte auf einen höheren Modus ein!");
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::Critical);
    EXPECT_FALSE(QFile::exists(sf()));
    MainWindowProbe::setTestScreenWidth(700);
    g_ended = 0;
    EXPECT_TRUE(start());
}

TEST_F(LifecycleTest, DamagedValueGivesTheRepairPromptOnceAndThenStarts) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(exitProgram());
    ini::writeString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("LZ"),
                     QStringLiteral("abc"));

    dlg::resetSeams();
    dlg::scriptAnswer(dlg::Yes);
    g_ended = 0;
    EXPECT_FALSE(start());
    EXPECT_EQ(g_ended, 1);
    ASSERT_EQ(dlg::shownBoxes().size(), 2u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt,
              "Fehler in der Windows Registrierdatenbank - Start der Applikation nicht möglich!\r"
              "Soll Brivex die Fehler für Sie beheben?");
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::YesNo + dlg::Critical);
    EXPECT_EQ(dlg::shownBoxes()[0].title, "Windows Registrierdatenbank beschädigt");
    EXPECT_EQ(dlg::shownBoxes()[1].prompt,
              QStringLiteral("Registrierdatenbank erneuert - Starten Sie Brivex neu!\r\rIn ") +
                  QDir::toNativeSeparators(sf()) +
                  QStringLiteral(" wurden diese Einträge neu gesetzt:\r"
                                 "   LZ: vorher \"abc\", jetzt \"1\"\r\r"
                                 "Beim nächsten Start wird mit 16 % Mwst. gerechnet. Bitte prüfen "
                                 "Sie den Satz unter Optionen > Einstellungen, bevor Sie Preise "
                                 "berechnen."));
    EXPECT_EQ(dlg::shownBoxes()[1].style, dlg::Exclamation);
    EXPECT_EQ(dlg::shownBoxes()[1].title, "Registrierung reparieren erfolgreich");
    EXPECT_EQ(store("Sync"), "1");

    // The next start gets through.
    dlg::resetSeams();
    g_ended = 0;
    EXPECT_TRUE(start());
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_EQ(main->settings().CountBlanks, 1);
}

// A hand-edited or cut Tandrel.ini: the repair keeps every value it can read
// (the leading number of "19 %"), tells which entries of the file it set to
// what and the rate the next start prices at, and that start shows it.
TEST_F(LifecycleTest, RepairKeepsWhatCanBeReadAndSaysWhatItSet) {
    struct Case {
        const char *name;
        QByteArray line; // what stands in place of the line "Mwst=..."
        bool cut;        // the file ends there
        QStringList told;
        int vat;
    };
    const QString sound = settings::defaultSoundFile(settings::windowsFolderPath());
    const Case cases[] = {
        {"19 % typed by hand",
         "Mwst=19 %",
         false,
         {QStringLiteral("   Mwst: vorher \"19 %\", jetzt \"19\"")},
         19},
        {"cut after Mwst=1",
         "Mwst=1",
         true,
         {QStringLiteral("   Maßeinheit: fehlte, jetzt \"mm\""),
          QStringLiteral("   Index1: fehlte, jetzt \"1\""),
          QStringLiteral("   Index2: fehlte, jetzt \"1\""),
          QStringLiteral("   TVorn: fehlte, jetzt \"0\""),
          QStringLiteral("   LZ: fehlte, jetzt \"1\""),
          QStringLiteral("   Snd: fehlte, jetzt \"") + sound + QStringLiteral("\"")},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dlg::resetSeams();
        g_ended = 0;
        ASSERT_TRUE(start());
        ASSERT_TRUE(exitProgram());
        QByteArray bytes = readBytes(sf());
        const qsizetype at = bytes.indexOf("\r\nMwst=") + 2, end = bytes.indexOf("\r\n", at);
        ASSERT_GE(at, 2);
        ASSERT_GT(end, at);
        bytes = bytes.left(at) + c.line + (c.cut ? QByteArray() : bytes.mid(end));
        writeBytes(sf(), bytes);

        g_ended = 0;
        {
            RealModals modals;
            modals.thenClick(QStringLiteral("&Ja")).thenClick(QStringLiteral("OK"));
            EXPECT_FALSE(start());
            EXPECT_TRUE(modals.allAnswered());
            EXPECT_TRUE(modals.unexpected().isEmpty());
            ASSERT_EQ(modals.boxes().size(), 2u);
            EXPECT_EQ(modals.boxes()[0].title, "Windows Registrierdatenbank beschädigt");
            EXPECT_EQ(modals.boxes()[1].title, "Registrierung reparieren erfolgreich");
            const QString told = modals.boxes()[1].text;
            EXPECT_TRUE(told.startsWith(
                QStringLiteral("Registrierdatenbank erneuert - Starten Sie Brivex neu!")))
                << told.toStdString();
            QString expected = QStringLiteral("In ") + QDir::toNativeSeparators(sf()) +
                               QStringLiteral(" wurden diese Einträge neu gesetzt:");
            for (const QString &l : c.told)
                expected += QLatin1Char('\n') + l;
            QString shown = told;
            shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            EXPECT_TRUE(shown.contains(expected)) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("Beim nächsten Start wird mit ") +
                                      QString::number(c.vat) +
                                      QStringLiteral(" % Mwst. gerechnet.")))
                << told.toStdString();
        }
        // The next start gets through and prices at that rate.
        g_ended = 0;
        {
            RealModals modals;
            EXPECT_TRUE(start());
            EXPECT_TRUE(modals.unexpected().isEmpty())
                << modals.unexpected().join(u'|').toStdString();
        }
        EXPECT_EQ(main->settings().VatPercent, c.vat);
        EXPECT_EQ(test::child<QLabel>(main, "lblMwstSatz")->text(),
                  QString::number(c.vat) + QStringLiteral(" %"));
        EXPECT_EQ(main->settings().HeightUnit, QStringLiteral("mm"));
        ASSERT_TRUE(exitProgram());
    }
}

// A NUL byte inside a remark stays where it was through a start and an exit.
TEST_F(LifecycleTest, NulInsideARemarkIsKeptAtExit) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(exitProgram());
    const QByteArray remark("Eil\0zuschlag", 12);
    writeBytes(af(),
               "[Einstellungen]\r\nIndexp1=1\r\nIndexp2=1\r\n[Rabatte]\r\n10 %\r\n5.00 EUR\r\n"
               "[RabatteTip]\r\n" +
                   remark + "\r\nAnfahrt\r\n");
    g_ended = 0;
    ASSERT_TRUE(start());
    EXPECT_EQ(main->settings().SurchargeTable.remarks[1], QString::fromLatin1(remark));
    EXPECT_EQ(main->settings().SurchargeTable.remarks[2], QStringLiteral("Anfahrt"));
    ASSERT_TRUE(exitProgram());
    const QByteArray after = readBytes(af());
    EXPECT_TRUE(after.contains("[RabatteTip]\r\n" + remark + "\r\nAnfahrt\r\n"))
        << after.toStdString();
}

// Any error other than damage: the usual error box, the log entry under the
// start-up's label, and the end without anything saved.
TEST_F(LifecycleTest, OtherStartErrorIsReportedLoggedAndEnds) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(exitProgram());
    const QByteArray storeBytes = readBytes(userStorePath(settings::appTitle()));
    dlg::resetSeams();
    g_ended = 0;
    probe(main).Form_Load_Error(err::PermissionDenied, AppError(err::PermissionDenied).description);
    EXPECT_EQ(g_ended, 1);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::Critical);
    EXPECT_EQ(dlg::shownBoxes()[0].title, "Fehler");
    const QString log = readAnsi(env.file(QStringLiteral("Error.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("MAIN-frmLoad"))) << log.left(300).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[Fehlermeldung]")));
    EXPECT_EQ(readBytes(userStorePath(settings::appTitle())), storeBytes);
}

// Values the program cannot use are damage like values that are no number:
// the repair question, then the defaults, and the next start goes through.
TEST_F(LifecycleTest, UnusableValuesAreRepairedAndTheNextStartGoesThrough) {
    struct Damage {
        bool adjustments;
        const char *key;
        const char *value;
    };
    for (const Damage d : {Damage{false, "Mwst", "40000"}, Damage{true, "Indexp2", "501"}}) {
        SCOPED_TRACE(d.key);
        dlg::resetSeams();
        g_ended = 0;
        ASSERT_TRUE(start());
        ASSERT_TRUE(exitProgram());
        ini::writeString(d.adjustments ? af() : sf(), QStringLiteral("Einstellungen"),
                         QString::fromLatin1(d.key), QString::fromLatin1(d.value));
        dlg::resetSeams();
        dlg::scriptAnswer(dlg::Yes);
        g_ended = 0;
        EXPECT_FALSE(start());
        ASSERT_EQ(dlg::shownBoxes().size(), 2u);
        EXPECT_EQ(dlg::shownBoxes()[0].title, "Windows Registrierdatenbank beschädigt");
        EXPECT_EQ(dlg::shownBoxes()[1].title, "Registrierung reparieren erfolgreich");
        dlg::resetSeams();
        g_ended = 0;
        EXPECT_TRUE(start());
        EXPECT_TRUE(dlg::shownBoxes().empty());
        ASSERT_TRUE(exitProgram());
    }
    EXPECT_EQ(ini::readString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("Mwst")),
              QStringLiteral("16"));
    EXPECT_EQ(ini::readString(af(), QStringLiteral("Einstellungen"), QStringLiteral("Indexp2")),
              QStringLiteral("1"));
}

// A folder where a settings file belongs: the re-creation moves it aside
// (nothing of it is lost) and the start goes through.
TEST_F(LifecycleTest, FolderInPlaceOfADataFileIsMovedAsideByTheRecreation) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(exitProgram());
    QFile::remove(sf());
    QDir().mkpath(sf());
    writeBytes(sf() + QStringLiteral("/notiz.txt"), "bleibt");
    dlg::resetSeams();
    dlg::scriptAnswer(dlg::Yes);
    g_ended = 0;
    EXPECT_TRUE(start());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_TRUE(dlg::shownBoxes()[0].prompt.contains(QStringLiteral("Tandrel.ini")));
    EXPECT_TRUE(QFileInfo(sf()).isFile());
    EXPECT_EQ(readBytes(sf() + QStringLiteral(".Ordner/notiz.txt")), "bleibt");
    ASSERT_TRUE(exitProgram());
    dlg::resetSeams();
    g_ended = 0;
    EXPECT_TRUE(start());
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

// A program folder that cannot be written: one message naming it, what
// chose it and the folder the program would rather use, then the end;
// nothing else is asked.
TEST_F(LifecycleTest, UnwritableProgramFolderIsToldOnce) {
    writeBytes(env.file(QStringLiteral("keinOrdner")), "x");
    const QString folder = env.file(QStringLiteral("keinOrdner/Brivex"));
    qputenv("BRIVEX_HOME", QFile::encodeName(folder));
    dlg::resetSeams();
    g_ended = 0;
    EXPECT_FALSE(start());
    EXPECT_EQ(g_ended, 1);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    const QString prompt = dlg::shownBoxes()[0].prompt;
    EXPECT_TRUE(prompt.contains(QStringLiteral("\"%1\" kann nicht beschrieben werden").arg(folder)))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(userDataFolder())) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("Diesen Ordner hat die Umgebungsvariable "
                                               "BRIVEX_HOME gewählt.")))
        << prompt.toStdString();
    EXPECT_EQ(dlg::shownBoxes()[0].title, "Fehler");
}

TEST_F(LifecycleTest, RepairPromptNoEndsWithoutWriting) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(exitProgram());
    SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("Beeper"),
                QStringLiteral("vielleicht"));
    const QByteArray storeBytes = readBytes(userStorePath(settings::appTitle()));
    dlg::resetSeams();
    dlg::scriptAnswer(dlg::No);
    g_ended = 0;
    EXPECT_FALSE(start());
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(readBytes(userStorePath(settings::appTitle())), storeBytes);
}

TEST_F(LifecycleTest, MissingSettingsFileNoEndsWithNothingWritten) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(exitProgram());
    QFile::remove(sf());
    const QByteArray adjustments = readBytes(af());
    const QByteArray storeBytes = readBytes(userStorePath(settings::appTitle()));
    dlg::resetSeams();
    dlg::scriptAnswer(dlg::No);
    g_ended = 0;
    EXPECT_FALSE(start());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_TRUE(dlg::shownBoxes()[0].prompt.endsWith("Soll eine neue Tandrel.ini erstell werden?"));
    EXPECT_FALSE(QFile::exists(sf()));
    EXPECT_EQ(readBytes(af()), adjustments);
    EXPECT_EQ(readBytes(userStorePath(settings::appTitle())), storeBytes);
}

TEST_F(LifecycleTest, ExitWithoutChangesAsksNothingAndUnloadsThePlanner) {
    ASSERT_TRUE(start());
    frmTermine *planner = frmTermine::get();
    planner->Check_Beep()->setChecked(false);
    const QString future =
        brivex::clock::now().addDays(3).toString(QStringLiteral("dd.MM.yyyy   HH:mm")) +
        QStringLiteral("       Zahnarzt");
    frmTermine::AddSorted(planner->Liste(), future);
    ASSERT_TRUE(exitProgram());
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_EQ(g_ended, 1);
    EXPECT_EQ(store("AlarmAktiv"), "0");
    EXPECT_EQ(ini::readString(frmTermine::appointmentsFile(), QStringLiteral("Termine"),
                              QStringLiteral("0")),
              future);
}

TEST_F(LifecycleTest, ExitWithUnsavedTextAsksAndCancelKeepsRunning) {
    ASSERT_TRUE(start());
    unsavedText(QStringLiteral("Schilder & Folien"));
    // The exit button parked the container text.
    frmContainer::get()->rtfTextC()->setText(QString());
    test::child<RichBox>(main, "rtfText4")->setText(QStringLiteral("Container-Inhalt"));
    main->settings().VatPercent = 7;
    dlg::scriptAnswer(dlg::Cancel);
    EXPECT_FALSE(exitProgram());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, "Möchten Sie die Änderungen speichern?");
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::YesNoCancel + dlg::Question);
    EXPECT_EQ(dlg::shownBoxes()[0].title, "Brivex");
    EXPECT_EQ(g_ended, 0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(frmContainer::get()->rtfTextC()->Text(), "Container-Inhalt");
    EXPECT_TRUE(test::child<RichBox>(main, "rtfText4")->Text().isEmpty());
    EXPECT_EQ(test::child<RichBox>(main, "rtfText")->Text(), "Schilder & Folien");
    // The settings were saved before the question.
    EXPECT_EQ(ini::readString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("Mwst")), "7");
}

TEST_F(LifecycleTest, ExitYesSavesUnderTheNameWithRtfAppended) {
    ASSERT_TRUE(start());
    unsavedText(QStringLiteral("Angebotstext"));
    frmTermine::get()->Check_Beep()->setChecked(false);
    dlg::scriptAnswer(dlg::Yes);
    dlg::scriptFileName(env.file(QStringLiteral("angebot")));
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(g_ended, 1);
    const QString written = env.file(QStringLiteral("angebot.rtf"));
    EXPECT_TRUE(readBytes(written).startsWith("{\\rtf"));
    EXPECT_FALSE(QFile::exists(env.file(QStringLiteral("angebot"))));
    EXPECT_EQ(main->document().DocumentPath, written);
    EXPECT_EQ(store("LastFile"), written);
    EXPECT_EQ(store("AlarmAktiv"), "0"); // the planner's unload still ran
}

TEST_F(LifecycleTest, ExitNoEndsWithoutSavingButKeepsTheAppointments) {
    ASSERT_TRUE(start());
    unsavedText(QStringLiteral("Entwurf"));
    frmTermine *planner = frmTermine::get();
    const QString future =
        brivex::clock::now().addDays(1).toString(QStringLiteral("dd.MM.yyyy   HH:mm")) +
        QStringLiteral("       Montage");
    frmTermine::AddSorted(planner->Liste(), future);
    dlg::scriptAnswer(dlg::No);
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(g_ended, 1);
    EXPECT_EQ(ini::readString(frmTermine::appointmentsFile(), QStringLiteral("Termine"),
                              QStringLiteral("0")),
              future);
    EXPECT_EQ(store("AlarmAktiv"), "1");
}

TEST_F(LifecycleTest, CancelledSaveDialogAtExitKeepsTheProgramOpen) {
    ASSERT_TRUE(start());
    unsavedText(QStringLiteral("Nicht verlieren"));
    test::child<RichBox>(main, "rtfText4")->setText(QStringLiteral("geparkt"));
    dlg::scriptAnswer(dlg::Yes);
    dlg::scriptFileName(QString()); // Cancel
    EXPECT_FALSE(exitProgram());
    EXPECT_EQ(g_ended, 0);
    EXPECT_EQ(test::child<RichBox>(main, "rtfText")->Text(), "Nicht verlieren");
    EXPECT_EQ(main->document().DocumentSaved, 0);
    EXPECT_EQ(frmContainer::get()->rtfTextC()->Text(), "geparkt");
    // No error box for a cancel.
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
}

// The exit's Yes saves as the Save command does: the replace question on the
// name written, the old file whole until the new one is complete, a failure
// said with the file's name, and the program open with the document after
// any save that did not happen.
TEST_F(LifecycleTest, ExitSaveAsksBeforeReplacingAndKeepsTheProgramOpenWhenNotSaved) {
    ASSERT_TRUE(start());
    test::child<RichBox>(main, "rtfText")->setFocus();
    QTest::keyClicks(test::child<RichBox>(main, "rtfText"), QStringLiteral("Neues Angebot"));
    const QString written = env.file(QStringLiteral("angebot.rtf"));
    writeBytes(written, "{\\rtf1 alt}");

    dlg::scriptAnswer(dlg::Yes);
    dlg::scriptFileName(env.file(QStringLiteral("angebot")));
    dlg::scriptAnswer(dlg::No); // keep the old file
    EXPECT_FALSE(exitProgram());
    ASSERT_EQ(dlg::shownBoxes().size(), 2u);
    EXPECT_EQ(dlg::shownBoxes()[1].prompt,
              QStringLiteral("Die Datei \"") + written +
                  QStringLiteral("\" ist bereits vorhanden.\r\nMöchten Sie sie ersetzen?"));
    EXPECT_EQ(readBytes(written), QByteArray("{\\rtf1 alt}"));
    EXPECT_EQ(g_ended, 0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(test::child<RichBox>(main, "rtfText")->Text(), "Neues Angebot");

    // A write that fails (a write-protected file) leaves the old file and
    // says which file it was.
    const QString tooLong = env.file(QStringLiteral("schreibgeschützt.rtf"));
    writeBytes(tooLong, "{\\rtf1 alt}");
    QFile::setPermissions(tooLong, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    dlg::resetSeams();
    dlg::scriptAnswer(dlg::Yes);
    dlg::scriptFileName(tooLong);
    dlg::scriptAnswer(dlg::Yes);
    EXPECT_FALSE(exitProgram());
    ASSERT_EQ(dlg::shownBoxes().size(), 3u);
    EXPECT_EQ(dlg::shownBoxes()[2].title, "Fehler");
    EXPECT_EQ(dlg::shownBoxes()[2].prompt,
              QStringLiteral("Die Datei \"") + tooLong +
                  QStringLiteral("\" konnte nicht gespeichert werden. Zugriff verweigert. Der "
                                 "bisherige Inhalt der Datei ist erhalten geblieben."));
    EXPECT_EQ(ErrorLabel, "MAIN-frmUnload");
    EXPECT_EQ(readBytes(tooLong), QByteArray("{\\rtf1 alt}"));
    EXPECT_EQ(g_ended, 0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->document().DocumentSaved, 0);

    // Replacing it: the new document, and the program ends.
    dlg::resetSeams();
    dlg::scriptAnswer(dlg::Yes);
    dlg::scriptFileName(env.file(QStringLiteral("angebot")));
    dlg::scriptAnswer(dlg::Yes);
    ASSERT_TRUE(exitProgram());
    EXPECT_EQ(g_ended, 1);
    RichBox saved;
    saved.LoadFile(written);
    EXPECT_EQ(saved.Text(), "Neues Angebot");
    EXPECT_EQ(store("LastFile"), written);
}

// The toolbar's exit parks the container's content; a cancelled exit leaves
// it exactly as it was, formatting, caret and all.
TEST_F(LifecycleTest, CancelledExitFromTheToolbarKeepsTheContainerAsItWas) {
    ASSERT_TRUE(start());
    RichBox *c = frmContainer::get()->rtfTextC();
    c->setText(QStringLiteral("Fett und groß\r\nnormal"));
    c->select(0, 4);
    c->setSelBold(true);
    c->select(9, 4);
    c->setSelFontSize(16);
    c->select(2, 3);
    const QByteArray before = c->TextRTFBytes();
    test::child<RichBox>(main, "rtfText")->setFocus();
    QTest::keyClicks(test::child<RichBox>(main, "rtfText"), QStringLiteral("Schild"));

    dlg::scriptAnswer(dlg::Cancel);
    QTest::mouseClick(test::child<QPushButton>(main, "cmdExit"), Qt::LeftButton);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(g_ended, 0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(c->TextRTFBytes(), before);
    EXPECT_EQ(c->SelStart(), 2);
    EXPECT_EQ(c->SelLength(), 3);
    c->select(0, 4);
    EXPECT_EQ(c->SelBold().value_or(false), true);
    c->select(9, 4);
    EXPECT_EQ(c->SelFontSize().value_or(0), 16);
    EXPECT_TRUE(test::child<RichBox>(main, "rtfText4")->Text().isEmpty());
}

TEST_F(LifecycleTest, TypingMarksTheDocumentChangedAndExitAsks) {
    ASSERT_TRUE(start());
    test::child<NumberEdit>(main, "txtProzentDM")->setText(QStringLiteral("5.00"));
    test::child<RichBox>(main, "rtfText")->setFocus();
    QTest::keyClicks(test::child<RichBox>(main, "rtfText"), QStringLiteral("Schild"));
    EXPECT_EQ(main->document().DocumentSaved, 0);
    EXPECT_EQ(test::child<NumberEdit>(main, "txtProzentDM")->text(), "0.00");
    dlg::scriptAnswer(dlg::Cancel);
    EXPECT_FALSE(exitProgram());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, "Möchten Sie die Änderungen speichern?");
}

TEST_F(LifecycleTest, UnsavedTestCountsTheWholeDocument) {
    ASSERT_TRUE(start());
    unsavedText(QStringLiteral("Text mit Auswahl"));
    main->lastCalculation().TextLength = 0; // the last calculation counted an empty selection
    dlg::scriptAnswer(dlg::Cancel);
    EXPECT_FALSE(exitProgram());
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);

    // Only blanks while blanks are not counted: nothing to save.
    dlg::resetSeams();
    unsavedText(QStringLiteral("   "));
    main->settings().CountBlanks = 0;
    EXPECT_TRUE(exitProgram());
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

// Ending the event loop closes the windows still on screen; after a failed
// start or a finished exit that close must not save or ask again.
TEST_F(LifecycleTest, CloseAfterTheProgramEndedWritesNothing) {
    ASSERT_TRUE(start());
    unsavedText(QStringLiteral("Entwurf"));
    main->settings().VatPercent = 7;
    const QByteArray settingsBytes = readBytes(sf());
    const QByteArray storeBytes = readBytes(userStorePath(settings::appTitle()));
    probe(main).EndProgram(); // e.g. a failure late in stage two
    EXPECT_TRUE(exitProgram());
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_EQ(readBytes(sf()), settingsBytes);
    EXPECT_EQ(readBytes(userStorePath(settings::appTitle())), storeBytes);
}

// A per-user store that cannot be written (its folder below a file, on a
// read-only or a full disk): every start says so once, naming the folder,
// and a value the store lacks reads as its default (no "Typen
// unverträglich"); what the run wrote reads back while it runs.
TEST_F(LifecycleTest, AStoreThatCannotBeWrittenIsToldOnceNamingItsFolder) {
    struct Case {
        const char *name;
        const char *mountOptions; // nullptr: the folder lies below a file
        bool fill;
    };
    const Case cases[] = {{"below a file", nullptr, false},
                          {"read-only", "ro,size=64k", false},
                          {"full", "size=64k", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = env.config() + QLatin1Char('/') + QString::fromLatin1(c.name);
        QString configHome = root;
        const QString folder = root + QStringLiteral("/Brivex");
        if (!c.mountOptions) {
            writeBytes(root, "x");
            configHome = root + QStringLiteral("/unter");
        } else {
            QDir().mkpath(folder);
            if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                        c.mountOptions) != 0)
                continue; // no mounts on this machine
            if (c.fill) {
                QFile filler(folder + QStringLiteral("/filler"));
                ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
                const QByteArray block(512, 'x');
                while (filler.write(block) == block.size()) {
                }
            }
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        for (int run = 0; run < 2; ++run) {
            // Each run a new process: told anew.
            resetStoreWriteFailure();
            dlg::resetSeams();
            g_ended = 0;
            ASSERT_TRUE(start());
            SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("Kunde"),
                        QStringLiteral("Meier"));
            EXPECT_EQ(
                GetSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("Kunde")),
                QStringLiteral("Meier"));
            ASSERT_TRUE(exitProgram());
            int told = 0;
            for (const dlg::ShownBox &b : dlg::shownBoxes()) {
                EXPECT_FALSE(b.prompt.contains(QStringLiteral("Typen unverträglich")));
                if (b.prompt.contains(QStringLiteral("\"%1\" nicht gespeichert")
                                          .arg(QDir::toNativeSeparators(QDir::cleanPath(
                                              configHome + QStringLiteral("/Brivex"))))))
                    ++told;
            }
            EXPECT_EQ(told, 1) << run;
            EXPECT_EQ(dlg::shownBoxes().size(), 1u) << run;
        }
        if (c.mountOptions)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }
}

// Remarks of Brivex.ini that have no value of their own (more remarks than
// values, a value section cut by a damaged line, a NUL among the values) are
// all still in the file after a start and an exit, and the rows keep theirs.
TEST_F(LifecycleTest, EveryRemarkThatWasReadIsWrittenBackAtExit) {
    struct Case {
        const char *name;
        QByteArray values;
        QStringList rows;
    };
    const Case cases[] = {
        {"more remarks", "5 %\r\n", {"5 % -> Montage"}},
        {"damaged section", "5 %\r\n[7 %\r\n", {"5 % -> Montage"}},
        {"NUL line", QByteArray("5 %\r\n\0\r\n7 %\r\n", 13), {"5 % -> Montage", "7 % -> Anfahrt"}},
        {"NUL inside", QByteArray("5 %\0\r\n7 %\r\n", 11), {"5 % -> Montage", "7 % -> Anfahrt"}},
    };
    ASSERT_TRUE(start());
    ASSERT_TRUE(exitProgram());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(af(), "[Einstellungen]\r\nIndexp1=1\r\nIndexp2=1\r\n[Rabatte]\r\n" + c.values +
                             "[RabatteTip]\r\nMontage\r\nAnfahrt\r\nNacht\r\n");
        dlg::resetSeams();
        g_ended = 0;
        ASSERT_TRUE(start());
        QStringList rows;
        for (int i = 1; i < main->settings().SurchargeTable.count; ++i)
            rows << main->settings().SurchargeTable.values[size_t(i)] + QStringLiteral(" -> ") +
                        main->settings().SurchargeTable.remarks[size_t(i)];
        EXPECT_EQ(rows, c.rows);
        ASSERT_TRUE(exitProgram());
        const QStringList remarks = ini::readSection(af(), QStringLiteral("RabatteTip"));
        for (const char *r : {"Montage", "Anfahrt", "Nacht"})
            EXPECT_TRUE(remarks.contains(QString::fromLatin1(r)))
                << r << " " << remarks.join(u'|').toStdString();
        // And the next start reads the same rows again.
        g_ended = 0;
        ASSERT_TRUE(start());
        EXPECT_EQ(main->settings().SurchargeTable.count, c.rows.size() + 1);
        ASSERT_TRUE(exitProgram());
        EXPECT_EQ(ini::readSection(af(), QStringLiteral("RabatteTip")), remarks);
    }
}

// A second copy of the planner's sections (an old file pasted below) stays
// byte for byte through the start's rewrite of the lists and the exit.
TEST_F(LifecycleTest, SecondCopyOfAnAppointmentSectionStaysThroughStartAndExit) {
    const QString future =
        brivex::clock::now().addDays(2).toString(QStringLiteral("dd.MM.yyyy   HH:mm"));
    const QByteArray second = "[termine]\r\n0=01.01.2001   10:00       alte Kopie\r\n"
                              "[TermineAlt]\r\n0=02.02.2002   10:00       alt\r\n";
    writeBytes(frmTermine::appointmentsFile(), "[Termine]\r\n1=" + future.toLatin1() +
                                                   "       B\r\n0=" + future.toLatin1() +
                                                   "       A\r\n[TermineAlt]\r\n" + second);
    for (int run = 0; run < 2; ++run) {
        g_ended = 0;
        ASSERT_TRUE(start());
        ASSERT_TRUE(exitProgram());
        const QByteArray file = readBytes(frmTermine::appointmentsFile());
        EXPECT_TRUE(file.endsWith(second)) << file.constData();
        EXPECT_TRUE(file.startsWith("[Termine]\r\n0=" + future.toLatin1() + "       A\r\n1="))
            << file.constData();
    }
}

TEST_F(LifecycleTest, PlannerWithCurrentAppointmentsStartsTheReminderTimer) {
    const QString future =
        brivex::clock::now().addDays(2).toString(QStringLiteral("dd.MM.yyyy   HH:mm")) +
        QStringLiteral("       Lieferung");
    const QString past =
        brivex::clock::now().addDays(-2).toString(QStringLiteral("dd.MM.yyyy   HH:mm")) +
        QStringLiteral("       Verpasst");
    ini::writeString(frmTermine::appointmentsFile(), QStringLiteral("Termine"), QStringLiteral("0"),
                     future);
    ini::writeString(frmTermine::appointmentsFile(), QStringLiteral("Termine"), QStringLiteral("1"),
                     past);
    ASSERT_TRUE(start());
    frmTermine *planner = frmTermine::get();
    EXPECT_EQ(planner->Liste()->count(), 1);
    EXPECT_EQ(planner->List1()->count(), 1);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u); // the missed one
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, "Sie haben einen Termin versäumt:\rVerpasst");
    EXPECT_TRUE(planner->Timer1()->isActive());
    EXPECT_EQ(planner->Timer1()->interval(), 5000);
    EXPECT_FALSE(test::child<ImageBox>(main, "Image1")->isHidden());
}

} // namespace
