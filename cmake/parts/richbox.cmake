# The rich-text box and its RTF reader and writer.
target_sources(brivex_platform PRIVATE
  src/platform/RichBox.h src/platform/RichBox.cpp
  src/platform/Rtf.h src/platform/RtfCodepage.h
  src/platform/RtfReader.cpp src/platform/RtfWriter.cpp)

if(BRIVEX_TESTS)
  brivex_test(test_richbox tests/platform/richbox_test.cpp)
endif()
