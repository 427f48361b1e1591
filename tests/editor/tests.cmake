# Tests of src/editor.
brivex_core_test(test_undo_store tests/editor/undo_store_test.cpp)
brivex_test(test_editor_window tests/editor/editor_window_test.cpp tests/editor/undo_window_test.cpp)
brivex_core_test(test_document_file tests/editor/document_file_test.cpp)
brivex_test(test_document_commands tests/editor/document_commands_test.cpp)
target_compile_definitions(test_document_commands PRIVATE RTF_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/rtf"
  DOCUMENTS_SCRIPT="${PROJECT_SOURCE_DIR}/tests/fixtures/documents/make_documents.py")
# Real files of other programs (their sources and licences in SOURCES.md there).
set(BRIVEX_RTF_CORPUS "${PROJECT_SOURCE_DIR}/tests/fixtures/rtf-corpus" CACHE PATH
  "Folder of RTF files from other programs (libreoffice/, pandoc/)")
brivex_test(test_rtf_corpus tests/editor/rtf_corpus_test.cpp)
target_compile_definitions(test_rtf_corpus PRIVATE RTF_CORPUS="${BRIVEX_RTF_CORPUS}")
# The clipboard against a real X server (Xvfb, started by the test main)
# and xclip as the other program; the test main's X11 kind, not the offscreen one.
add_executable(test_clipboard_x11 tests/editor/clipboard_x11_test.cpp)
target_link_libraries(test_clipboard_x11 PRIVATE brivex_x11_testmain)
gtest_discover_tests(test_clipboard_x11 DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT ${BRIVEX_DISCOVERY_TIMEOUT} PROPERTIES TIMEOUT ${BRIVEX_TEST_TIMEOUT})
brivex_test(test_sortspell tests/editor/line_sorter_test.cpp tests/editor/sort_window_test.cpp
  tests/editor/spell_test.cpp)
target_compile_definitions(test_sortspell PRIVATE SPELL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/spell")
brivex_core_test(test_container_records tests/editor/container_records_test.cpp)
brivex_test(test_container_window tests/editor/container_window_test.cpp
  tests/editor/container_commands_test.cpp tests/support/PdfTools.cpp tests/support/CupsQueue.cpp)
brivex_core_test(test_print_offer tests/editor/print_offer_test.cpp)
brivex_test(test_print_dialog tests/editor/print_dialog_test.cpp tests/support/PdfTools.cpp)
brivex_core_test(test_text_mirror tests/editor/text_mirror_test.cpp)
# Documents of other programs, written by make_documents.py at the test's start.
brivex_test(test_other_documents tests/editor/other_documents_test.cpp)
target_compile_definitions(test_other_documents PRIVATE
  DOCUMENTS_SCRIPT="${PROJECT_SOURCE_DIR}/tests/fixtures/documents/make_documents.py")
