/*
 * Puts the windows' seams back to their start state: resetWindowSeams resets the printer, clears
 * the call logs and test hooks, unloads the windows that outlive a single test and drops the
 * spelling engine, and registerWindowSeamResets hands it to addSeamReset so each test's seam reset
 * runs it.
 */
#include "support/WindowSeams.h"
#include "support/MainWindowProbe.h"

#include "TestEnv.h"
#include "core/platform/SpellEngine.h"
#include "editor/frmContainer.h"
#include "editor/frmFontDialog.h"
#include "editor/frmPrint.h"
#include "editor/frmSort.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "foundation/frmAbout.h"
#include "foundation/frmWait.h"
#include "mainwindow/frmMain.h"
#include "platform/DesktopOpen.h"
#include "platform/ModalRun.h"
#include "platform/PrintRichText.h"
#include "platform/Printer.h"

namespace brivex::test {

namespace {

void resetWindowSeams() {
    Printer::reset();
    printtest::setPageHook({});
    modal::shownWindows().clear();
    desktop::openedUrls().clear();
    desktop::noViewer() = false;
    modal::hook() = nullptr;
    MainWindowProbe::endProgramHook() = nullptr;
    MainWindowProbe::sortStepHook() = nullptr;
    MainWindowProbe::calcRuns() = 0;
    MainWindowProbe::setTestScreenWidth(0);
    CommonDialog::fileDialogCalls().clear();
    CommonDialog::printerDialogCalls().clear();
    desktop::openedUrls().clear();
    frmSort::passHook() = nullptr;
    frmFontDialog::execHook() = nullptr;
    frmContainer::failNextAppend(0);
    // The print window from takeLeftLoaded is deleted here so it cannot reach the next test; when
    // there is none, deleting a null pointer does nothing.
    delete frmPrint::takeLeftLoaded();
    frmTermine::setCurrentAppointmentsHook(nullptr);
    frmTermine::unload();
    frmContainer::unload();
    frmWait::unload();
    spell::setEngine(nullptr);
}

} // namespace

void registerWindowSeamResets() {
    // The static flag keeps repeat calls from registering the same reset more than once, which
    // would run it several times per test.
    static bool registered = false;
    if (!registered)
        addSeamReset(&resetWindowSeams);
    registered = true;
}

} // namespace brivex::test
