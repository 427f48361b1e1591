# The text container: calculation records, the container's rules, the main
# window's container commands (frmContainer itself is built with the start-up).
target_sources(brivex_core PRIVATE
  src/editor/LetteringRecord.h src/editor/LetteringRecord.cpp
  src/editor/ContainerRules.h src/editor/ContainerRules.cpp
  src/editor/ContainerNews.h src/editor/ContainerNews.cpp)
target_sources(brivex_ui PRIVATE src/editor/frmMain_container.cpp)
if(BRIVEX_TESTS)
  brivex_core_test(test_container_records tests/editor/container_records_test.cpp)
  brivex_test(test_container_window tests/editor/container_window_test.cpp
    tests/editor/container_commands_test.cpp tests/printing/PdfTools.cpp tests/printing/CupsQueue.cpp)
endif()
