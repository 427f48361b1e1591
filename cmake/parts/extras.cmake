# src/extras: the appointment planner with its reminder box and printout, the
# backup of the data files, the year calendar, the pocket calculator.
target_sources(brivex_core PRIVATE
  src/core/extras/Appointments.h src/core/extras/Appointments.cpp
  src/core/extras/Backup.cpp
  src/core/extras/CalcEngine.cpp)
target_sources(brivex_ui PRIVATE
  src/extras/frmTermine.h src/extras/frmTermine.cpp
  src/extras/frmMsgBox.h src/extras/frmMsgBox.cpp
  src/extras/frmPrintTermine.h src/extras/frmPrintTermine.cpp
  src/extras/frmBackup.cpp
  src/extras/frmCalendar.h src/extras/frmCalendar.cpp
  src/extras/frmCalc.cpp)

if(BRIVEX_BENCH)
  brivex_bench(bench_appointments bench/bench_appointments.cpp)
endif()
