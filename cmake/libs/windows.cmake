# brivex_ui: the windows, one class per window, and what they share; everything
# under src/ that is neither src/core/ nor src/platform/.
add_library(brivex_ui STATIC
  # foundation: the shared controls (progress bar, auto-complete combo, picture
  # and shape boxes, status bar), the wait window, font enumeration, the about box.
  src/foundation/CommonControls.h src/foundation/CommonControls.cpp
  src/foundation/ctlAutoCompleteCombo.h src/foundation/ctlAutoCompleteCombo.cpp
  src/foundation/frmAbout.h src/foundation/frmAbout.cpp
  src/foundation/frmWait.h src/foundation/frmWait.cpp
  src/foundation/modFont.h src/foundation/modFont.cpp
  src/foundation/XP_ProgressBar.h src/foundation/XP_ProgressBar.cpp
  src/foundation/XP_ProgressBarDraw.h src/foundation/XP_ProgressBarDraw.cpp
  # mainwindow: frmMain in parts (layout, the launchers of the other windows, the
  # calculation, start-up and shut-down, the document, container, sort and spell
  # commands), its calculation side with the number fields and the letter-height
  # list, the pick list of a fixed table, the splash window, the system
  # information and the agreement viewer.
  src/mainwindow/CalcSide.h src/mainwindow/CalcSide.cpp
  src/mainwindow/frmAuswahlAR.h src/mainwindow/frmAuswahlAR.cpp
  src/mainwindow/frmLizenz.h src/mainwindow/frmLizenz.cpp
  src/mainwindow/frmLoading.h src/mainwindow/frmLoading.cpp
  src/mainwindow/frmMain.h src/mainwindow/frmMain.cpp
  src/mainwindow/frmMain_calc.cpp
  src/mainwindow/frmMain_container.cpp
  src/mainwindow/frmMain_document.cpp
  src/mainwindow/frmMain_launch.cpp
  src/mainwindow/frmMain_layout.cpp
  src/mainwindow/frmMain_lifecycle.cpp
  src/mainwindow/frmMain_sort.cpp
  src/mainwindow/frmMain_spell.cpp
  src/mainwindow/frmSysInfo.h src/mainwindow/frmSysInfo.cpp
  src/mainwindow/LetterHeightList.h src/mainwindow/LetterHeightList.cpp
  src/mainwindow/MainOfferSource.h
  src/mainwindow/NumberEdit.h src/mainwindow/NumberEdit.cpp
  src/mainwindow/NumberFieldValidator.h src/mainwindow/NumberFieldValidator.cpp
  resources/printing.qrc
  # pricelists: the editors of the price lists, roll goods and fixed tables, the settings.
  src/pricelists/AdjustmentTableEditor.h src/pricelists/AdjustmentTableEditor.cpp
  src/pricelists/frmData.h src/pricelists/frmData.cpp
  src/pricelists/frmOptions.h src/pricelists/frmOptions.cpp
  src/pricelists/frmVoll.h src/pricelists/frmVoll.cpp
  src/pricelists/PriceListEditor.h src/pricelists/PriceListEditor.cpp
  # editor: the editor's side of the main window, the font dialog, pictures, sort,
  # spelling, the text container, the offer printout.
  src/editor/EditorSide.h src/editor/EditorSide.cpp
  src/editor/EditorSideUndo.cpp
  src/editor/frmContainer.h src/editor/frmContainer.cpp
  src/editor/frmFontDialog.h src/editor/frmFontDialog.cpp
  src/editor/frmPics.h src/editor/frmPics.cpp
  src/editor/frmPrint.h src/editor/frmPrint.cpp
  src/editor/frmSort.h src/editor/frmSort.cpp
  src/editor/frmSpell.h src/editor/frmSpell.cpp
  src/editor/OfferSource.h
  # extras: the appointment planner with its reminder box and printout, the
  # backup, the year calendar, the pocket calculator.
  src/extras/frmBackup.h src/extras/frmBackup.cpp
  src/extras/frmCalc.h src/extras/frmCalc.cpp
  src/extras/frmCalendar.h src/extras/frmCalendar.cpp
  src/extras/frmMsgBox.h src/extras/frmMsgBox.cpp
  src/extras/frmPrintTermine.h src/extras/frmPrintTermine.cpp
  src/extras/frmTermine.h src/extras/frmTermine.cpp
)
target_link_libraries(brivex_ui PUBLIC brivex_platform)
