# The fuzz targets (-DBRIVEX_FUZZ=ON, clang): libFuzzer binaries with
# AddressSanitizer and UndefinedBehaviorSanitizer, run by fuzz/run.sh; the
# ordinary build replays the corpus seeds (tests/platform).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "BRIVEX_FUZZ=ON needs clang (CXX=clang++)")
endif()
# The RTF reader alone.
add_executable(fuzz_rtf_reader fuzz/rtf_reader_target.cpp
  src/core/formats/RtfReader.cpp src/core/formats/RtfWriter.cpp)
target_include_directories(fuzz_rtf_reader PRIVATE src)
target_compile_options(fuzz_rtf_reader PRIVATE -fsanitize=fuzzer,address,undefined
  -fno-sanitize-recover=undefined)
target_link_options(fuzz_rtf_reader PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_rtf_reader PRIVATE Qt6::Core)
# The INI engine and the data files as the program reads them from the
# disk: the core itself is built with the sanitizers and libFuzzer's
# coverage for them.
target_compile_options(brivex_core PRIVATE -fsanitize=fuzzer-no-link,address,undefined
  -fno-sanitize-recover=undefined)
foreach(target ini_engine data_files)
  add_executable(fuzz_${target} fuzz/${target}_target.cpp)
  target_compile_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-sanitize-recover=undefined)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_${target} PRIVATE brivex_core)
endforeach()
if(BRIVEX_TESTS)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz_rtf_work)
  add_test(NAME fuzz_rtf_reader_short COMMAND fuzz_rtf_reader -max_total_time=20
    -max_len=65536 ${PROJECT_BINARY_DIR}/fuzz_rtf_work ${PROJECT_SOURCE_DIR}/fuzz/corpus/rtf_reader)
  set_tests_properties(fuzz_rtf_reader_short PROPERTIES TIMEOUT 120)
endif()
