// The main window's launchers: the other windows, the help document, the
// maker's web page, the system information and the two exit commands.
#include "editor/frmContainer.h"
#include "editor/frmPrint.h"
#include "extras/frmBackup.h"
#include "extras/frmCalc.h"
#include "extras/frmCalendar.h"
#include "extras/frmTermine.h"
#include "foundation/ErrorHandling.h"
#include "mainwindow/Settings.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmLizenz.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMain_widgets.h"
#include "mainwindow/frmSysInfo.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/RichBox.h"
#include "pricelists/frmData.h"
#include "pricelists/frmOptions.h"
#include "pricelists/frmVoll.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace brivex {

namespace {
QStringList g_openedUrls;
bool g_noViewer = false;
QStringList g_shownWindows;
std::function<void(QWidget *)> g_modalHook;

// Opens a file or address with the desktop's default viewer; in test mode it
// only records what would have been opened. False when nothing could open it.
bool openDocument(const QString &target) {
    g_openedUrls.append(target);
    if (dlg::testMode())
        return !g_noViewer;
    const QUrl url =
        target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

// True when the desktop names a default viewer for the file's type (or
// cannot say). Web archives (.mht) often have none on Linux desktops.
bool hasDefaultViewer(const QString &path) {
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!p.waitForFinished(3000) || p.exitStatus() != QProcess::NormalExit)
        return true;
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

// Puts the shipped copy of a document into the program folder when the
// folder lacks it. Returns the path in the program folder.
QString documentInProgramFolder(const QString &name) {
    const QString target = QFileInfo(programFolder() + QDir::separator() + name).absoluteFilePath();
    if (!QFile::exists(target)) {
        const QString shipped = resourceFolder() + QDir::separator() + name;
        if (QFile::exists(shipped))
            QFile::copy(shipped, target);
    }
    return target;
}

// Runs a modal loop for a window that is not a dialog, until it is hidden.
class HideWatcher : public QObject {
  public:
    HideWatcher(QWidget *w, QEventLoop *loop) : m_loop(loop) { w->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
            m_loop->quit();
        return false;
    }

  private:
    QEventLoop *m_loop;
};
} // namespace

QStringList &frmMain::openedUrls() { return g_openedUrls; }
bool &frmMain::noViewer() { return g_noViewer; }
QStringList &frmMain::shownWindows() { return g_shownWindows; }
std::function<void(QWidget *)> &frmMain::modalHook() { return g_modalHook; }

void frmMain::showModal(QWidget *window) {
    if (!window)
        return;
    g_shownWindows.append(window->objectName());
    if (dlg::testMode()) {
        if (g_modalHook)
            g_modalHook(window);
        return;
    }
    runModal(window);
}

void frmMain::runModal(QWidget *window) {
    if (!window)
        return;
    if (auto *d = qobject_cast<QDialog *>(window)) {
        d->exec();
        return;
    }
    QPointer<QWidget> guard(window);
    const Qt::WindowModality old = window->windowModality();
    if (window->isVisible())
        window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    window->raise();
    window->activateWindow();
    loop.exec();
    if (guard)
        guard->setWindowModality(old);
}

QString frmMain::HomePageUrl() {
    const QString fromEnv = qEnvironmentVariable("BRIVEX_HOMEPAGE");
    return fromEnv.isEmpty() ? frmAbout::makerWebAddress() : fromEnv;
}

void frmMain::wireLaunchers() {
    connect(cmdAbout, &QPushButton::clicked, this, [this] { LaunchAbout(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { LaunchAbout(); });
    connect(cmdCalculator, &QPushButton::clicked, this, [this] { LaunchCalculator(); });
    connect(mnuCalculator, &QAction::triggered, this, [this] { LaunchCalculator(); });
    connect(cmdKalender, &QPushButton::clicked, this,
            [this] { LaunchPlanner(PlannerFrom::Button); });
    connect(mnuTerminPlaner, &QAction::triggered, this,
            [this] { LaunchPlanner(PlannerFrom::Menu); });
    connect(Image1, &ImageBox::doubleClicked, this, [this] { LaunchPlanner(PlannerFrom::Icon); });
    connect(mnuCalendar, &QAction::triggered, this, [this] { LaunchCalendar(); });
    connect(mnuBackup, &QAction::triggered, this, [this] { LaunchBackup(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { LaunchPrint(); });
    connect(mnuPrint, &QAction::triggered, this, [this] { LaunchPrint(); });
    connect(mnuPrinterConfig, &QAction::triggered, this, [this] { LaunchPrinterConfig(); });
    connect(mnuVollCalc, &QAction::triggered, this, [this] { LaunchVoll(); });
    connect(mnuLizenz, &QAction::triggered, this, [this] { LaunchLizenz(); });
    connect(mnuHelp, &QAction::triggered, this, [this] { LaunchHelp(); });
    connect(mnuTDHomePage, &QAction::triggered, this, [this] { LaunchHomePage(); });
    connect(mnuSysInfo, &QAction::triggered, this, [this] { LaunchSysInfo(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(mnuEnd, &QAction::triggered, this, [this] { mnuEnd_Click(); });
}

void frmMain::LaunchAbout() {
    frmAbout w(this);
    showModal(&w);
    rtfText->setFocus();
}

void frmMain::LaunchCalculator() {
    tryStep([&] { frmCalc::open(this); });
}

void frmMain::LaunchPlanner(PlannerFrom from) {
    frmTermine *planner = nullptr;
    tryStep([&] { planner = frmTermine::get(); });
    if (!planner)
        return;
    planner->presetToNow();
    if (from != PlannerFrom::Button)
        tryStep([&] { planner->stopReminders(); });
    tryStep([&] { showModal(planner); });
    if (from != PlannerFrom::Icon)
        tryStep([&] { rtfText->setFocus(); });
}

void frmMain::LaunchCalendar() {
    frmCalendar w(this);
    showModal(&w);
    rtfText->setFocus();
}

void frmMain::LaunchBackup() {
    frmBackup w(this);
    // A backup holds what the user sees: the running program writes its
    // settings, tables and appointments first.
    w.beforeBackup = [this] {
        SaveSettings(SettingsFile(), AdjustmentsFile(), CurrentWindowState());
        if (frmTermine::isLoaded())
            frmTermine::get()->Schreibe_neue_Liste();
    };
    // After a restore the program works with exactly the restored files, so
    // its exit writes them back as they are. What was not restored stays as
    // the program holds it.
    w.afterRestore = [this](const QStringList &restored) {
        const bool settingsBack = restored.contains(QStringLiteral("Tandrel.ini"));
        const bool tablesBack = restored.contains(QStringLiteral("Brivex.ini"));
        if (settingsBack || tablesBack) {
            ReloadRestoredSettings(SettingsFile(), AdjustmentsFile(), settingsBack, tablesBack);
            FillFixedCombos();
        }
        if (restored.contains(QStringLiteral("Brivex.pdb")))
            LoadLetterHeights(QStringLiteral("MAIN-EditDatabase"));
        if (restored.contains(QStringLiteral("Termine.ini")) && frmTermine::isLoaded()) {
            frmTermine *planner = frmTermine::get();
            planner->Liste_füllen();
            const bool any = planner->hasCurrentAppointments();
            Image1->setVisible(any);
            if (any)
                planner->startReminders();
            else
                planner->stopReminders();
        }
    };
    showModal(&w);
}

void frmMain::LaunchPrint() {
    tryStep([&] {
        // A dialog left loaded by a failed print run comes back as it was.
        frmPrint *w = frmPrint::takeLeftLoaded();
        if (!w)
            w = new frmPrint(this, this);
        showModal(w);
        if (w->isLoaded())
            frmPrint::leaveLoaded(w);
        else
            w->deleteLater();
    });
    tryStep([&] { rtfText->setFocus(); });
}

void frmMain::LaunchPrinterConfig() {
    trapErrors(QStringLiteral("MAIN-mnuPrinterConfig"), [&] {
        CommonDialog1->Flags = CommonDialog::PrintSetup;
        CommonDialog1->ShowPrinter();
        rtfText->setFocus();
    });
}

void frmMain::LaunchVoll() {
    frmVoll w(this);
    showModal(&w);
    rtfText->setFocus();
}

void frmMain::LaunchLizenz() {
    frmLizenz w(this);
    showModal(&w);
    rtfText->setFocus();
}

void frmMain::LaunchHelp() { OpenHelp(); }

void frmMain::OpenHelp() {
    // A document that cannot be copied or opened ends this silently; a
    // desktop without a viewer for it is told.
    tryStep([&] {
        QString path = documentInProgramFolder(QStringLiteral("Anleitung.mht"));
        // No viewer for web archives here: the same guide as a web page.
        if (!dlg::testMode() && !hasDefaultViewer(path))
            path = documentInProgramFolder(QStringLiteral("Anleitung.html"));
        if (!openDocument(path))
            dlg::MsgBox(QStringLiteral("Für die Hilfedatei \"%1\" ist kein Anzeigeprogramm "
                                       "eingerichtet.\rBitte öffnen Sie die Datei mit einem "
                                       "Webbrowser.")
                            .arg(QDir::toNativeSeparators(path)),
                        dlg::Exclamation, QStringLiteral("Hilfe"));
    });
}

void frmMain::LaunchHomePage() {
    tryStep([&] { openDocument(HomePageUrl()); });
}

void frmMain::LaunchSysInfo() {
    frmSysInfo w(this);
    showModal(&w);
    rtfText->setFocus();
}

void frmMain::LaunchData() {
    frmData w(this);
    showModal(&w);
}

void frmMain::LaunchOptions() {
    frmOptions w(this);
    showModal(&w);
}

void frmMain::LaunchContainer() { showModal(frmContainer::get()); }

void frmMain::cmdExit_Click() {
    // Park the container's content with its formatting; a cancelled
    // shut-down gives it back.
    rtfText4->setTextRTF(frmContainer::get()->content());
    close();
}

void frmMain::mnuEnd_Click() { close(); }

} // namespace brivex
