# src/pricelists: price lists, roll goods and settings, and their editors
# frmData, frmVoll, frmOptions.
target_sources(brivex_core PRIVATE
  src/core/pricelists/PriceList.cpp
  src/core/pricelists/RollGoods.cpp
  src/core/pricelists/PriceListText.cpp
  src/core/pricelists/PriceListRows.cpp
  src/core/pricelists/AdjustmentRows.cpp)
target_sources(brivex_ui PRIVATE
  src/pricelists/PriceListEditor.cpp
  src/pricelists/frmData.cpp
  src/pricelists/frmVoll.cpp
  src/pricelists/AdjustmentTableEditor.cpp
  src/pricelists/frmOptions.cpp)
