// The main window's launchers: planner, other windows, help, exit.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "editor/frmContainer.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSysInfo.h"
#include "platform/DesktopOpen.h"
#include "platform/ModalRun.h"
#include "support/MainWindowTest.h"
#include "support/RealModals.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace brivex;

namespace {

// Counts calls to the end-program hook, so the exit tests can see whether the program would have
// ended without the test process ending; it is global, so each test resets it.
int g_ended = 0;
void countEnd() { ++g_ended; }

class LaunchTest : public test::MainWindowTest {
  protected:
    // Resets the shared counter and installs the hook before the main window is created, so every
    // test starts at zero and no exit path reaches the real end of the program.
    void SetUp() override {
        g_ended = 0;
        MainWindowProbe::endProgramHook() = &countEnd;
        createMain();
    }
};

// The same planner is launched three ways. The menu item and the icon leave its reminder timer
// stopped, both while the planner is shown and afterwards. The button leaves it running. In every
// case the planner opens with today's date already selected.
TEST_F(LaunchTest, PlannerFromMenuAndIconStopsTheReminderButNotFromTheButton) {
    struct Case {
        const char *from;
        std::function<void(frmMain &)> launch;
        bool timerRunsAfter;
    };
    // Each row names its launch path for the trace, the action that launches, and whether the
    // planner's timer should still be active during and after the show.
    const Case cases[] = {
        {"menu", [](frmMain &m) { test::child<QAction>(m, "mnuTerminPlaner")->trigger(); }, false},
        {"icon", [](frmMain &m) { emit test::child<ImageBox>(m, "Image1")->doubleClicked(); },
         false},
        {"button", [](frmMain &m) { test::child<QPushButton>(m, "cmdKalender")->click(); }, true},
    };
    // The timer is restarted at 5000 ms in every round, so each launch starts from a running timer
    // whatever the previous round did to it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        frmTermine *planner = frmTermine::get();
        planner->Timer1()->setInterval(5000);
        planner->Timer1()->start();
        bool timerDuringShow = false;
        QString hour, minute, day, month, year;
        // The modal hook runs while the planner is being shown, which is the only moment its combo
        // boxes and timer state can be read before the launch returns. An ASSERT inside the lambda
        // only leaves the lambda, so a wrong window still lets the outer checks run.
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
        // Taken before the launch so that the planner's preselected day, month and year can be
        // compared with the current date as the program's clock sees it.
        const QDateTime now = brivex::clock::now();
        c.launch(*w);
        EXPECT_EQ(modal::shownWindows().last(), QStringLiteral("frmTermine"));
        EXPECT_EQ(timerDuringShow, c.timerRunsAfter);
        EXPECT_EQ(planner->Timer1()->isActive(), c.timerRunsAfter);
        // Hour and minute are only checked for two digits, because their values depend on the
        // moment of the show and not on a fixed date.
        EXPECT_EQ(hour.size(), 2);
        EXPECT_EQ(minute.size(), 2);
        EXPECT_EQ(day, now.toString(QStringLiteral("dd")));
        EXPECT_EQ(month, now.toString(QStringLiteral("MM")));
        EXPECT_EQ(year, now.toString(QStringLiteral("yyyy")));
    }
}

// Every launcher here runs its window through the modal seam. The shown list must match the launch
// order exactly, and both About launchers show frmAbout, so it appears twice.
TEST_F(LaunchTest, WindowLaunchersShowTheirWindows) {
    test::child<QAction>(w, "mnuVollCalc")->trigger();
    test::child<QAction>(w, "mnuSysInfo")->trigger();
    test::child<QPushButton>(w, "cmdAbout")->click();
    test::child<QAction>(w, "mnuAbout")->trigger();
    test::child<QAction>(w, "mnuLizenz")->trigger();
    // LaunchData and LaunchOptions are called directly through the probe rather than through a
    // control.
    probe(w).LaunchData();
    probe(w).LaunchOptions();
    EXPECT_EQ(modal::shownWindows(),
              (QStringList{QStringLiteral("frmVoll"), QStringLiteral("frmSysInfo"),
                           QStringLiteral("frmAbout"), QStringLiteral("frmAbout"),
                           QStringLiteral("frmLizenz"), QStringLiteral("frmData"),
                           QStringLiteral("frmOptions")}));
}

