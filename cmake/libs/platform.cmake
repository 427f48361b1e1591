# brivex_platform: everything under src/platform/, the stand-ins for what the
# program took from the system; the core below, no window above
# (scripts/check-layers.sh keeps both walls).
add_library(brivex_platform STATIC
  # Message boxes and file dialogs, the desktop's stand-ins and opening a file
  # or a link with the desktop, the modal run of a window.
  src/platform/DialogsWidgets.h src/platform/DialogsWidgets.cpp
  src/platform/DesktopUi.h src/platform/DesktopUi.cpp
  src/platform/DesktopOpen.h src/platform/DesktopOpen.cpp
  src/platform/ModalRun.h src/platform/ModalRun.cpp
  # The rich-text box and its document bridge, the paint and layout holds, the
  # page printer of rich text and the printer service.
  src/platform/RichBox.h src/platform/RichBox.cpp
  src/platform/RtfDocument.h src/platform/RtfDocument.cpp
  src/platform/LayoutHold.h src/platform/LayoutHold.cpp
  src/platform/PaintHold.h src/platform/PaintHold.cpp
  src/platform/PlainFormat.h
  src/platform/PrintRichText.h src/platform/PrintRichText.cpp
  src/platform/Printer.h src/platform/Printer.cpp
  # The start: early start, warm-up, first paint and marks (header-only).
  src/platform/StartupWarmUp.h src/platform/StartupWarmUp.cpp
  src/platform/EarlyStart.h src/platform/EarlyStart.cpp
  src/platform/FirstPaint.h src/platform/StartupMarks.h
  # The wave sound (its Qt Multimedia side is brivex_sound below), spelling.
  src/platform/Sound.h src/platform/Sound.cpp src/platform/SoundBackend.h
  src/platform/HunspellEngine.h src/platform/HunspellEngine.cpp
  # Helpers that work on widgets: the Esc latch, control names, the scroll
  # hook, the classic font, the icon cache, the program's style, a dialog that
  # ignores Esc, a plain label, the digit and Windows-1252 validators; Units.h
  # (header-only) places widgets and reads the palette.
  src/platform/EscLatch.h src/platform/EscLatch.cpp
  src/platform/ControlNames.h src/platform/ControlNames.cpp
  src/platform/HelpersWidgets.h src/platform/HelpersWidgets.cpp
  src/platform/ScrollHook.h src/platform/ScrollHook.cpp
  src/platform/ClassicFont.h src/platform/ClassicFont.cpp
  src/platform/IconCache.h src/platform/IconCache.cpp
  src/platform/ProgramStyle.h src/platform/ProgramStyle.cpp
  src/platform/EscIgnoringDialog.h src/platform/EscIgnoringDialog.cpp
  src/platform/PlainLabel.h src/platform/PlainLabel.cpp
  src/platform/DigitsValidator.h src/platform/DigitsValidator.cpp
  src/platform/AnsiTextValidator.h src/platform/AnsiTextValidator.cpp
  src/platform/Units.h)
# Qt Multimedia is not linked: the sound loads it on first use (brivex_sound).
target_link_libraries(brivex_platform PUBLIC brivex_core Qt6::Gui Qt6::Widgets Qt6::PrintSupport
  PkgConfig::HUNSPELL PkgConfig::FONTCONFIG)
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
