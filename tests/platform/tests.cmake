# Tests of src/platform.
brivex_core_test(test_ini_engine tests/platform/ini_engine_test.cpp)
brivex_test(test_units tests/platform/units_test.cpp)
brivex_core_test(test_safe_write tests/platform/safe_write_test.cpp)
brivex_test(test_richbox tests/platform/richbox_test.cpp)
brivex_test(test_richbox_rtf tests/platform/richbox_rtf_test.cpp)
target_compile_definitions(test_richbox_rtf PRIVATE RTF_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/rtf"
  RTF_CORPUS="${PROJECT_SOURCE_DIR}/fuzz/corpus/rtf_reader"
  RTF_OTHER_PROGRAMS="${PROJECT_SOURCE_DIR}/tests/fixtures/rtf-corpus")
brivex_core_test(test_cp1252 tests/platform/cp1252_test.cpp)
brivex_core_test(test_color_value tests/platform/color_value_test.cpp)
brivex_core_test(test_rtf_reader tests/platform/rtf_reader_test.cpp)
target_compile_definitions(test_rtf_reader PRIVATE RTF_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/rtf")
brivex_test(test_printer tests/platform/printer_test.cpp
  tests/support/PdfTools.cpp tests/support/CupsQueue.cpp)
brivex_test(test_sound tests/platform/sound_test.cpp)

# The RTF reader's fuzz corpus and the RTF fixtures replayed through the fuzz
# target's entry point.
add_executable(rtf_corpus_replay fuzz/rtf_replay_main.cpp fuzz/rtf_reader_target.cpp)
target_link_libraries(rtf_corpus_replay PRIVATE brivex_core)
add_test(NAME rtf_corpus_replay COMMAND rtf_corpus_replay
  ${PROJECT_SOURCE_DIR}/fuzz/corpus/rtf_reader ${PROJECT_SOURCE_DIR}/tests/fixtures/rtf)
# The same for the INI engine's and the data files' fuzz targets.
foreach(target ini_engine data_files)
  add_executable(${target}_corpus_replay fuzz/rtf_replay_main.cpp fuzz/${target}_target.cpp)
  target_link_libraries(${target}_corpus_replay PRIVATE brivex_core)
  add_test(NAME ${target}_corpus_replay COMMAND ${target}_corpus_replay
    ${PROJECT_SOURCE_DIR}/fuzz/corpus/${target})
endforeach()
brivex_test(test_early_start tests/platform/early_start_test.cpp)
brivex_core_test(test_program_folder tests/platform/program_folder_test.cpp)