// The system information is checked against this machine: more than ten rows in the list, a
// non-empty computer name, memory given in bytes, the program folder equal to the test's home, and
// a report text that names the processor.
TEST_F(LaunchTest, SystemInformationListsThisComputer) {
    frmSysInfo info;
    ASSERT_GT(test::child<QTreeWidget>(&info, "lstInfo")->topLevelItemCount(), 10);
    QMap<QString, QString> rows;
    // collect() yields name/value pairs; the map keeps the last value for a repeated name.
    for (const auto &r : frmSysInfo::collect())
        rows[r.first] = r.second;
    EXPECT_FALSE(rows.value(QStringLiteral("Computername")).isEmpty());
    EXPECT_TRUE(rows.value(QStringLiteral("Physikalischer Speicher gesamt"))
                    .endsWith(QStringLiteral(" Byte")));
    EXPECT_EQ(rows.value(QStringLiteral("Programmordner")), env.home());
    EXPECT_TRUE(info.reportText().contains(QStringLiteral("Prozessor: ")));
}

// Help writes the shipped guide into the program folder and then opens it. It replaces a guide
// whose content differs, and it leaves a matching one alone.
TEST_F(LaunchTest, HelpPutsTheGuideIntoTheProgramFolderAndOpensIt) {
    const QString guide = env.file(QStringLiteral("Anleitung.mht"));
    // Precondition: the guide must be absent, so its presence afterwards proves that help wrote
    // it.
    ASSERT_FALSE(QFile::exists(guide));
    test::child<QAction>(w, "mnuHelp")->trigger();
    EXPECT_TRUE(QFile::exists(guide));
    EXPECT_EQ(desktop::openedUrls(), QStringList{guide});
    EXPECT_TRUE(test::readBytes(guide).startsWith("From: <Brivex>"));
    EXPECT_TRUE(test::readBytes(guide).contains("multipart/related"));
    // A guide of another version (an older program's) is replaced by the
    // shipped one; an up-to-date one is left untouched.
    const QByteArray shipped = test::readBytes(guide);
    // The second old content differs from the shipped guide only by a trailing CRLF. It is still
    // replaced, so the comparison covers the whole content and not just a prefix or the size.
    for (const QByteArray &old : {QByteArray("alte Anleitung"), shipped + "\r\n"}) {
        test::writeBytes(guide, old);
        test::child<QAction>(w, "mnuHelp")->trigger();
        EXPECT_EQ(test::readBytes(guide), shipped);
    }
    // The up-to-date guide is back-dated three days. An unchanged modification time after help
    // runs proves that the file was not rewritten.
    const QDateTime stamp = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(guide);
        // The file is opened for writing because setFileTime needs an open device.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    test::child<QAction>(w, "mnuHelp")->trigger();
    // Compared in whole seconds, so sub-second parts of the stored time do not matter.
    EXPECT_EQ(QFileInfo(guide).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
}

// The desktop's viewers as xdg-open finds them, in folders of the test's own:
// the system's folders are left out (XDG_DATA_DIRS names an empty folder).
class ViewerDesktop {
  public:
    // For each variable in kNames, the constructor records whether it was set as well as its
    // value. The destructor can then unset the variables that were unset before, instead of
    // leaving them empty.
    ViewerDesktop() {
        for (const char *name : kNames)
            m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        // data/applications receives the test's desktop entries, config receives mimeapps.list,
        // and empty stands in for the system folders so that none of their viewers are found.
        QDir(m_dir.path()).mkpath(QStringLiteral("data/applications"));
        QDir(m_dir.path()).mkpath(QStringLiteral("config"));
        QDir(m_dir.path()).mkpath(QStringLiteral("empty"));
        qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", path("empty").toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", path("config").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", path("empty").toLocal8Bit());
        qputenv("DISPLAY", ":0"); // xdg-open asks the desktop only where there is one
        // Every name cleared here is also listed in kNames, so the destructor restores it.
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "BROWSER", "WAYLAND_DISPLAY"})
            qunsetenv(name);
    }
    // Restores each saved variable, or unsets it if it was not set when the object was built.
    ~ViewerDesktop() {
        for (const auto &[name, set, value] : m_saved)
            set ? qputenv(name, value) : qunsetenv(name);
    }
    // Not copyable: two copies would both restore the environment and would share one temporary
    // folder.
    ViewerDesktop(const ViewerDesktop &) = delete;
    ViewerDesktop &operator=(const ViewerDesktop &) = delete;

    QString path(const char *rel) const { return m_dir.filePath(QString::fromUtf8(rel)); }
    // The default viewer for the type of file: a desktop entry that starts exec.
    void viewer(const QString &file, const QString &exec) {
        // Asks xdg-mime for the MIME type of the given file and fails the test if it gives none
        // within 30 s. The new desktop entry and the default list are keyed by that type.
        QProcess q;
        q.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("filetype"), file});
        ASSERT_TRUE(q.waitForFinished(30000));
        const QString type = QString::fromUtf8(q.readAllStandardOutput()).trimmed();
        ASSERT_FALSE(type.isEmpty());
        // Each call writes a new, numbered desktop entry. A later viewer for the same type
        // replaces the earlier one in m_defaults, so only the newest is the default, while the
        // older entry file stays in the folder.
        const QString id = QStringLiteral("brivex-test-viewer%1.desktop").arg(++m_count);
        test::writeBytes(path("data/applications/") + id,
                         ("[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + exec +
                          " %f\nMimeType=" + type + ";\n")
                             .toUtf8());
        m_defaults[type] = id;
        // mimeapps.list is rewritten from all of m_defaults on every call, so viewers for other
        // types set earlier stay registered.
        QByteArray list = "[Default Applications]\n";
        for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it)
            list += (it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n')).toUtf8();
        test::writeBytes(path("config/mimeapps.list"), list);
    }
    // A viewer that writes the file it was asked to open into `opened`.
    QString recorder() {
        // The script writes its first argument to the file "opened" with printf '%s', which adds
        // no newline, so opened() can equal the path exactly.
        const QString script = path("viewer.sh");
        test::writeBytes(script,
                         ("#!/bin/sh\nprintf '%s' \"$1\" > '" + path("opened") + "'\n").toUtf8());
        // Owner-only read, write and execute, so the desktop entry can run the script.
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        return script;
    }
    QString opened() const { return QString::fromUtf8(test::readBytes(path("opened"))); }

  private:
    // Every variable the constructor sets or clears, in one list, so that the constructor saves
    // and the destructor restores the same set.
    static constexpr const char *kNames[] = {
        "XDG_DATA_HOME",   "XDG_DATA_DIRS",    "XDG_CONFIG_HOME",
        "XDG_CONFIG_DIRS", "DISPLAY",          "XDG_CURRENT_DESKTOP",
        "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
        "BROWSER",         "WAYLAND_DISPLAY"};
    struct Saved {
        const char *name;
        bool set;
        QByteArray value;
    };
    // The temporary folder holds the data, config and empty folders, the script and the "opened"
    // file; it is removed when the object is destroyed.
    QTemporaryDir m_dir;
    std::vector<Saved> m_saved;
    // Numbers the desktop entries so that each viewer gets an id of its own.
    int m_count = 0;
    QMap<QString, QString> m_defaults;
};

