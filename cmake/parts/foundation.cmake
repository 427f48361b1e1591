# src/foundation: the settings-file layer, the error log with its system
# report, the shared helpers and controls (Currency, ErrorHandling and AppState
# are listed with brivex_core itself).
target_sources(brivex_core PRIVATE
  src/core/foundation/ErrorLog.cpp src/core/foundation/modGlobal.cpp
  src/core/foundation/SystemReport.cpp src/core/foundation/Helpers.cpp
  src/core/foundation/Settings.h src/core/foundation/Settings.cpp)
# Helpers that work on widgets, the page printer.
target_sources(brivex_platform PRIVATE
  src/foundation/HelpersWidgets.cpp src/foundation/ScrollHook.cpp src/foundation/ClassicFont.cpp
  src/foundation/IconCache.h src/foundation/IconCache.cpp
  src/foundation/ProgramStyle.h src/foundation/ProgramStyle.cpp
  src/foundation/EscIgnoringDialog.cpp
  src/foundation/PlainLabel.h src/foundation/PlainLabel.cpp
  src/foundation/DigitsValidator.h src/foundation/DigitsValidator.cpp
  src/foundation/AnsiTextValidator.h src/foundation/AnsiTextValidator.cpp
  src/foundation/PaintHold.h src/foundation/PaintHold.cpp
  src/foundation/PrintRichText.h src/foundation/PrintRichText.cpp
  src/foundation/ModalRun.h src/foundation/ModalRun.cpp
  src/foundation/DesktopOpen.h src/foundation/DesktopOpen.cpp)
# Shared controls: the progress bar, the auto-complete combo, the wait window,
# font enumeration.
target_sources(brivex_ui PRIVATE
  src/foundation/XP_ProgressBar.cpp
  src/foundation/XP_ProgressBarDraw.cpp
  src/foundation/ctlAutoCompleteCombo.cpp
  src/foundation/frmWait.cpp
  src/foundation/modFont.cpp
  src/foundation/CommonControls.cpp
  src/foundation/frmAbout.h src/foundation/frmAbout.cpp)
