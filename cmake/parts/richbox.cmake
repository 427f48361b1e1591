# The rich-text box and its RTF reader and writer.
# The RTF reader and writer and the text codec are widget-free.
target_sources(brivex_core PRIVATE
  src/platform/TextCodec.h src/platform/TextCodec.cpp
  src/platform/Rtf.h src/platform/RtfCodepage.h
  src/platform/RtfReader.cpp src/platform/RtfWriter.cpp)
target_sources(brivex_platform PRIVATE
  src/platform/RichBox.h src/platform/RichBox.cpp
  src/platform/RtfDocument.h src/platform/RtfDocument.cpp)

if(BRIVEX_TESTS)
  brivex_test(test_richbox tests/platform/richbox_test.cpp)
  brivex_test(test_richbox_rtf tests/platform/richbox_rtf_test.cpp)
  target_compile_definitions(test_richbox_rtf PRIVATE RTF_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures/rtf"
    RTF_CORPUS="${CMAKE_SOURCE_DIR}/fuzz/corpus/rtf_reader")
  brivex_core_test(test_rtf tests/platform/rtf_reader_test.cpp)
  target_compile_definitions(test_rtf PRIVATE RTF_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures/rtf")
endif()

# The RTF reader's fuzz target. The normal build replays its corpus seeds as a
# test; -DBRIVEX_FUZZ=ON (clang) builds the libFuzzer binary with AddressSanitizer
# and UndefinedBehaviorSanitizer and a short fuzz run as a test.
if(BRIVEX_TESTS)
  add_executable(rtf_corpus_replay fuzz/rtf_replay_main.cpp fuzz/rtf_reader_target.cpp)
  target_link_libraries(rtf_corpus_replay PRIVATE brivex_core)
  add_test(NAME rtf_corpus_replay COMMAND rtf_corpus_replay
    ${CMAKE_SOURCE_DIR}/fuzz/corpus/rtf_reader ${CMAKE_SOURCE_DIR}/tests/fixtures/rtf)
endif()
if(BRIVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRIVEX_FUZZ=ON needs clang (CXX=clang++)")
  endif()
  add_executable(fuzz_rtf_reader fuzz/rtf_reader_target.cpp
    src/platform/RtfReader.cpp src/platform/RtfWriter.cpp)
  target_include_directories(fuzz_rtf_reader PRIVATE src)
  target_compile_options(fuzz_rtf_reader PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=undefined)
  target_link_options(fuzz_rtf_reader PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_rtf_reader PRIVATE Qt6::Core)
  if(BRIVEX_TESTS)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz_rtf_work)
    add_test(NAME fuzz_rtf_reader_short COMMAND fuzz_rtf_reader -max_total_time=20
      -max_len=65536 ${CMAKE_CURRENT_BINARY_DIR}/fuzz_rtf_work ${CMAKE_SOURCE_DIR}/fuzz/corpus/rtf_reader)
    set_tests_properties(fuzz_rtf_reader_short PROPERTIES TIMEOUT 120)
  endif()
endif()

if(BRIVEX_BENCH)
  brivex_bench(bench_rtf bench/bench_rtf.cpp)
  brivex_bench(bench_richbox bench/bench_richbox.cpp)
endif()
