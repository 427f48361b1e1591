#pragma once
// The main window: the program's start-up window, host of its sides.
//
// Every control is a private member named as the program names it, with the
// same objectName (umlauts included), all created by buildLayout()
// (frmMain_layout.cpp) at their design places. Geometry is kept in pixels,
// 15 twips per pixel. Control handlers live in several files, one per area:
//   frmMain.cpp            events, key preview, ResizeAll, minimum size
//   frmMain_layout.cpp     controls, menus, design texts and states
//   frmMain_launch.cpp     launchers of the other windows, help, exit
//   frmMain_calc.cpp       price calculation and its inputs
//   frmMain_lifecycle.cpp  start-up and shut-down
//   frmMain_document.cpp   document commands (with the document side)
//   frmMain_container.cpp  container commands
//   frmMain_sort.cpp, frmMain_spell.cpp  line sort, spell check
// The editor's events, its formatting toolbar and undo are the editor side's
// (editor/EditorSide.cpp, editor/EditorSideUndo.cpp).
// Each area declares its own members in its section below and connects its
// signals in its own wire...() function, which the constructor calls after
// buildLayout().
//
// Public is only what the program's start and the other windows use: the
// start itself and the figures and the document that the print dialog reads.
// Controls, flags and handlers are private; the tests reach the controls and
// menu items by their objectNames, and the flags and handlers through
// MainWindowProbe (tests/support/MainWindowProbe.h).
#include "core/foundation/AppState.h"
#include "mainwindow/LetterHeightList.h"
#include "mainwindow/NumberEdit.h"
#include "platform/RichBox.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class QKeyEvent;

namespace brivex {

class ctlAutoCompleteCombo;
class StatusBar;
class ImageBox;
class ShapeBox;
class CommonDialog;
struct CalcResult;

class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    // When the window's controls are made. Now: by the constructor. InTheWait:
    // the program's own start, which then makes them (and sets their first
    // states) in the wait for stage two, while only the splash is on screen;
    // the constructor makes the window alone. Before StartUp, such a window
    // has no controls yet.
    enum class Build { Now, InTheWait };
    explicit frmMain(QWidget *parent = nullptr, Build build = Build::Now);
    ~frmMain() override;

    // Design client area (below the menu bar, status bar included), twips.
    static constexpr int DesignScaleWidth = 11535;
    static constexpr int DesignScaleHeight = 7560;
    // Smallest outer size, twips.
    static constexpr int MinOuterWidth = 11655;
    static constexpr int MinOuterHeight = 8370;

    // The initialisation and stage one (the Load event). False when the
    // program ended during it (screen too narrow, a prompt answered No, a
    // failed start): the caller then ends without an event loop.
    bool StartUp();
    // True once the start has done all of its steps (the last of them come
    // after the main window's first frame), or has ended the program.
    bool startFinished() const { return m_startFinished || ProgramEnded; }

    // What the print dialog reads of the window.
    // What the result labels show: the last run's result (before the first
    // run, their design captions). Other windows read the price from here.
    const CalcResult &lastCalc() const;
    // The piece count as typed in txtStück.
    QString piecesText() const;
    // The editor (read only) and the text of status-bar panel 1 (the
    // document's name, "" when unnamed).
    const RichBox &editor() const { return *rtfText; }
    QString documentPanelText() const;
    // True while both the look button and the clear command are enabled:
    // the sign that records were sent to the container.
    bool containerHoldsRecords() const;

    // The owners of the program's state, made with the window. The start
    // (Form_Load) loads the settings, the settings dialog edits them, the
    // exit (Form_Unload) and a backup save them; the windows opened from
    // here are handed what they read.
    ProgramSettings &settings() { return m_settings; }
    const ProgramSettings &settings() const { return m_settings; }
    DocumentState &document() { return m_document; }
    const DocumentState &document() const { return m_document; }
    EditorState &editorState() { return m_editorState; }
    // The last calculation, kept by the calculation side (none before the
    // controls are made).
    LastCalculation &lastCalculation();

  private:
    friend struct MainWindowProbe; // the tests' way in

    ProgramSettings m_settings;
    DocumentState m_document;
    EditorState m_editorState;

