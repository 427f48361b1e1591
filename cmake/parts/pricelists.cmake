# src/pricelists: price lists, roll goods and settings, and their editors
# frmData, frmVoll, frmOptions.
target_sources(brivex_core PRIVATE
  src/pricelists/PriceList.cpp
  src/pricelists/RollGoods.cpp
  src/pricelists/PriceListText.cpp
  src/pricelists/PriceListRows.cpp
  src/pricelists/AdjustmentRows.cpp)
target_sources(brivex_ui PRIVATE
  src/pricelists/PriceListEditor.cpp
  src/pricelists/frmData.cpp
  src/pricelists/frmVoll.cpp
  src/pricelists/AdjustmentTableEditor.cpp
  src/pricelists/frmOptions.cpp)
