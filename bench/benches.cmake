# The benchmarks (Google Benchmark, or whole processes against each other) and
# their helper programs; bench/observe.sh watches the program from outside.
find_package(benchmark REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Test)
function(brivex_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE brivex_ui benchmark::benchmark)
  if(BRIVEX_PCH)
    target_precompile_headers(${name} REUSE_FROM brivex_ui)
    brivex_pch_skip_mocs(${name})
  endif()
  # The main window's private parts, as the tests reach them.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# The calculation, the start against a bare window, the window pictures.
brivex_bench(bench_calc bench/bench_calc.cpp)
add_executable(bench_bare_window bench/bare_window.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)
target_include_directories(bench_bare_window PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(bench_bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
add_executable(bench_bare_editor bench/bare_editor.cpp)
target_link_libraries(bench_bare_editor PRIVATE Qt6::Widgets)
set_target_properties(bench_bare_editor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
brivex_bench(bench_startup bench/bench_startup.cpp)
target_compile_definitions(bench_startup PRIVATE
  BRIVEX_EXE="$<TARGET_FILE:brivex>" BARE_WINDOW_EXE="$<TARGET_FILE:bench_bare_window>")
add_dependencies(bench_startup brivex bench_bare_window)
brivex_bench(bench_shop_data bench/bench_shop_data.cpp)
target_compile_definitions(bench_shop_data PRIVATE
  BRIVEX_SHOP_SCRIPT="${PROJECT_SOURCE_DIR}/bench/make_shop_data.sh")
# Pictures of the windows for a look at their layout (not a benchmark).
add_executable(window_shots bench/window_shots.cpp)
target_link_libraries(window_shots PRIVATE brivex_ui Qt6::Test)
target_include_directories(window_shots PRIVATE ${PROJECT_SOURCE_DIR}/tests)

# The editor: typing, documents, selections, opening hard documents, sort and
# spelling, the container.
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

# The RTF reader as a whole process (Qt Core only) and its 1 MB input; the
# rich-text box.
add_executable(rtf2text bench/rtf2text.cpp)
target_link_libraries(rtf2text PRIVATE brivex_core)
add_executable(rtf_sample bench/rtf_sample.cpp)
target_link_libraries(rtf_sample PRIVATE brivex_core)
brivex_bench(bench_rtf bench/bench_rtf.cpp)
target_compile_definitions(bench_rtf PRIVATE RTF2TEXT_EXE="$<TARGET_FILE:rtf2text>"
  OPEN_DOCUMENT_EXE="$<TARGET_FILE:open_document>")
add_dependencies(bench_rtf rtf2text open_document)
brivex_bench(bench_richbox bench/bench_richbox.cpp)

# The appointment planner.
brivex_bench(bench_appointments bench/bench_appointments.cpp)