    // ------------------------------------------------------------------
    // Controls. Top row (directly on the window):
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdOpen = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdCut = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdPaste = nullptr;
    QPushButton *cmdUndo = nullptr;
    QPushButton *cmdFontMenu = nullptr;
    ImageBox *cmdbold = nullptr; // image toggles (Tag "Oben"/"Unten")
    ImageBox *cmdKursiv = nullptr;
    ImageBox *cmdUnterstrichen = nullptr;
    QPushButton *cmdLeft = nullptr;
    QPushButton *cmdCenter = nullptr;
    QPushButton *cmdRight = nullptr;
    QPushButton *cmdSpellcheck = nullptr;
    ctlAutoCompleteCombo *cboFontSelect = nullptr;
    QComboBox *cboFontSize = nullptr;
    QPushButton *cmdKalender = nullptr;
    QPushButton *cmdCalculator = nullptr;
    QPushButton *cmdOptions = nullptr;
    QPushButton *cmdAbout = nullptr;
    QPushButton *cmdExit = nullptr;

    // Work area: the borderless picture box holding the rest.
    QWidget *Picture1 = nullptr;

    QGroupBox *fraBuchstaben = nullptr;
    LetterHeightList *cboBuchstabenhöhe = nullptr; // letter heights (list box)
    RichBox *rtfText = nullptr;                    // the editor
    QPushButton *cmdCopyAllToClipboard = nullptr;
    QLabel *lblFontAtt = nullptr;
    QPushButton *cmdNotiz = nullptr;
    QPushButton *cmdContainerLook = nullptr;

    QGroupBox *fraCalc = nullptr;
    QListWidget *cboCalc = nullptr; // rows with check boxes
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdSub = nullptr;
    QPushButton *cmdClear = nullptr;
    QLabel *lblRCalc = nullptr;
    QPushButton *cmdDestroy = nullptr;
    QPushButton *cmdLöschen = nullptr;
    NumberEdit *txtAddPerHand = nullptr;
    QPushButton *cmdAddPerHand = nullptr;

    QGroupBox *fraAufpreiseProzent = nullptr;
    QLabel *lblProzent = nullptr;
    NumberEdit *txtProzent = nullptr;
    QLabel *lblProz1 = nullptr;
    QLabel *lblRabatt = nullptr;
    NumberEdit *txtRabatt = nullptr;
    QLabel *lblProz2 = nullptr;

    QGroupBox *fraAufpreiseDM = nullptr;
    QLabel *lblAufpreisDM = nullptr;
    NumberEdit *txtProzentDM = nullptr;
    QLabel *lblDM = nullptr;
    QLabel *lblRabattDM = nullptr;
    NumberEdit *txtRabattDM = nullptr;
    QLabel *lblDM2 = nullptr;

    QGroupBox *fraExtra = nullptr;
    QLabel *lblStück = nullptr;
    QPushButton *cmdAufpreisListe = nullptr;
    QLabel *lblcboChange1 = nullptr;
    QPushButton *cmdRabatteListe = nullptr;
    QLabel *lblcboChange2 = nullptr;
    NumberEdit *txtStück = nullptr;   // on Picture1, over fraExtra
    QComboBox *cboAufpreis = nullptr; // drop-down lists, no typing
    QComboBox *cboRabatt = nullptr;

    QGroupBox *fraInfo = nullptr;
    QLabel *lblTL = nullptr, *lblTextlenBox = nullptr;
    QLabel *lblTH = nullptr, *lbltexthöhe = nullptr;
    QLabel *lblEinzelp = nullptr, *lblEinzelpreisZeichen = nullptr;
    QLabel *Label1 = nullptr, *lblEinzelBrutto = nullptr;
    QLabel *lblNettop = nullptr, *lblPreisNetto = nullptr;
    QLabel *lblNettoptxt = nullptr, *lblStückp = nullptr;
    QLabel *lblAufRab = nullptr, *lblAufpreisSolo = nullptr;
    QLabel *lblNettogesP = nullptr, *lblPNettoAuf = nullptr;
    QLabel *lblMwstAnt = nullptr, *lblMwstAnteil = nullptr;
    QLabel *lblMwstDM = nullptr, *lblMwstSatz = nullptr;
    QLabel *lblNPEuro = nullptr, *lblEURO = nullptr;
    QLabel *lblNPEBrutto = nullptr, *lblEURObrutto = nullptr;

