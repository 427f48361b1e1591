#pragma once
// The tests' way into what the main window holds that no objectName can
// reach: its flags and sizes, its handlers and its test seams.
// probe(w).StartupDone is the window's flag; probe(w).Calc() runs its Calc.
// Its controls and menu items are reached by their objectNames instead,
// with test::child<QLabel>(w, "lblPreisNetto") (TestEnv.h); this header
// brings the classes of those controls along.
// A test that can go the user's way (a key, a click, a menu action) goes
// that way; the probe is for what a user cannot reach or see.
#include "foundation/CommonControls.h"
#include "foundation/ctlAutoCompleteCombo.h"
#include "mainwindow/LetterHeightList.h"
#include "mainwindow/NumberEdit.h"
#include "mainwindow/frmMain.h"
#include "platform/RichBox.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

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

    // State no name reaches: the sizes of the last rescaling, the flag of a
    // finished start (a bool), the splash window (a top-level window of its
    // own that is gone, nullptr, once the start is through) and the editor
    // side (a helper object, not a control: its undo history).
    BRIVEX_PROBE_MEMBER(LastScaleWidth)
    BRIVEX_PROBE_MEMBER(LastScaleHeight)
    BRIVEX_PROBE_MEMBER(StartupDone)
    BRIVEX_PROBE_MEMBER(Splash)
    BRIVEX_PROBE_MEMBER(m_editorSide)

    // The benchmarks' way to the controls they drive (they run without the
    // test framework that the lookup by name reports a missing control to);
    // the tests reach these by name as well.
    BRIVEX_PROBE_MEMBER(rtfText)
    BRIVEX_PROBE_MEMBER(cboBuchstabenhöhe)
    BRIVEX_PROBE_MEMBER(mnuOpen)
    BRIVEX_PROBE_MEMBER(mnuSave)
    BRIVEX_PROBE_MEMBER(mnuNotiz)
    BRIVEX_PROBE_MEMBER(mnuSort)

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
    BRIVEX_PROBE_CALL(SpellCheckCommand) // the benchmarks'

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
