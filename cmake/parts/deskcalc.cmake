# sources, tests and benchmarks of this area (target_sources on brivex_platform / brivex_core / brivex_ui, brivex_test, brivex_bench)
# The pocket calculator: its widget-free machine and its window.
target_sources(brivex_core PRIVATE src/extras/CalcEngine.cpp)
if(BRIVEX_TESTS)
  brivex_test(test_calc_engine tests/extras/calc_engine_test.cpp)
endif()
