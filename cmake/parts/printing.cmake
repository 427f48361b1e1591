# Printer service, page printer, about box and agreement viewer.
target_sources(brivex_platform PRIVATE src/platform/Printer.h src/platform/Printer.cpp)
target_sources(brivex_platform PRIVATE src/foundation/PrintRichText.h src/foundation/PrintRichText.cpp)
if(BRIVEX_TESTS)
  brivex_test(test_printing tests/printing/PdfTools.cpp tests/printing/CupsQueue.cpp tests/printing/PrintRichTextTest.cpp
    tests/printing/PrinterTest.cpp)
endif()
target_sources(brivex_ui PRIVATE src/mainwindow/frmAbout.h src/mainwindow/frmAbout.cpp
  src/mainwindow/frmLizenz.h src/mainwindow/frmLizenz.cpp resources/printing.qrc)
if(BRIVEX_TESTS)
  brivex_test(test_printing_windows tests/printing/PdfTools.cpp tests/printing/AboutLizenzTest.cpp)
endif()
