# Price lists, roll goods and settings: the editors frmData, frmVoll, frmOptions.
target_sources(brivex_core PRIVATE
  src/pricelists/PriceList.cpp
  src/pricelists/RollGoods.cpp
  src/pricelists/PriceListText.cpp
  src/pricelists/PriceListRows.cpp
  src/pricelists/AdjustmentRows.cpp)

if(BRIVEX_TESTS)
  brivex_core_test(pricelists_core_test
    tests/pricelists/RollGoodsTest.cpp
    tests/pricelists/PriceListTextTest.cpp
    tests/pricelists/PriceListRowsTest.cpp
    tests/pricelists/AdjustmentRowsTest.cpp)
endif()

target_sources(brivex_ui PRIVATE
  src/pricelists/PriceListEditor.cpp
  src/pricelists/frmData.cpp
  src/pricelists/frmVoll.cpp
  src/pricelists/AdjustmentTableEditor.cpp
  src/pricelists/frmOptions.cpp)

if(BRIVEX_TESTS)
  brivex_test(pricelists_windows_test
    tests/pricelists/frmDataTest.cpp
    tests/pricelists/frmVollTest.cpp
    tests/pricelists/frmOptionsTest.cpp
    tests/pricelists/MainWindowWiringTest.cpp
    tests/pricelists/WindowShotsTest.cpp)
endif()
