# sources, tests and benchmarks of this area (target_sources on brivex_platform / brivex_core / brivex_ui, brivex_test, brivex_bench)

# Platform stand-ins: INI engine, per-user store, Esc latch (Units.h and
# DateFormat.h are header-only).
target_sources(brivex_core PRIVATE src/platform/IniFile.cpp src/platform/UserStore.cpp)
target_sources(brivex_platform PRIVATE src/platform/EscLatch.cpp)

# Settings-file layer, error log with system report, shared helpers.
target_sources(brivex_core PRIVATE src/foundation/ErrorLog.cpp src/foundation/modGlobal.cpp
  src/foundation/SystemReport.cpp src/foundation/Helpers.cpp)

# Helpers that work on widgets.
target_sources(brivex_platform PRIVATE src/foundation/HelpersWidgets.cpp src/foundation/ScrollHook.cpp)

if(BRIVEX_TESTS)
  brivex_test(test_ini_engine tests/platform/ini_engine_test.cpp)
  brivex_core_test(test_modglobal tests/foundation/modGlobal_test.cpp)
  brivex_test(test_errorlog tests/foundation/errorlog_test.cpp)
  brivex_test(test_helpers tests/foundation/helpers_test.cpp)
endif()
