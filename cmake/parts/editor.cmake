# src/editor: the main editor and everything that works on its text: the undo
# store, the document files, the formatting toolbar, the line sort and the
# spell check, the text container with its records, the offer printout.
target_sources(brivex_core PRIVATE
  src/core/editor/UndoStore.cpp
  src/core/editor/DocumentFile.h src/core/editor/DocumentFile.cpp
  src/core/editor/LineSorter.cpp src/core/editor/SpellSession.cpp
  src/core/editor/LetteringRecord.h src/core/editor/LetteringRecord.cpp
  src/core/editor/ContainerRules.h src/core/editor/ContainerRules.cpp
  src/core/editor/ContainerNews.h src/core/editor/ContainerNews.cpp
  src/core/editor/OfferPrintout.cpp
  src/core/editor/TextMirror.h src/core/editor/TextMirror.cpp)
target_sources(brivex_ui PRIVATE
  src/editor/EditorSide.h
  src/editor/frmPics.cpp
  src/editor/EditorSide.cpp
  src/editor/EditorSideUndo.cpp
  src/editor/frmFontDialog.h src/editor/frmFontDialog.cpp
  src/editor/frmSort.cpp
  src/editor/frmSpell.cpp
  src/editor/frmContainer.h src/editor/frmContainer.cpp
  src/editor/frmPrint.cpp)

if(BRIVEX_BENCH)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  brivex_bench(bench_editor bench/bench_editor.cpp)
  target_link_libraries(bench_editor PRIVATE Qt6::Test)
  brivex_bench(bench_documents bench/bench_documents.cpp)
  brivex_bench(bench_selection bench/bench_selection.cpp)
  target_link_libraries(bench_selection PRIVATE Qt6::Test)
  # An RTF file opened into the editor or a bare QTextEdit as a whole process.
  add_executable(open_document bench/open_document.cpp)
  target_link_libraries(open_document PRIVATE brivex_ui)
  target_include_directories(open_document PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The documents that are hard to open, each through the main window.
  brivex_bench(bench_open_heavy bench/bench_open_heavy.cpp)
  target_compile_definitions(bench_open_heavy PRIVATE OPEN_DOCUMENT_EXE="$<TARGET_FILE:open_document>")
  add_dependencies(bench_open_heavy open_document)
  # The documents that have stopped the editor, each through the main window.
  brivex_bench(bench_open_slow_documents bench/bench_open_slow_documents.cpp)
  target_compile_definitions(bench_open_slow_documents PRIVATE
    OPEN_DOCUMENT_EXE="$<TARGET_FILE:open_document>"
    DOCUMENTS_SCRIPT="${PROJECT_SOURCE_DIR}/tests/fixtures/documents/make_documents.py")
  add_dependencies(bench_open_slow_documents open_document)
  brivex_bench(bench_sortspell bench/bench_sortspell.cpp)
  target_link_libraries(bench_sortspell PRIVATE Qt6::Test)
  brivex_bench(bench_container bench/bench_container.cpp)
  target_link_libraries(bench_container PRIVATE Qt6::Test)
endif()
