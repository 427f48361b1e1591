# Tests of src/pricelists.
brivex_core_test(test_pricelists_core
  tests/pricelists/price_list_test.cpp
  tests/pricelists/roll_goods_test.cpp
  tests/pricelists/price_list_text_test.cpp
  tests/pricelists/price_list_rows_test.cpp
  tests/pricelists/adjustment_rows_test.cpp)
brivex_test(test_pricelists_windows
  tests/pricelists/frmData_test.cpp
  tests/pricelists/frmVoll_test.cpp
  tests/pricelists/frmOptions_test.cpp
  tests/pricelists/main_window_wiring_test.cpp)
