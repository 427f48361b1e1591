// The main window's launchers: the other windows, the help document, the
// maker's web page, the system information and the two exit commands.
#include "foundation/ErrorHandling.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMain_widgets.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

namespace brivex {

namespace {
QStringList g_openedUrls;

// Opens a file or address with the desktop's default viewer; in test mode it
// only records what would have been opened.
void openDocument(const QString &target) {
    g_openedUrls.append(target);
    if (dlg::testMode()) return;
    const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target)
                                                           : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}

// A launcher whose window is not part of the program yet.
void notAvailable() { dlg::Beep(); }
} // namespace

QStringList &frmMain::openedUrls() { return g_openedUrls; }

QString frmMain::HomePageUrl() {
    const QString fromEnv = qEnvironmentVariable("BRIVEX_HOMEPAGE");
    return fromEnv.isEmpty() ? QStringLiteral("https://www.tandrel.de/") : fromEnv;
}

void frmMain::wireLaunchers() {
    auto focusEditor = [this] {
        tryStep([&] { rtfText->setFocus(); });
    };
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
    Q_UNUSED(focusEditor);
}

void frmMain::LaunchAbout() {
    notAvailable();
    rtfText->setFocus();
}

void frmMain::LaunchCalculator() { notAvailable(); }

void frmMain::LaunchPlanner(PlannerFrom from) {
    tryStep([&] { notAvailable(); });
    if (from != PlannerFrom::Icon) tryStep([&] { rtfText->setFocus(); });
}

void frmMain::LaunchCalendar() {
    notAvailable();
    rtfText->setFocus();
}

void frmMain::LaunchBackup() { notAvailable(); }

void frmMain::LaunchPrint() {
    tryStep([&] { notAvailable(); });
    tryStep([&] { rtfText->setFocus(); });
}

void frmMain::LaunchPrinterConfig() {
    trapErrors(QStringLiteral("MAIN-mnuPrinterConfig"), [&] {
        CommonDialog1->Flags = 64;
        CommonDialog1->ShowPrinter();
        rtfText->setFocus();
    });
}

void frmMain::LaunchVoll() {
    notAvailable();
    rtfText->setFocus();
}

void frmMain::LaunchLizenz() {
    notAvailable();
    rtfText->setFocus();
}

void frmMain::LaunchHelp() {
    // Any failure (a missing document, no viewer) ends this silently.
    tryStep([&] {
        const QString path = QFileInfo(programFolder() + QDir::separator() +
                                       QStringLiteral("Anleitung.mht"))
                                 .absoluteFilePath();
        openDocument(path);
    });
}

void frmMain::LaunchHomePage() {
    tryStep([&] { openDocument(HomePageUrl()); });
}

void frmMain::LaunchSysInfo() {
    notAvailable();
    rtfText->setFocus();
}

void frmMain::LaunchData() { notAvailable(); }
void frmMain::LaunchOptions() { notAvailable(); }
void frmMain::LaunchContainer() { notAvailable(); }

void frmMain::cmdExit_Click() { close(); }

void frmMain::mnuEnd_Click() { close(); }

} // namespace brivex
