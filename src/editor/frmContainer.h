#pragma once
// The text container "Text Container": a small rich-text notepad that lives
// for the whole run. Loaded hidden at start; every request to close it (OK,
// "Verlassen", the close box, Alt+F4, the program's exit) only hides it.
// Calculation records are appended to rtfTextC while it is hidden; the user
// looks at it modally, edits, opens, saves, searches and prints it. Its text
// lives in memory only, unless the user saves it.
#include <QMainWindow>

class QAction;
class QMenu;
class QPushButton;
class QTextDocument;

namespace brivex {

struct EditorState;

class RichBox;

class frmContainer : public QMainWindow {
    Q_OBJECT
  public:
    // The single instance; loads the window (hidden) when it is not loaded.
    static frmContainer *get();
    static bool isLoaded();
    // Destroys the instance (program end, tests).
    static void unload();
    // The window the container centres on when it is opened while no window
    // is active (the main window); nullptr for none.
    static void setOwnerWindow(QWidget *owner);
    // The editor state whose last search text the container's find shares
    // with the main window's; with none, the container keeps its own.
    static void setEditorState(EditorState *state);
    // No shared state any more when that is the one handed in.
    static void dropEditorState(const EditorState *state);

    // Design client area below the menu bar, twips.
    static constexpr int DesignWidth = 8535;
    static constexpr int DesignHeight = 5115;

    RichBox *rtfTextC() const { return m_rtfTextC; }
    QAction *mnuFindNext() const { return m_mnuFindNext; }

    // Appends a calculation record at the end of the text in one write (the
    // container then holds plain text) and announces it (ContainerNews). A
    // failure leaves the text as it was.
    void AppendRecord(const QString &record);
    bool hasText() const;
    // The plain text, and a new one in place of all.
    QString text() const;
    void setText(const QString &text);
    // The whole content with its formatting (RTF), and a content in place of
    // all (the main window parks it at exit and gives it back when the exit
    // is cancelled).
    QByteArray content() const;
    void setContent(const QByteArray &rtf);
    // The text box's document, for printouts that take it with its formatting.
    const QTextDocument &document() const;
    // Empties the text (the main window's "Container löschen").
    void ClearText();

    // The menu commands.
    void LoadNow();  // offer to save, then open a file into the container
    void SaveNow();  // save the text as RTF
    void PrintNow(); // the container printout ("&Drucken")
    void mnuPrinterConfig_Click();
    void mnuUndo_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuClear_Click();
    void mnuMarkAll_Click();
    void mnuSearch_Click();
    void mnuFindNext_Click();
    void mnuHelp_Click();
    void mnuAbout_Click();

    // The file name the open and save dialogs start from (the last one opened
    // or saved here, as chosen).
    QString dialogFileName() const { return m_fileName; }

    // Test seam: the next AppendRecord fails with this error number (0: off).
    static void failNextAppend(int errorNumber);

  protected:
    // Every request to close the container only hides it.
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

  private:
    // Controls and menus, each with its objectName.
    QPushButton *Command1 = nullptr; // "&OK"
    QPushButton *Command2 = nullptr; // "&Drucken"
    RichBox *rtfMem1 = nullptr;      // print buffer
    QMenu *mnuDatei = nullptr;
    QMenu *mnuBearbeiten = nullptr;
    QMenu *mnuAbout = nullptr;
    QAction *mnuOpen = nullptr, *mnuSave = nullptr, *mnuPrint = nullptr,
            *mnuPrinterConfig = nullptr, *mnuExit = nullptr;
    QAction *mnuUndo = nullptr, *mnuCut = nullptr, *mnuCopy = nullptr, *mnuPaste = nullptr,
            *mnuClear = nullptr, *mnuMarkAll = nullptr, *mnuSearch = nullptr;
    QAction *mnuHelp = nullptr, *mnuÜber = nullptr;

    // The search text find shares with the main window, or the own one.
    QString &lastSearchText();
    QString m_ownSearchText;
    explicit frmContainer(QWidget *parent = nullptr);
    void buildMenus();
    void Form_Load();
    void Form_Activate();
    void setPrintEnabled(bool on);
    // The save: the file dialog, the question about a name the dialog did
    // not see, the write; false when the dialog was cancelled or the
    // user kept an existing file.
    bool saveSteps();
    void findFromCaret(bool fromFindCommand);
    void rtfTextC_MouseDown(int button);

    RichBox *m_rtfTextC = nullptr;
    QAction *m_mnuFindNext = nullptr;
    QString m_fileName;
    bool m_editorHasFocus = false;
    // The text box's revision right after the last record was appended (0:
    // none yet): while it stands, the box holds plain text only.
    quint64 m_recordsOnlyRevision = 0;
};

} // namespace brivex