    // Totals bar.
    ShapeBox *Shape1 = nullptr;
    QLabel *lblNettoDM = nullptr;
    QLabel *lblPreisNettoGesamt = nullptr;
    QLabel *lblMwstG1 = nullptr;
    QLabel *lblMwstG = nullptr;
    QLabel *lblBruttoDM = nullptr;
    QLabel *lblBruttoGesamt = nullptr;
    ImageBox *Image1 = nullptr; // "Timer aktiv"

    // Hidden and non-visual controls.
    QListWidget *List1 = nullptr; // price cells of the heights
    RichBox *rtfText2 = nullptr;
    RichBox *rtfText3 = nullptr;
    RichBox *rtfText4 = nullptr; // parked container text at exit
    QTimer *tmrCalc = nullptr;   // 1000 ms, formatting toggles
    QTimer *tmrLoad = nullptr;   // 100 ms, off at design
    QWidget *picContainer = nullptr;
    CommonDialog *CommonDialog1 = nullptr;
    StatusBar *StatusBar1 = nullptr; // panels 1 "Dateiname", 2 "FEST", 3 "NUM"

    // ------------------------------------------------------------------
    // Menus. Top-level menus are QMenus; items and separators QActions.
    QMenu *mnuDatei = nullptr;
    QAction *mnuNeu = nullptr, *mnuOpen = nullptr, *mnuSave = nullptr, *mnuSpace11111 = nullptr,
            *mnuPrint = nullptr, *mnuPrinterConfig = nullptr, *mnuSpace1 = nullptr,
            *mnuBackup = nullptr, *mnuSpace111 = nullptr, *mnuEnd = nullptr, *mnuLastFile = nullptr;
    QMenu *mnuBearbeiten = nullptr;
    QAction *mnuUndo = nullptr, *mnuRedo = nullptr, *mnuSpace3 = nullptr, *mnuCut = nullptr,
            *mnuCopy = nullptr, *mnuPaste = nullptr, *mnuDelete = nullptr, *mnuMarkAll = nullptr,
            *mnuSPace10 = nullptr, *mnuNotiz = nullptr, *mnuContainerLook = nullptr,
            *mnuContainerClear = nullptr, *mnuSpace11 = nullptr, *mnuSort = nullptr,
            *mnuSpace5 = nullptr, *mnuFind = nullptr, *mnuFindAgain = nullptr, *mnuSpace6 = nullptr,
            *mnuSpelling = nullptr, *mnuFontmenu = nullptr;
    QMenu *mnuExtra = nullptr;
    QAction *mnuTerminPlaner = nullptr, *mnuCalendar = nullptr, *mnuCalculator = nullptr,
            *mnuVollCalc = nullptr;
    QMenu *mnuOptions = nullptr;
    QAction *mnuEinstellungen = nullptr, *mnuDatabase = nullptr;
    QMenu *mnuInfo = nullptr;
    QAction *mnuLizenz = nullptr, *mnuSpace8 = nullptr, *mnuSysInfo = nullptr, *mnuSpace9 = nullptr,
            *mnuTDHomePage = nullptr, *mnuSPace12 = nullptr, *mnuHelp = nullptr,
            *mnuSpace13 = nullptr, *mnuAbout = nullptr;
    // Hidden popup menus.
    QMenu *mnuEdit = nullptr; // "EditData": popup of the letter-height list
    QAction *mnuEditDatabase = nullptr;
    QMenu *mnuEditCalc = nullptr; // "EditCalc": popup of the calculator list
    QAction *mnuCalcAdd = nullptr, *mnuCalcSub = nullptr, *mnuSpace20 = nullptr,
            *mnuOldPrice = nullptr, *mnuCalcAddToPrice = nullptr, *mnuSpace21 = nullptr,
            *mnuCalcClear = nullptr;

