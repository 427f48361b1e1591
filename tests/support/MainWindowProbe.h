#pragma once
// The tests' one way into the main window's private parts: its controls,
// flags and handlers by the names the window gives them, and its test seams.
// probe(w).txtStück is the window's txtStück; probe(w).Calc() runs its Calc.
// A test that can go the user's way (a key, a click, a menu action) goes
// that way; the probe is for what a user cannot reach or see.
#include "mainwindow/frmMain.h"

#include <memory>
#include <utility>

namespace brivex {

struct MainWindowProbe {
    explicit MainWindowProbe(frmMain &window) : w(window) {}
    frmMain &w;

#define BRIVEX_PROBE_MEMBER(name) decltype(frmMain::name) &name = w.name;
#define BRIVEX_PROBE_CALL(name)                                                                    \
    template <class... A> decltype(auto) name(A &&...a) { return w.name(std::forward<A>(a)...); }
#define BRIVEX_PROBE_STATIC(name)                                                                  \
    template <class... A> static decltype(auto) name(A &&...a) {                                   \
        return frmMain::name(std::forward<A>(a)...);                                               \
    }

    // Controls, sides and flags.
    BRIVEX_PROBE_MEMBER(txtStück)
    BRIVEX_PROBE_MEMBER(rtfText)
    BRIVEX_PROBE_MEMBER(cmdNew)
    BRIVEX_PROBE_MEMBER(cmdOpen)
    BRIVEX_PROBE_MEMBER(cmdSave)
    BRIVEX_PROBE_MEMBER(cmdPrint)
    BRIVEX_PROBE_MEMBER(cmdCut)
    BRIVEX_PROBE_MEMBER(cmdCopy)
    BRIVEX_PROBE_MEMBER(cmdPaste)
    BRIVEX_PROBE_MEMBER(cmdUndo)
    BRIVEX_PROBE_MEMBER(cmdFontMenu)
    BRIVEX_PROBE_MEMBER(cmdbold)
    BRIVEX_PROBE_MEMBER(cmdKursiv)
    BRIVEX_PROBE_MEMBER(cmdUnterstrichen)
    BRIVEX_PROBE_MEMBER(cmdLeft)
    BRIVEX_PROBE_MEMBER(cmdCenter)
    BRIVEX_PROBE_MEMBER(cmdRight)
    BRIVEX_PROBE_MEMBER(cmdSpellcheck)
    BRIVEX_PROBE_MEMBER(cboFontSelect)
    BRIVEX_PROBE_MEMBER(cboFontSize)
    BRIVEX_PROBE_MEMBER(cmdKalender)
    BRIVEX_PROBE_MEMBER(cmdCalculator)
    BRIVEX_PROBE_MEMBER(cmdOptions)
    BRIVEX_PROBE_MEMBER(cmdAbout)
    BRIVEX_PROBE_MEMBER(cmdExit)
    BRIVEX_PROBE_MEMBER(Picture1)
    BRIVEX_PROBE_MEMBER(fraBuchstaben)
    BRIVEX_PROBE_MEMBER(cboBuchstabenhöhe)
    BRIVEX_PROBE_MEMBER(cmdCopyAllToClipboard)
    BRIVEX_PROBE_MEMBER(lblFontAtt)
    BRIVEX_PROBE_MEMBER(cmdNotiz)
    BRIVEX_PROBE_MEMBER(cmdContainerLook)
    BRIVEX_PROBE_MEMBER(cboCalc)
    BRIVEX_PROBE_MEMBER(cmdAdd)
    BRIVEX_PROBE_MEMBER(cmdSub)
    BRIVEX_PROBE_MEMBER(cmdClear)
    BRIVEX_PROBE_MEMBER(lblRCalc)
    BRIVEX_PROBE_MEMBER(cmdDestroy)
    BRIVEX_PROBE_MEMBER(cmdLöschen)
    BRIVEX_PROBE_MEMBER(txtAddPerHand)
    BRIVEX_PROBE_MEMBER(cmdAddPerHand)
    BRIVEX_PROBE_MEMBER(lblProzent)
    BRIVEX_PROBE_MEMBER(txtProzent)
    BRIVEX_PROBE_MEMBER(lblProz1)
    BRIVEX_PROBE_MEMBER(txtRabatt)
    BRIVEX_PROBE_MEMBER(lblProz2)
    BRIVEX_PROBE_MEMBER(txtProzentDM)
    BRIVEX_PROBE_MEMBER(txtRabattDM)
    BRIVEX_PROBE_MEMBER(lblDM2)
    BRIVEX_PROBE_MEMBER(cmdAufpreisListe)
    BRIVEX_PROBE_MEMBER(lblcboChange1)
    BRIVEX_PROBE_MEMBER(cmdRabatteListe)
    BRIVEX_PROBE_MEMBER(lblcboChange2)
    BRIVEX_PROBE_MEMBER(cboAufpreis)
    BRIVEX_PROBE_MEMBER(cboRabatt)
    BRIVEX_PROBE_MEMBER(lblTextlenBox)
    BRIVEX_PROBE_MEMBER(lblTH)
    BRIVEX_PROBE_MEMBER(lbltexthöhe)
    BRIVEX_PROBE_MEMBER(lblEinzelpreisZeichen)
    BRIVEX_PROBE_MEMBER(lblEinzelBrutto)
    BRIVEX_PROBE_MEMBER(lblPreisNetto)
    BRIVEX_PROBE_MEMBER(lblStückp)
    BRIVEX_PROBE_MEMBER(lblAufpreisSolo)
    BRIVEX_PROBE_MEMBER(lblPNettoAuf)
    BRIVEX_PROBE_MEMBER(lblMwstAnteil)
    BRIVEX_PROBE_MEMBER(lblMwstSatz)
    BRIVEX_PROBE_MEMBER(lblEURO)
    BRIVEX_PROBE_MEMBER(lblEURObrutto)
    BRIVEX_PROBE_MEMBER(Shape1)
    BRIVEX_PROBE_MEMBER(lblNettoDM)
    BRIVEX_PROBE_MEMBER(lblPreisNettoGesamt)
    BRIVEX_PROBE_MEMBER(lblMwstG)
    BRIVEX_PROBE_MEMBER(lblMwstG1)
    BRIVEX_PROBE_MEMBER(lblBruttoDM)
    BRIVEX_PROBE_MEMBER(lblBruttoGesamt)
    BRIVEX_PROBE_MEMBER(Image1)
    BRIVEX_PROBE_MEMBER(List1)
    BRIVEX_PROBE_MEMBER(rtfText2)
    BRIVEX_PROBE_MEMBER(rtfText4)
    BRIVEX_PROBE_MEMBER(tmrLoad)
    BRIVEX_PROBE_MEMBER(CommonDialog1)
    BRIVEX_PROBE_MEMBER(StatusBar1)
    BRIVEX_PROBE_MEMBER(mnuNeu)
    BRIVEX_PROBE_MEMBER(mnuOpen)
    BRIVEX_PROBE_MEMBER(mnuSave)
    BRIVEX_PROBE_MEMBER(mnuPrint)
    BRIVEX_PROBE_MEMBER(mnuPrinterConfig)
    BRIVEX_PROBE_MEMBER(mnuBackup)
    BRIVEX_PROBE_MEMBER(mnuEnd)
    BRIVEX_PROBE_MEMBER(mnuLastFile)
    BRIVEX_PROBE_MEMBER(mnuBearbeiten)
    BRIVEX_PROBE_MEMBER(mnuUndo)
    BRIVEX_PROBE_MEMBER(mnuRedo)
    BRIVEX_PROBE_MEMBER(mnuCut)
    BRIVEX_PROBE_MEMBER(mnuCopy)
    BRIVEX_PROBE_MEMBER(mnuPaste)
    BRIVEX_PROBE_MEMBER(mnuDelete)
    BRIVEX_PROBE_MEMBER(mnuMarkAll)
    BRIVEX_PROBE_MEMBER(mnuNotiz)
    BRIVEX_PROBE_MEMBER(mnuContainerLook)
    BRIVEX_PROBE_MEMBER(mnuContainerClear)
    BRIVEX_PROBE_MEMBER(mnuSort)
    BRIVEX_PROBE_MEMBER(mnuFind)
    BRIVEX_PROBE_MEMBER(mnuFindAgain)
    BRIVEX_PROBE_MEMBER(mnuSpelling)
    BRIVEX_PROBE_MEMBER(mnuFontmenu)
    BRIVEX_PROBE_MEMBER(mnuTerminPlaner)
    BRIVEX_PROBE_MEMBER(mnuCalendar)
    BRIVEX_PROBE_MEMBER(mnuCalculator)
    BRIVEX_PROBE_MEMBER(mnuVollCalc)
    BRIVEX_PROBE_MEMBER(mnuEinstellungen)
    BRIVEX_PROBE_MEMBER(mnuLizenz)
    BRIVEX_PROBE_MEMBER(mnuSysInfo)
    BRIVEX_PROBE_MEMBER(mnuTDHomePage)
    BRIVEX_PROBE_MEMBER(mnuHelp)
    BRIVEX_PROBE_MEMBER(mnuAbout)
    BRIVEX_PROBE_MEMBER(mnuEdit)
    BRIVEX_PROBE_MEMBER(mnuEditDatabase)
    BRIVEX_PROBE_MEMBER(mnuEditCalc)
    BRIVEX_PROBE_MEMBER(mnuCalcAdd)
    BRIVEX_PROBE_MEMBER(mnuCalcSub)
    BRIVEX_PROBE_MEMBER(LastScaleWidth)
    BRIVEX_PROBE_MEMBER(LastScaleHeight)
    BRIVEX_PROBE_MEMBER(StartupDone)
    BRIVEX_PROBE_MEMBER(Splash)
    BRIVEX_PROBE_MEMBER(m_editorSide)

