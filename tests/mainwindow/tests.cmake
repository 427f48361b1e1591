# Tests of src/mainwindow.
brivex_core_test(test_calc_pure tests/mainwindow/calc_pure_test.cpp)
brivex_test(test_calc_window tests/mainwindow/calc_window_test.cpp)
brivex_test(test_mainwindow_layout tests/mainwindow/layout_test.cpp
  tests/mainwindow/layout_launch_test.cpp)
brivex_test(test_lifecycle tests/mainwindow/lifecycle_test.cpp tests/mainwindow/shop_data_test.cpp)
brivex_test(test_about_lizenz tests/mainwindow/about_lizenz_test.cpp tests/support/PdfTools.cpp)
# A start and exit that ends abruptly after a chosen file replacement.
add_executable(kill_helper tests/mainwindow/kill_helper.cpp)
target_link_libraries(kill_helper PRIVATE brivex_ui)
target_include_directories(kill_helper PRIVATE tests)
brivex_test(test_kill tests/mainwindow/kill_test.cpp)
target_compile_definitions(test_kill PRIVATE KILL_HELPER_EXE="$<TARGET_FILE:kill_helper>")
add_dependencies(test_kill kill_helper)
brivex_test(test_accessibility tests/mainwindow/accessibility_test.cpp)
brivex_core_test(test_command_line tests/mainwindow/command_line_test.cpp)
target_compile_definitions(test_command_line PRIVATE BRIVEX_EXE="$<TARGET_FILE:brivex>")
add_dependencies(test_command_line brivex)
# What a screen reader hears: the windows on an X server of the test's own,
# read by another process through the accessibility bus of a D-Bus session
# that atspi_session.sh gives it (skipped where there is none).
add_executable(test_atspi_names tests/mainwindow/atspi_names_test.cpp)
target_link_libraries(test_atspi_names PRIVATE brivex_x11_testmain)
target_compile_definitions(test_atspi_names PRIVATE
  ATSPI_CENSUS="${PROJECT_SOURCE_DIR}/tests/mainwindow/atspi_census.py")
add_test(NAME test_atspi_names
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/mainwindow/atspi_session.sh $<TARGET_FILE:test_atspi_names>)
set_tests_properties(test_atspi_names PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
