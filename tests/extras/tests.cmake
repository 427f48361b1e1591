# Tests of src/extras.
brivex_test(test_appointments_core tests/extras/appointments_core_test.cpp)
brivex_test(test_appointments_window tests/extras/appointments_window_test.cpp)
brivex_test(test_appointments_print tests/extras/appointments_print_test.cpp
  tests/support/PdfTools.cpp tests/support/CupsQueue.cpp)
brivex_core_test(test_backup_core tests/extras/backup_core_test.cpp)
brivex_test(test_backup_window tests/extras/backup_window_test.cpp)
brivex_test(test_calendar tests/extras/calendar_test.cpp)
brivex_core_test(test_desk_calc_engine tests/extras/desk_calc_engine_test.cpp)
brivex_test(test_desk_calculator tests/extras/desk_calculator_test.cpp)