    // ------------------------------------------------------------------
    // --- layout and resizing (frmMain.cpp)
    // Scales every control from its design place by the ratio of the new to
    // the design inner size, so one size always gives one layout. The first
    // call only records the size and the places. A minimised window (or an
    // inner size of 0) is left alone, so restoring brings every control back.
    void ResizeAll(QWidget *FormName);
    // The same with an explicit inner size in twips (tests, ResizeAll).
    void ResizeAllTo(double scaleWidth, double scaleHeight);
    // Inner size below the menu bar (status bar included), in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // The Resize event: ResizeAll, place Picture1, keep the minimum size.
    void Form_Resize();
    // The Resize event's placing of Picture1: centred in a maximised window,
    // at 0, 480 with its design height otherwise.
    void PlacePicture1();
    int LastScaleWidth = 0;
    int LastScaleHeight = 0;
    // The inner size of the first call, whose places every later call scales.
    double m_designScaleWidth = 0;
    double m_designScaleHeight = 0;

    // Key preview: the window sees every key of its controls first.
    // Form_KeyUp runs Calc() after the release of any key on the window
    // (ignoring errors) -- the calculation side need not hook this again.
    void Form_KeyUp(int keyCode, int shift);

    // --- launchers (frmMain_launch.cpp)
    // One function per window; the handlers of the buttons and menu items
    // call these.
    void LaunchAbout();
    void LaunchCalculator();
    enum class PlannerFrom { Button, Menu, Icon };
    void LaunchPlanner(PlannerFrom from);
    void LaunchCalendar();
    void LaunchBackup();
    void LaunchPrint();
    void LaunchPrinterConfig();
    void LaunchVoll();
    void LaunchLizenz();
    void LaunchHelp();
    void LaunchHomePage();
    void LaunchSysInfo();
    void LaunchData();      // frmData modally (the caller reloads the list)
    void LaunchOptions();   // frmOptions modally (the caller refills)
    void LaunchContainer(); // frmContainer modally
    void cmdExit_Click();   // parks the container text, closes the window
    void mnuEnd_Click();    // closes the window

  private:
    // --- price calculation (frmMain_calc.cpp)
    // Prices the editor text (or its selection) and writes the result labels,
    // the enabled states, the status bar and NetPrice/TextLength/AdjustmentSum.
    void Calc();
    // Test seam: how often Calc has run.
    static int &calcRuns();
    // Makes the calculation side with its controls and connects the buttons
    // and menu items of its commands (called by the constructor).
    void wireCalc();
    // Empties and refills List1 and cboBuchstabenhöhe from Brivex.pdb (no row
    // selected). A row whose price is too long for its column is left out of
    // both lists and reported with errorLabel; the other rows load. Returns
    // true when every row loaded. Never throws for such rows.
    bool LoadLetterHeights(const QString &errorLabel);
    // LoadLetterHeights, then the focus to rtfText ("MAIN-EditDatabase").
    void EditDatabase();
    // mnuDatabase / mnuEditDatabase: the price-list editor, then EditDatabase.
    void mnuDatabase_Click();
    // Refills cboAufpreis/cboRabatt from the fixed tables ("0.00 EUR" first and
    // selected) and recalculates.
    void FillFixedCombos();
    // cmdOptions / mnuEinstellungen: settings dialog, refill, focus rtfText.
    void OpenOptions(const QString &errorLabel);
    class CalcSide *m_calcSide = nullptr;

    // --- start-up and shut-down (frmMain_lifecycle.cpp)
    // Connects the life cycle's handlers (tmrLoad ...); called by the
    // constructor after buildLayout().
    void wireLifecycle();
    // closeEvent: the Unload event; set cancel to keep the window open.
    void Form_Unload(int &Cancel);
    bool Form_Load();
    // Form_Load's steps, in their order.
    bool FolderReadyForStart(const QString &folder);
    bool LoadOrWriteSettings();
    void SetFirstStates();
    // The steps of stage one that set the controls (the first states, the
    // container, the base of the rescaling). False when the start failed.
    bool SetControlsForStart();
    // For a window built in the wait: its controls made and their part of
    // stage one done, once (the wait's first step, or the tick, or whatever
    // needs a control first). False when the program ended.
    bool completeStageOne();
    // Stage two: the tick of tmrLoad.
    void tmrLoad_Timer();
    // The rest of stage two, once the main window's first frame is drawn:
    // the planner's load, the first items of the combos, the splash's end,
    // the reminder timer.
    void StageTwoAfterFirstFrame();
    void StageTwoFailed(std::exception_ptr error);
    bool m_startFinished = false;
    // True once stage two has filled the font picker and the fixed combos.
    bool StartupDone = false;
    // True once the program has been told to end.
    bool ProgramEnded = false;
    class frmLoading *Splash = nullptr;
    // Ends the program: the event loop quits (or the test hook is called).
    void EndProgram();
    using EndHook = void (*)();
    static EndHook &endProgramHook();
    // Test seam: the screen width the start-up tests (0 = the real one).
    static void setTestScreenWidth(int pixels);
    static QString SettingsFile();    // Tandrel.ini in the program folder
    static QString AdjustmentsFile(); // Brivex.ini in the program folder
    // 0 normal, 1 minimised, 2 maximised.
    int CurrentWindowState() const;
    void Form_Load_Error(int number, const QString &description);
    void UnloadOtherWindows();
    void RestoreParkedContainerText();
    bool SaveDocumentAtExit();

