# Tests of src/foundation and src/core/foundation.
brivex_core_test(test_basics tests/foundation/basics_test.cpp)
brivex_core_test(test_modGlobal tests/foundation/modGlobal_test.cpp)
brivex_core_test(test_bar_percent tests/foundation/bar_percent_test.cpp)
brivex_core_test(test_settings tests/foundation/settings_test.cpp)
brivex_test(test_error_log tests/foundation/error_log_test.cpp)
brivex_test(test_helpers tests/foundation/helpers_test.cpp)
brivex_test(test_icon_cache tests/foundation/icon_cache_test.cpp)
brivex_test(test_print_rich_text tests/foundation/print_rich_text_test.cpp tests/support/PdfTools.cpp)
brivex_test(test_controls tests/foundation/XP_ProgressBar_test.cpp
  tests/foundation/ctlAutoCompleteCombo_test.cpp tests/foundation/fonts_wait_test.cpp
  tests/foundation/font_picker_test.cpp tests/foundation/plain_label_test.cpp)
