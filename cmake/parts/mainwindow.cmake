# sources, tests and benchmarks of this area (target_sources on brivex_platform / brivex_core / brivex_ui, brivex_test, brivex_bench)
target_sources(brivex_ui PRIVATE
  src/mainwindow/frmMain.cpp
  src/mainwindow/frmMain_layout.cpp
  src/mainwindow/frmMain_launch.cpp
  src/mainwindow/frmMain_widgets.cpp
  src/mainwindow/frmSysInfo.cpp
  src/mainwindow/frmMain_calc.cpp
  src/mainwindow/CalcSide.cpp
  src/mainwindow/frmMain_lifecycle.cpp)
if(BRIVEX_TESTS)
  brivex_test(test_mainwindow_layout tests/mainwindow/layout_test.cpp
    tests/mainwindow/layout_launch_test.cpp)
endif()
