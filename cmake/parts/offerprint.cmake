# The offer print dialog and its text builder.
target_sources(brivex_ui PRIVATE
  src/editor/OfferPrintout.cpp
  src/editor/frmPrint.cpp
)
if(BRIVEX_TESTS)
  brivex_test(test_offerprint tests/editor/print_offer_test.cpp tests/editor/print_dialog_test.cpp
    tests/printing/PdfTools.cpp)
endif()
