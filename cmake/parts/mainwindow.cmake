# The main window. src/core/mainwindow: its price calculation and the reading
# of typed numbers. src/mainwindow: frmMain in parts (layout, the launchers of
# the other windows, the calculation, start-up and shut-down, the document,
# container, sort and spell commands), its calculation side with the number
# fields and the letter-height list, the pick list of a fixed table, the
# splash window, the system information and the agreement viewer. Then the
# benchmarks of the calculation and of the start, and the window pictures.
target_sources(brivex_core PRIVATE
  src/core/mainwindow/Calc.cpp src/core/mainwindow/NumberInput.cpp)
target_sources(brivex_ui PRIVATE
  src/mainwindow/frmMain.cpp
  src/mainwindow/frmMain_layout.cpp
  src/mainwindow/frmMain_launch.cpp
  src/mainwindow/frmSysInfo.cpp
  src/mainwindow/frmMain_calc.cpp
  src/mainwindow/CalcSide.cpp
  src/mainwindow/frmMain_lifecycle.cpp
  src/mainwindow/frmMain_document.cpp
  src/mainwindow/frmMain_container.cpp
  src/mainwindow/frmMain_sort.cpp
  src/mainwindow/frmMain_spell.cpp
  src/mainwindow/NumberFieldValidator.cpp
  src/mainwindow/NumberEdit.h src/mainwindow/NumberEdit.cpp
  src/mainwindow/LetterHeightList.h src/mainwindow/LetterHeightList.cpp
  src/mainwindow/frmAuswahlAR.cpp
  src/mainwindow/frmLoading.h src/mainwindow/frmLoading.cpp
  src/mainwindow/frmLizenz.h src/mainwindow/frmLizenz.cpp resources/printing.qrc)

if(BRIVEX_BENCH)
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
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(window_shots bench/window_shots.cpp)
  target_link_libraries(window_shots PRIVATE brivex_ui Qt6::Test)
  target_include_directories(window_shots PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endif()
