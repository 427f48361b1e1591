// The main window's launchers: planner, other windows, help, exit.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "editor/frmContainer.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "foundation/DesktopOpen.h"
#include "foundation/ModalRun.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSysInfo.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace brivex;

namespace {

int g_ended = 0;
void countEnd() { ++g_ended; }

class LaunchTest : public test::MainWindowTest {
  protected:
    void SetUp() override {
        g_ended = 0;
        MainWindowProbe::endProgramHook() = &countEnd;
        createMain();
    }
};

TEST_F(LaunchTest, PlannerFromMenuAndIconStopsTheReminderButNotFromTheButton) {
    struct Case {
        const char *from;
        std::function<void(frmMain &)> launch;
        bool timerRunsAfter;
    };
    const Case cases[] = {
        {"menu", [](frmMain &m) { probe(m).mnuTerminPlaner->trigger(); }, false},
        {"icon", [](frmMain &m) { emit probe(m).Image1->doubleClicked(); }, false},
        {"button", [](frmMain &m) { probe(m).cmdKalender->click(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        frmTermine *planner = frmTermine::get();
        planner->Timer1()->setInterval(5000);
        planner->Timer1()->start();
        bool timerDuringShow = false;
        QString hour, minute, day, month, year;
        modal::hook() = [&](QWidget *win) {
            ASSERT_EQ(win, planner);
            timerDuringShow = planner->Timer1()->isActive();
            auto text = [&](const char *n) {
                return planner->findChild<QComboBox *>(QString::fromLatin1(n))->currentText();
            };
            hour = text("Stunden");
            minute = text("Minuten");
            day = text("Tage");
            month = text("Monate");
            year = text("Jahre");
        };
        const QDateTime now = brivex::clock::now();
        c.launch(*w);
        EXPECT_EQ(modal::shownWindows().last(), QStringLiteral("frmTermine"));
        EXPECT_EQ(timerDuringShow, c.timerRunsAfter);
        EXPECT_EQ(planner->Timer1()->isActive(), c.timerRunsAfter);
        EXPECT_EQ(hour.size(), 2);
        EXPECT_EQ(minute.size(), 2);
        EXPECT_EQ(day, now.toString(QStringLiteral("dd")));
        EXPECT_EQ(month, now.toString(QStringLiteral("MM")));
        EXPECT_EQ(year, now.toString(QStringLiteral("yyyy")));
    }
}

TEST_F(LaunchTest, WindowLaunchersShowTheirWindows) {
    probe(w).mnuVollCalc->trigger();
    probe(w).mnuSysInfo->trigger();
    probe(w).cmdAbout->click();
    probe(w).mnuAbout->trigger();
    probe(w).mnuLizenz->trigger();
    probe(w).LaunchData();
    probe(w).LaunchOptions();
    EXPECT_EQ(modal::shownWindows(),
              (QStringList{QStringLiteral("frmVoll"), QStringLiteral("frmSysInfo"),
                           QStringLiteral("frmAbout"), QStringLiteral("frmAbout"),
                           QStringLiteral("frmLizenz"), QStringLiteral("frmData"),
                           QStringLiteral("frmOptions")}));
}

TEST_F(LaunchTest, SystemInformationListsThisComputer) {
    frmSysInfo info;
    ASSERT_GT(info.lstInfo->topLevelItemCount(), 10);
    QMap<QString, QString> rows;
    for (const auto &r : frmSysInfo::collect())
        rows[r.first] = r.second;
    EXPECT_FALSE(rows.value(QStringLiteral("Computername")).isEmpty());
    EXPECT_TRUE(rows.value(QStringLiteral("Physikalischer Speicher gesamt"))
                    .endsWith(QStringLiteral(" Byte")));
    EXPECT_EQ(rows.value(QStringLiteral("Programmordner")), env.home());
    EXPECT_TRUE(info.reportText().contains(QStringLiteral("Prozessor: ")));
}

TEST_F(LaunchTest, HelpPutsTheGuideIntoTheProgramFolderAndOpensIt) {
    const QString guide = env.file(QStringLiteral("Anleitung.mht"));
    ASSERT_FALSE(QFile::exists(guide));
    probe(w).mnuHelp->trigger();
    EXPECT_TRUE(QFile::exists(guide));
    EXPECT_EQ(desktop::openedUrls(), QStringList{guide});
    EXPECT_TRUE(test::readBytes(guide).startsWith("From: <Brivex>"));
    EXPECT_TRUE(test::readBytes(guide).contains("multipart/related"));
    // A guide the user has put there is left as it is.
    test::writeBytes(guide, "eigene Anleitung");
    probe(w).mnuHelp->trigger();
    EXPECT_EQ(test::readBytes(guide), QByteArray("eigene Anleitung"));
}

// A desktop without a viewer for the guide: the user is told, with the file's
// name, from the main window's help menu and from the container's.
TEST_F(LaunchTest, HelpWithoutAViewerSaysSoNamingTheFile) {
    desktop::noViewer() = true;
    const QString guide = QDir::toNativeSeparators(env.file(QStringLiteral("Anleitung.mht")));
    for (QAction *help : {probe(w).mnuHelp, frmContainer::get()->findChild<QAction *>("mnuHelp")}) {
        ASSERT_TRUE(help);
        dlg::resetSeams();
        help->trigger();
        ASSERT_EQ(dlg::shownBoxes().size(), 1u);
        EXPECT_EQ(dlg::shownBoxes()[0].prompt,
                  QStringLiteral("Für die Hilfedatei \"%1\" ist kein Anzeigeprogramm "
                                 "eingerichtet.\rBitte öffnen Sie die Datei mit einem Webbrowser.")
                      .arg(guide));
        EXPECT_EQ(dlg::shownBoxes()[0].title, "Hilfe");
    }
}

TEST_F(LaunchTest, ExitButtonParksTheContainerTextAndACancelGivesItBack) {
    frmContainer::get()->rtfTextC()->setText(QStringLiteral("Kunde A\r\n12,50 EUR"));
    probe(w).rtfText->setText(QStringLiteral("Schild"));
    state::DocumentSaved = 0;
    dlg::scriptAnswer(dlg::Cancel);
    w->show();
    probe(w).cmdExit->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Möchten Sie die Änderungen speichern?"));
    EXPECT_EQ(g_ended, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(frmContainer::get()->rtfTextC()->Text(), QStringLiteral("Kunde A\r\n12,50 EUR"));
    EXPECT_EQ(probe(w).rtfText4->Text(), QString());
}

TEST_F(LaunchTest, ExitButtonAndMenuEndTheProgramWithoutUnsavedText) {
    frmContainer::get()->rtfTextC()->setText(QStringLiteral("Notiz"));
    state::DocumentSaved = 1;
    w->show();
    probe(w).cmdExit->click();
    EXPECT_EQ(g_ended, 1);
    EXPECT_EQ(probe(w).rtfText4->Text(), QStringLiteral("Notiz")); // parked
    EXPECT_TRUE(dlg::shownBoxes().empty());

    auto w2 = std::make_unique<frmMain>();
    w2->show();
    probe(w2).mnuEnd->trigger();
    EXPECT_EQ(g_ended, 2);
    EXPECT_EQ(probe(w2).rtfText4->Text(), QString()); // nothing parked from the menu
}

} // namespace