    // Handlers and steps.
    BRIVEX_PROBE_CALL(ResizeAll)
    BRIVEX_PROBE_CALL(Calc)
    BRIVEX_PROBE_CALL(ScaleWidth)
    BRIVEX_PROBE_CALL(ScaleHeight)
    BRIVEX_PROBE_CALL(EditDatabase)
    BRIVEX_PROBE_CALL(ResizeAllTo)
    BRIVEX_PROBE_CALL(Form_Resize)
    BRIVEX_PROBE_CALL(LaunchData)
    BRIVEX_PROBE_CALL(LaunchOptions)
    BRIVEX_PROBE_CALL(LoadLetterHeights)
    BRIVEX_PROBE_CALL(FillFixedCombos)
    BRIVEX_PROBE_CALL(Form_Unload)
    BRIVEX_PROBE_CALL(tmrLoad_Timer)
    BRIVEX_PROBE_CALL(EndProgram)
    BRIVEX_PROBE_CALL(Form_Load_Error)
    BRIVEX_PROBE_CALL(RemoveRTFblanks)
    BRIVEX_PROBE_CALL(SpellCheckCommand)

    // Test seams.
    BRIVEX_PROBE_STATIC(calcRuns)
    BRIVEX_PROBE_STATIC(endProgramHook)
    BRIVEX_PROBE_STATIC(setTestScreenWidth)
    BRIVEX_PROBE_STATIC(sortStepHook)

#undef BRIVEX_PROBE_MEMBER
#undef BRIVEX_PROBE_CALL
#undef BRIVEX_PROBE_STATIC
};

inline MainWindowProbe probe(frmMain &w) { return MainWindowProbe(w); }
inline MainWindowProbe probe(frmMain *w) { return MainWindowProbe(*w); }
inline MainWindowProbe probe(const std::unique_ptr<frmMain> &w) { return MainWindowProbe(*w); }

} // namespace brivex