    // --- editor side (editor/EditorSide.h): the editor's events, the
    // formatting toolbar and undo, made by the constructor.
    class EditorSide *m_editorSide = nullptr;

    // --- document side
    // Connects the document side's handlers (called by the constructor).
    void wireDocument();
    // Documents (frmMain_document.cpp). LoadNow asks about unsaved
    // changes and opens a chosen document; SaveNow saves the editor as RTF
    // under a chosen name; NewDoc asks and empties the editor (false when
    // the user cancelled, so nothing changed).
    void LoadNow();
    void SaveNow();
    bool NewDoc();
    void cmdNew_Click();
    void cmdOpen_Click();
    void cmdSave_Click();
    void mnuSave_Click();
    void mnuLastFile_Click();
    // Font dialog (fromButton: cmdFontMenu, else mnuFontmenu), find, and
    // the clipboard and editing commands of the editor.
    void FontDialog(bool fromButton);
    void mnuFind_Click();
    void mnuFindAgain_Click();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditDelete();
    void mnuMarkAll_Click();
    void cmdCopyAllToClipboard_Click();
    class DocumentSide *m_documentSide = nullptr;

    // --- container commands (frmMain_container.cpp)
    // Connects "Text in Container", "Container einsehen" and "Container
    // löschen", and enables the last two whenever a record reaches the
    // container (called by the constructor).
    void wireContainer();
    void cmdNotiz_Click();          // record with the wait window
    void mnuNotiz_Click();          // the same without it (F5)
    void cmdContainerLook_Click();  // container shown modally (F4)
    void mnuContainerClear_Click(); // empties it after asking (Ctrl+F11)
    // Enables or disables "Container einsehen" and "Container löschen".
    void setContainerCommands(bool on);
    // The lettering record of what the result labels show now.
    QString letteringRecordNow();

    // --- line sort (frmMain_sort.cpp)
    // mnuSort (F3): splits the editor's lines, lets frmSort sort them and
    // writes them back as plain text without blank lines.
    void mnuSort_Click();
    // Rebuilds the box's text from its non-blank lines (plain text).
    void RemoveRTFblanks(RichBox *RTF);
    void wireSort();
    // Test seam: called with "count", "split", "join", "blanks" and "write"
    // as the sort reaches those steps (a test may throw there).
    static std::function<void(const char *)> &sortStepHook();

    // --- spell check (frmMain_spell.cpp)
    // cmdSpellcheck / mnuSpelling: SpellCheck, Calc, focus.
    void SpellCheckCommand();
    void SpellCheck();
    void wireSpell();

  protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

  private:
    // The controls, their wiring and the base of the rescaling; once.
    void buildWindow();
    bool m_built = false;
    // Stage one's control steps are still to do (a window built in the wait).
    bool m_controlStepsPending = false;
    // The first start centres the window once it has its size.
    bool m_centreWhenBuilt = false;
    void centreOnScreen();
    void buildLayout();   // frmMain_layout.cpp
    void buildMenus();    // frmMain_layout.cpp
    void wireLaunchers(); // frmMain_launch.cpp
    bool m_inResize = false;
    const QEvent *m_lastKeyUp = nullptr;
    QPointer<QObject> m_lastKeyUpReceiver;
};

} // namespace brivex
