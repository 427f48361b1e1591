# The main editor: undo store, editor events, formatting toolbar.
target_sources(brivex_core PRIVATE src/editor/UndoStore.cpp)
target_sources(brivex_ui PRIVATE
  src/editor/EditorSide.h
  src/editor/frmPics.cpp
  src/editor/frmMain_editor.cpp
  src/editor/frmMain_undo.cpp)
if(BRIVEX_TESTS)
  brivex_test(test_undo_store tests/editor/undo_store_test.cpp)
  brivex_test(test_editor_window tests/editor/editor_window_test.cpp tests/editor/undo_window_test.cpp)
endif()
if(BRIVEX_BENCH)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  brivex_bench(bench_editor bench/bench_editor.cpp)
  target_link_libraries(bench_editor PRIVATE Qt6::Test)
endif()
