// The main window's launchers: the other windows, the help document, the
// maker's web page, the system information and the two exit commands.
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "editor/frmContainer.h"
#include "editor/frmPrint.h"
#include "extras/frmBackup.h"
#include "extras/frmCalc.h"
#include "extras/frmCalendar.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "foundation/frmAbout.h"
#include "mainwindow/MainOfferSource.h"
#include "mainwindow/frmLizenz.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSysInfo.h"
#include "platform/DesktopOpen.h"
#include "platform/ModalRun.h"
#include "platform/RichBox.h"
#include "pricelists/frmData.h"
#include "pricelists/frmOptions.h"
#include "pricelists/frmVoll.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace brivex {

namespace {
// The maker's web address (configuration value).
QString HomePageUrl() {
    // An unset or empty BRIVEX_HOMEPAGE variable falls back to the address frmAbout supplies; any
    // other value is used as it stands.
    const QString fromEnv = qEnvironmentVariable("BRIVEX_HOMEPAGE");
    return fromEnv.isEmpty() ? frmAbout::makerWebAddress() : fromEnv;
}
} // namespace

// Every member is a lambda that captures only the window pointer and reads through it on each
// call, so the source reports the window's current editor, calculation, document path and settings
// rather than values taken when it was built; the window must outlive every copy of the source.
OfferSource offerSourceOf(const frmMain *main) {
    OfferSource s;
    s.editor = [main]() -> const RichBox & { return main->editor(); };
    s.lastCalc = [main]() -> const CalcResult & { return main->lastCalc(); };
    s.piecesText = [main] { return main->piecesText(); };
    s.documentPanelText = [main] { return main->documentPanelText(); };
    s.containerHoldsRecords = [main] { return main->containerHoldsRecords(); };
    s.documentPath = [main] { return main->document().DocumentPath; };
    s.companyAddress = [main] { return main->settings().CompanyAddress; };
    s.heightUnit = [main] { return main->settings().HeightUnit; };
    return s;
}

// A command's button and its menu item reach the same launcher; only the planner is told which
// control started it, and that origin decides reminders and focus there. Qt keeps duplicate
// connections, so a second call would run each launcher twice per click.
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

// A modal dialog built on the stack is gone when modal::show returns; focus then goes back to the
// text box rtfText.
void frmMain::LaunchAbout() {
    frmAbout w(this);
    modal::show(&w);
    rtfText->setFocus();
}

void frmMain::LaunchCalculator() {
    tryStep([&] { frmCalc::open(this, &m_settings); });
}

// Origin table: Button keeps reminders running and refocuses rtfText; Menu stops reminders and
// refocuses; Icon stops reminders and leaves focus alone. presetToNow runs before showing in every
// case.
void frmMain::LaunchPlanner(PlannerFrom from) {
    frmTermine *planner = nullptr;
    // Should get yield nothing, planner stays nullptr and the check below ends the launch before
    // any planner call.
    tryStep([&] { planner = frmTermine::get(); });
    if (!planner)
        return;
    planner->presetToNow();
    if (from != PlannerFrom::Button)
        tryStep([&] { planner->stopReminders(); });
    tryStep([&] { modal::show(planner); });
    if (from != PlannerFrom::Icon)
        tryStep([&] { rtfText->setFocus(); });
}

void frmMain::LaunchCalendar() {
    frmCalendar w(this);
    modal::show(&w);
    rtfText->setFocus();
}

