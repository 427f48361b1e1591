# Settings files and stored values, start-up and shut-down, the splash window,
# the hidden text container, the start-up benchmark (the planner: appointments.cmake).
target_sources(brivex_core PRIVATE src/mainwindow/Settings.h src/mainwindow/Settings.cpp)
target_sources(brivex_ui PRIVATE
  src/mainwindow/frmLoading.h src/mainwindow/frmLoading.cpp
  src/editor/frmContainer.h src/editor/frmContainer.cpp)
if(BRIVEX_TESTS)
  brivex_core_test(test_lifecycle_settings tests/lifecycle/SettingsTest.cpp)
  brivex_test(test_lifecycle tests/lifecycle/LifecycleTest.cpp)
endif()
if(BRIVEX_BENCH)
  add_executable(bench_bare_window bench/bare_window.cpp)
  target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)
  set_target_properties(bench_bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  brivex_bench(bench_startup bench/bench_startup.cpp)
  target_compile_definitions(bench_startup PRIVATE
    BRIVEX_EXE="$<TARGET_FILE:brivex>" BARE_WINDOW_EXE="$<TARGET_FILE:bench_bare_window>")
  add_dependencies(bench_startup brivex bench_bare_window)
endif()
if(BRIVEX_TESTS)
  # A start and exit that ends abruptly after a chosen file replacement.
  add_executable(kill_helper tests/lifecycle/kill_helper.cpp)
  target_link_libraries(kill_helper PRIVATE brivex_ui)
  brivex_test(test_kill tests/lifecycle/kill_test.cpp)
  target_compile_definitions(test_kill PRIVATE KILL_HELPER_EXE="$<TARGET_FILE:kill_helper>")
  add_dependencies(test_kill kill_helper)
endif()