// "Hilfe" through the real opening path (xdg-mime, xdg-open): with no viewer
// for the guide or for its web-page copy, or only one whose program is not
// installed, the user is told with the file's name; with a viewer for the
// web page, that viewer opens it.
TEST_F(LaunchTest, HelpAsksTheDesktopForAViewerBeforeOpening) {
    // Skipped where xdg-open or xdg-mime cannot be found, since the test drives both for real.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "no xdg-utils";
    const QString page = env.file(QStringLiteral("Anleitung.html"));
    // The expected text names the web-page copy in native separators. The prompt is written with
    // \r, and the real box's text is expected with \n in its place.
    const QString told = QStringLiteral("Für die Hilfedatei \"%1\" ist kein Anzeigeprogramm "
                                        "eingerichtet.\rBitte öffnen Sie die Datei mit einem "
                                        "Webbrowser.")
                             .arg(QDir::toNativeSeparators(page))
                             .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Lives to the end of the test, so the environment is restored afterwards even when a check
    // fails.
    ViewerDesktop desktop;
    auto help = [&] {
        // Each call builds fresh real modals that click OK on every box. It returns the first
        // box's text, or an empty string when help showed no box.
        test::RealModals modals;
        modals.thenClick(QStringLiteral("OK"));
        test::child<QAction>(w, "mnuHelp")->trigger();
        modals.settle();
        return modals.boxes().empty() ? QString() : modals.boxes().front().text;
    };
    // No viewer at all.
    EXPECT_EQ(help(), told);
    // A viewer for the web page whose program is not installed.
    desktop.viewer(page, desktop.path("nowhere/viewer"));
    // A viewer whose program does not exist counts as no viewer: the user is still told, and an
    // empty "opened" file shows that nothing was run.
    EXPECT_EQ(help(), told);
    EXPECT_TRUE(desktop.opened().isEmpty());
    // One that is installed opens the web page.
    desktop.viewer(page, desktop.recorder());
    // No box is shown. The viewer runs as a separate process, so the test waits up to 30 s for it
    // to record the file it was given.
    EXPECT_EQ(help(), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.opened().isEmpty(); }, 30000));
    EXPECT_EQ(desktop.opened(), page);
}

