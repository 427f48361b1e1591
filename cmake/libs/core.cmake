# brivex_core: everything under src/core/, the widget-free parts; Qt Core only.
# scripts/check-layers.sh keeps it so (no Qt Gui, Widgets or Print Support, no
# header of the platform or the windows).
add_library(brivex_core STATIC
  # core/platform: the error type, the clock, the dialog seams, the program
  # folder, the per-user store, regular files and the instance lock, the safe
  # write, the text codec and counts, key codes, file names (DateFormat.h,
  # ColorValue.h and SpellEngine.h are header-only).
  src/core/platform/AppError.cpp src/core/platform/Clock.cpp src/core/platform/Dialogs.cpp
  src/core/platform/ProgramFolder.cpp src/core/platform/KeyCodes.cpp src/core/platform/SafeWrite.cpp
  src/core/platform/UserStore.cpp
  src/core/platform/RegularFile.h src/core/platform/RegularFile.cpp
  src/core/platform/InstanceLock.h src/core/platform/InstanceLock.cpp
  src/core/platform/TextCodec.h src/core/platform/TextCodec.cpp
  src/core/platform/TextCounts.h src/core/platform/TextCounts.cpp
  src/core/platform/FileNames.h src/core/platform/Cp1252.h
  # core/formats: the file formats, the INI engine and the RTF reader and writer.
  src/core/formats/IniFile.h src/core/formats/IniFile.cpp
  src/core/formats/Rtf.h src/core/formats/RtfReader.cpp src/core/formats/RtfWriter.cpp
  # core/foundation: settings, money, error handling and the error log with its
  # system report, program state, shared helpers.
  src/core/foundation/Currency.cpp src/core/foundation/ErrorHandling.cpp
  src/core/foundation/ErrorLog.cpp src/core/foundation/modGlobal.cpp
  src/core/foundation/SystemReport.cpp src/core/foundation/Helpers.cpp
  src/core/foundation/Settings.h src/core/foundation/Settings.cpp
  # core/mainwindow: the price calculation and the reading of typed numbers.
  src/core/mainwindow/Calc.cpp src/core/mainwindow/NumberInput.cpp
  # core/pricelists: price lists, roll goods, the rows of the editors.
  src/core/pricelists/PriceList.cpp
  src/core/pricelists/RollGoods.cpp
  src/core/pricelists/PriceListText.cpp
  src/core/pricelists/PriceListRows.cpp
  src/core/pricelists/AdjustmentRows.cpp
  # core/editor: the undo store, the document files, the line sort, the spell
  # session, the container's records, rules and news, the offer printout, the
  # text mirror.
  src/core/editor/UndoStore.cpp
  src/core/editor/DocumentFile.h src/core/editor/DocumentFile.cpp
  src/core/editor/LineSorter.cpp src/core/editor/SpellSession.cpp
  src/core/editor/LetteringRecord.h src/core/editor/LetteringRecord.cpp
  src/core/editor/ContainerRules.h src/core/editor/ContainerRules.cpp
  src/core/editor/ContainerNews.h src/core/editor/ContainerNews.cpp
  src/core/editor/OfferPrintout.cpp
  src/core/editor/TextMirror.h src/core/editor/TextMirror.cpp
  # core/extras: the appointments, the backup, the calculator's engine.
  src/core/extras/Appointments.h src/core/extras/Appointments.cpp
  src/core/extras/Backup.cpp
  src/core/extras/CalcEngine.cpp)
target_include_directories(brivex_core PUBLIC src)
target_link_libraries(brivex_core PUBLIC Qt6::Core)
