# src/platform: the stand-ins for what the program took from the system.
# Widget-free: the INI engine, the per-user store, the text codec, the text
# counts, the RTF reader and writer (DateFormat.h is header-only; the error
# type, clock, dialog seams, program folder and safe write are listed with
# brivex_core itself). Units.h, header-only too, places widgets and reads the
# palette: it belongs to the platform's user interface, not to the core.
target_sources(brivex_core PRIVATE
  src/core/platform/IniFile.cpp src/core/platform/UserStore.cpp
  src/core/platform/RegularFile.h src/core/platform/RegularFile.cpp
  src/core/platform/InstanceLock.h src/core/platform/InstanceLock.cpp
  src/core/platform/TextCodec.h src/core/platform/TextCodec.cpp
  src/core/platform/TextCounts.h src/core/platform/TextCounts.cpp
  src/core/platform/FileNames.h
  src/core/platform/Rtf.h src/core/platform/Cp1252.h
  src/core/platform/RtfReader.cpp src/core/platform/RtfWriter.cpp)
# What shows, prints or plays something: the Esc latch, the rich-text box and
# its document bridge, the printer service, the wave sound, the spelling engine.
target_sources(brivex_platform PRIVATE
  src/platform/EscLatch.cpp
  src/platform/RichBox.h src/platform/RichBox.cpp
  src/platform/LayoutHold.h src/platform/LayoutHold.cpp
  src/platform/RtfDocument.h src/platform/RtfDocument.cpp
  src/platform/Printer.h src/platform/Printer.cpp
  src/platform/StartupWarmUp.h src/platform/StartupWarmUp.cpp
  src/platform/EarlyStart.h src/platform/EarlyStart.cpp
  src/platform/Sound.h src/platform/Sound.cpp src/platform/SoundBackend.h
  src/platform/HunspellEngine.cpp
  src/platform/ControlNames.h src/platform/ControlNames.cpp)
# The Qt Multimedia side of the sound: a library of its own, loaded on the
# first sound, so the program starts without Qt Multimedia.
add_library(brivex_sound MODULE src/platform/SoundBackend.h src/platform/SoundBackend.cpp)
target_include_directories(brivex_sound PRIVATE src)
target_link_libraries(brivex_sound PRIVATE Qt6::Core Qt6::Multimedia)
set_target_properties(brivex_sound PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  CXX_VISIBILITY_PRESET hidden)
add_dependencies(brivex_platform brivex_sound)
# The start-up opens the session bus early where Qt has D-Bus (Linux).
find_package(Qt6 QUIET COMPONENTS DBus)
if(TARGET Qt6::DBus)
  target_link_libraries(brivex_platform PRIVATE Qt6::DBus)
  target_compile_definitions(brivex_platform PRIVATE BRIVEX_HAVE_QTDBUS)
endif()

# The RTF reader's fuzz target. -DBRIVEX_FUZZ=ON (clang) builds the libFuzzer
# binary with AddressSanitizer and UndefinedBehaviorSanitizer and a short fuzz
# run as a test; the normal build replays the corpus seeds (tests/platform).
if(BRIVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRIVEX_FUZZ=ON needs clang (CXX=clang++)")
  endif()
  add_executable(fuzz_rtf_reader fuzz/rtf_reader_target.cpp
    src/core/platform/RtfReader.cpp src/core/platform/RtfWriter.cpp)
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
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz_rtf_work)
    add_test(NAME fuzz_rtf_reader_short COMMAND fuzz_rtf_reader -max_total_time=20
      -max_len=65536 ${CMAKE_CURRENT_BINARY_DIR}/fuzz_rtf_work ${PROJECT_SOURCE_DIR}/fuzz/corpus/rtf_reader)
    set_tests_properties(fuzz_rtf_reader_short PROPERTIES TIMEOUT 120)
  endif()
endif()

if(BRIVEX_BENCH)
  # The reader as a whole process (Qt Core only) and its 1 MB input.
  add_executable(rtf2text bench/rtf2text.cpp)
  target_link_libraries(rtf2text PRIVATE brivex_core)
  add_executable(rtf_sample bench/rtf_sample.cpp)
  target_link_libraries(rtf_sample PRIVATE brivex_core)
  brivex_bench(bench_rtf bench/bench_rtf.cpp)
  target_compile_definitions(bench_rtf PRIVATE RTF2TEXT_EXE="$<TARGET_FILE:rtf2text>"
    OPEN_DOCUMENT_EXE="$<TARGET_FILE:open_document>")
  add_dependencies(bench_rtf rtf2text open_document)
  brivex_bench(bench_richbox bench/bench_richbox.cpp)
endif()
