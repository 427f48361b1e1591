# The editor's documents: the file rules (widget-free), the main window's
# document commands, the font dialog, find and the clipboard commands.
target_sources(brivex_core PRIVATE src/editor/DocumentFile.h src/editor/DocumentFile.cpp)
target_sources(brivex_ui PRIVATE
  src/editor/frmMain_document.cpp
  src/editor/frmFontDialog.h src/editor/frmFontDialog.cpp)
if(BRIVEX_TESTS)
  brivex_test(test_document_file tests/editor/DocumentFileTest.cpp)
  brivex_test(test_documents tests/editor/DocumentCommandsTest.cpp)
endif()
if(BRIVEX_TESTS)
  target_compile_definitions(test_documents PRIVATE RTF_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures/rtf")
  # Real files of other programs, beside the clone (skipped when absent).
  set(BRIVEX_RTF_CORPUS "${CMAKE_SOURCE_DIR}/../shared/testdata/rtf" CACHE PATH
    "Folder of RTF files from other programs (libreoffice/, pandoc/)")
  brivex_test(test_rtf_corpus tests/editor/RtfCorpusTest.cpp)
  target_compile_definitions(test_rtf_corpus PRIVATE RTF_CORPUS="${BRIVEX_RTF_CORPUS}")
endif()

# The clipboard against a real X server (Xvfb, started by the test itself)
# and xclip as the other program; its own main, not the offscreen one.
if(BRIVEX_TESTS)
  add_executable(test_clipboard_x11 tests/editor/ClipboardX11Test.cpp tests/TestEnv.cpp)
  target_include_directories(test_clipboard_x11 PRIVATE tests)
  target_link_libraries(test_clipboard_x11 PRIVATE brivex_ui GTest::gtest Qt6::Test)
  gtest_discover_tests(test_clipboard_x11 DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 120)
endif()
if(BRIVEX_BENCH)
  brivex_bench(bench_documents bench/bench_documents.cpp)
endif()
