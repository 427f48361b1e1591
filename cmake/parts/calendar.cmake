# sources, tests and benchmarks of this area (target_sources on brivex_platform / brivex_core / brivex_ui, brivex_test, brivex_bench)
# The year calendar.
target_sources(brivex_ui PRIVATE src/extras/frmCalendar.h src/extras/frmCalendar.cpp)
if(BRIVEX_TESTS)
  brivex_test(test_calendar tests/extras/calendar_test.cpp)
endif()
