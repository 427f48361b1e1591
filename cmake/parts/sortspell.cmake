# The line sort, the blank-line removal and the spell check of the editor.
target_sources(brivex_platform PRIVATE src/platform/HunspellEngine.cpp)
target_sources(brivex_core PRIVATE src/editor/LineSorter.cpp src/editor/SpellSession.cpp)
target_sources(brivex_ui PRIVATE
  src/editor/frmSort.cpp
  src/editor/frmSpell.cpp
  src/editor/frmMain_sort.cpp
  src/editor/frmMain_spell.cpp
)
if(BRIVEX_TESTS)
  brivex_test(test_sortspell tests/editor/line_sorter_test.cpp tests/editor/sort_window_test.cpp
    tests/editor/spell_test.cpp)
endif()
if(BRIVEX_BENCH)
  brivex_bench(bench_sortspell bench/bench_sortspell.cpp)
endif()