void frmMain::LaunchBackup() {
    frmBackup w(this);
    // A backup holds what the user sees: the running program writes its
    // settings, tables and appointments first.
    w.beforeBackup = [this] {
        // LastFile is updated first so the saved settings in the backup name the open document.
        m_settings.LastFile = m_document.DocumentPath;
        SaveSettings(m_settings, SettingsFile(), AdjustmentsFile(), CurrentWindowState());
        // isLoaded guards the call so the planner is asked to write only when one already exists.
        if (frmTermine::isLoaded())
            frmTermine::get()->Schreibe_neue_Liste();
    };
    // After a restore the program works with exactly the restored files, so
    // its exit writes them back as they are. What was not restored stays as
    // the program holds it.
    w.afterRestore = [this](const QStringList &restored) {
        // Restored names are compared case-sensitively with exact file names; either settings file
        // triggers one reload that is told which of the two came back, then the fixed combo boxes
        // are refilled from the reloaded values.
        const bool settingsBack = restored.contains(QStringLiteral("Tandrel.ini"));
        const bool tablesBack = restored.contains(QStringLiteral("Brivex.ini"));
        if (settingsBack || tablesBack) {
            ReloadRestoredSettings(m_settings, SettingsFile(), AdjustmentsFile(), settingsBack,
                                   tablesBack);
            FillFixedCombos();
        }
        if (restored.contains(QStringLiteral("Brivex.pdb")))
            LoadLetterHeights(QStringLiteral("MAIN-EditDatabase"));
        // Example: a restored appointments file with no current entry hides Image1 and stops the
        // reminders; with one, the icon shows and reminders start. A planner that is not loaded is
        // left alone.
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
    modal::show(&w);
}

void frmMain::LaunchPrint() {
    tryStep([&] {
        // A dialog left loaded by a failed print run comes back as it was.
        frmPrint *w = frmPrint::takeLeftLoaded();
        // A fresh dialog gets an OfferSource bound to this window, so it reads the live editor and
        // totals.
        if (!w)
            w = new frmPrint(offerSourceOf(this), this);
        modal::show(w);
        // A dialog still loaded after closing is parked for the next launch; otherwise deleteLater
        // frees it once control returns to the event loop, so w stays valid for the rest of this
        // lambda.
        if (w->isLoaded())
            frmPrint::leaveLoaded(w);
        else
            w->deleteLater();
    });
    tryStep([&] { rtfText->setFocus(); });
}

void frmMain::LaunchPrinterConfig() {
    trapErrors(QStringLiteral("MAIN-mnuPrinterConfig"), [&] {
        // Flags are set before ShowPrinter so the common dialog opens as printer setup; the tag
        // names this handler for trapErrors.
        CommonDialog1->Flags = CommonDialog::PrintSetup;
        CommonDialog1->ShowPrinter();
        rtfText->setFocus();
    });
}

void frmMain::LaunchVoll() {
    frmVoll w(m_settings, this);
    modal::show(&w);
    rtfText->setFocus();
}

void frmMain::LaunchLizenz() {
    frmLizenz w(this);
    modal::show(&w);
    rtfText->setFocus();
}

void frmMain::LaunchHelp() { desktop::openHelp(); }

void frmMain::LaunchHomePage() {
    tryStep([&] { desktop::open(HomePageUrl()); });
}

void frmMain::LaunchSysInfo() {
    frmSysInfo w(this);
    modal::show(&w);
    rtfText->setFocus();
}

// Data and options edit m_settings in place and, unlike the other dialog launchers here, do not
// move focus back to rtfText.
void frmMain::LaunchData() {
    frmData w(m_settings, this);
    modal::show(&w);
}

void frmMain::LaunchOptions() {
    // The dialog edits the settings; the exit saves them (Form_Unload).
    frmOptions w(m_settings, this);
    modal::show(&w);
}

void frmMain::LaunchContainer() { modal::show(frmContainer::get()); }

// Unlike mnuEnd_Click, this parks the container first; the parking runs before close() so the
// close handling already finds the content in rtfText4.
void frmMain::cmdExit_Click() {
    // Park the container's content with its formatting; a cancelled
    // shut-down gives it back.
    rtfText4->setTextRTF(frmContainer::get()->content());
    close();
}

void frmMain::mnuEnd_Click() { close(); }

} // namespace brivex