// A desktop without a viewer for the guide: the user is told, with the file's
// name, from the main window's help menu and from the container's.
TEST_F(LaunchTest, HelpWithoutAViewerSaysSoNamingTheFile) {
    // The seam makes the desktop report that it has no viewer, so no real desktop is asked.
    desktop::noViewer() = true;
    const QString guide = QDir::toNativeSeparators(env.file(QStringLiteral("Anleitung.mht")));
    // Both the main window's help item and the container's are checked, and each must give the
    // same prompt and title.
    for (QAction *help : {test::child<QAction>(w, "mnuHelp"),
                          frmContainer::get()->findChild<QAction *>("mnuHelp")}) {
        ASSERT_TRUE(help);
        // Seams are reset in every round, so shownBoxes holds only the box from this round's
        // trigger.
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

// With unsaved text, the exit button asks whether to save. Cancel keeps the program running and
// the window shown, and the container text that was parked on the way out is given back, leaving
// rtfText4 empty.
TEST_F(LaunchTest, ExitButtonParksTheContainerTextAndACancelGivesItBack) {
    frmContainer::get()->rtfTextC()->setText(QStringLiteral("Kunde A\r\n12,50 EUR"));
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("Schild"));
    // DocumentSaved = 0 marks the document as unsaved, which is what makes the save prompt appear.
    document().DocumentSaved = 0;
    dlg::scriptAnswer(dlg::Cancel);
    w->show();
    test::child<QPushButton>(w, "cmdExit")->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Möchten Sie die Änderungen speichern?"));
    EXPECT_EQ(g_ended, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(frmContainer::get()->rtfTextC()->Text(), QStringLiteral("Kunde A\r\n12,50 EUR"));
    EXPECT_EQ(test::child<RichBox>(w, "rtfText4")->Text(), QString());
}

// With the document saved, the exit button ends the program without asking and parks the container
// text in rtfText4. The menu item also ends the program but parks nothing.
TEST_F(LaunchTest, ExitButtonAndMenuEndTheProgramWithoutUnsavedText) {
    frmContainer::get()->rtfTextC()->setText(QStringLiteral("Notiz"));
    document().DocumentSaved = 1;
    w->show();
    test::child<QPushButton>(w, "cmdExit")->click();
    EXPECT_EQ(g_ended, 1);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText4")->Text(), QStringLiteral("Notiz")); // parked
    EXPECT_TRUE(dlg::shownBoxes().empty());

    // A second main window checks the menu path from a fresh state; g_ended keeps counting, so 2
    // means this exit ended the program too.
    auto w2 = std::make_unique<frmMain>();
    w2->show();
    test::child<QAction>(w2, "mnuEnd")->trigger();
    EXPECT_EQ(g_ended, 2);
    EXPECT_EQ(test::child<RichBox>(w2, "rtfText4")->Text(),
              QString()); // nothing parked from the menu
}

} // namespace
