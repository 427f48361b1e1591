# Tests of src/extras.
brivex_core_test(test_appointments_core tests/extras/appointments_core_test.cpp)
brivex_test(test_appointments_window tests/extras/appointments_window_test.cpp)
brivex_test(test_appointments_print tests/extras/appointments_print_test.cpp
  tests/support/PdfTools.cpp tests/support/CupsQueue.cpp)
brivex_core_test(test_backup_core tests/extras/backup_core_test.cpp)
brivex_test(test_backup_window tests/extras/backup_window_test.cpp)
brivex_test(test_calendar tests/extras/calendar_test.cpp)
brivex_core_test(test_desk_calc_engine tests/extras/desk_calc_engine_test.cpp)
brivex_test(test_desk_calculator tests/extras/desk_calculator_test.cpp)
# A backup or restore through the dialog that ends abruptly after a chosen write.
add_executable(backup_kill_helper tests/extras/backup_kill_helper.cpp)
target_link_libraries(backup_kill_helper PRIVATE brivex_ui)
target_include_directories(backup_kill_helper PRIVATE tests)
brivex_test(test_backup_kill tests/extras/backup_kill_test.cpp)
target_compile_definitions(test_backup_kill PRIVATE
  BACKUP_KILL_HELPER_EXE="$<TARGET_FILE:backup_kill_helper>")
add_dependencies(test_backup_kill backup_kill_helper)
