# The offer print dialog and its text builder.
target_sources(brivex_core PRIVATE src/editor/OfferPrintout.cpp)
target_sources(brivex_ui PRIVATE src/editor/frmPrint.cpp)
if(BRIVEX_TESTS)
  brivex_core_test(test_offer_text tests/editor/print_offer_test.cpp)
  brivex_test(test_offerprint tests/editor/print_dialog_test.cpp tests/printing/PdfTools.cpp)
endif()
