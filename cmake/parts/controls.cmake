# Shared controls: the progress bar, the auto-complete combo, the wait window, font enumeration.
target_sources(brivex_ui PRIVATE
  src/foundation/XP_ProgressBar.cpp
  src/foundation/XP_ProgressBarDraw.cpp
  src/foundation/ctlAutoCompleteCombo.cpp
  src/foundation/frmWait.cpp
  src/foundation/modFont.cpp)
if(BRIVEX_TESTS)
  brivex_test(test_controls tests/controls/XP_ProgressBar_test.cpp
    tests/controls/ctlAutoCompleteCombo_test.cpp tests/controls/fonts_wait_test.cpp
    tests/controls/font_picker_test.cpp)
endif()
