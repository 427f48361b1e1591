# The appointment planner: the store and its checks (widget-free), the
# planner window, the reminder box, the appointment printout, the wave sound.
target_sources(brivex_platform PRIVATE src/platform/Sound.h src/platform/Sound.cpp)
target_sources(brivex_core PRIVATE src/extras/Appointments.h src/extras/Appointments.cpp)
target_sources(brivex_ui PRIVATE
  src/extras/frmTermine.h src/extras/frmTermine.cpp
  src/extras/frmMsgBox.h src/extras/frmMsgBox.cpp
  src/extras/frmPrintTermine.h src/extras/frmPrintTermine.cpp)
if(BRIVEX_TESTS)
  brivex_test(test_appointments_core tests/extras/appointments_core_test.cpp)
  brivex_test(test_appointments_window tests/extras/appointments_window_test.cpp)
  brivex_test(test_appointments_print tests/extras/appointments_print_test.cpp
    tests/printing/PdfTools.cpp tests/printing/CupsQueue.cpp)
  brivex_test(test_sound tests/platform/sound_test.cpp)
endif()
if(BRIVEX_BENCH)
  brivex_bench(bench_appointments bench/bench_appointments.cpp)
endif()
