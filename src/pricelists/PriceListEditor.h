#pragma once
// The price-list editor shared by frmData (letter heights) and frmVoll
// (foils): two list boxes side by side, the names and the right-aligned price
// cells, scrolled and selected together; a name box and a price box; add,
// insert or change, delete, clear all, OK; the row counter and its 500 ms
// timer; the pop-up menu; the list text to the clipboard and to the printer.
// The two windows differ only in the design data below.
#include "core/pricelists/PriceList.h"
#include "core/pricelists/PriceListRows.h"
#include "platform/ClassicFont.h"
#include "platform/Units.h"

#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTextEdit;
class QTimer;
class QWidget;

namespace brivex {

class XP_ProgressBar;
struct ProgramSettings;

// Keys that type no character although the platform gives them a text
// (Tab and Shift+Tab move the focus, Delete deletes): they pass the boxes'
// character filters untouched.
bool isNonCharacterKey(const QKeyEvent *e);

struct PriceListEditorDesign {
    PriceListKind kind = HeightPriceList;
    QString code; // "DATA" / "VOLL": the window's part of the error labels

    QString label1, label2;       // headings of the two lists
    QString boxLabel0, boxLabel1; // labels of the name box and the price box
    TwipRect Label1, Label2, List1, List2, Progress1, lblLabels0, txtVersalie, lblLabels1, txtpreis,
        Label3, cmdUpdate, cmdDelete, Command1, cmdAdd, Command5, Command3, Command2, rtfMem;
    QString menuCaption; // caption of the pop-up menu
    bool buttonTooltips = false;
    bool okOffInChangeMode = true; // frmData: OK is disabled while a row is changed
    int copyMinRows = 2;           // rows from which the clipboard button is on after reading
    bool copyOnAfterAdd = false;
    bool printWithProgress = true;
    QString printHeader; // "Preisliste - Stand: "
    QFont printFont;     // the window's font
    bool timerReportsErrors = false;

    // Error labels.
    QString addLabel, insertLabel, deleteLabel, clearLabel, okLabel, readLabel, timerLabel,
        copyLabel, printLabel;

    static PriceListEditorDesign data();
    static PriceListEditorDesign voll();
};

class PriceListEditor : public QObject {
    Q_OBJECT
  public:
    // Creates the editor's controls as children of host at their design
    // places. The settings give the unit of the letter heights.
    PriceListEditor(QWidget *host, PriceListEditorDesign design, const ProgramSettings &settings);
    ~PriceListEditor() override;

    const PriceListEditorDesign &design() const { return m_design; }
    const PriceListRows &rows() const { return m_rows; }
    // 1 while a chosen row is being changed, 0 in insert mode.
    int editMode() const { return m_editMode; }

    // Reads the list from the price-list file into both list boxes (adding
    // mode, nothing selected) and sets the button states. Reports a failed
    // read under the design's read label; false then.
    bool readList();

    // The handlers (each as the program's events call it).
    void cmdAdd_Click();
    void Command1_Click();
    void enterChangeMode(); // double-click or Enter on a row
    void cmdDelete_Click();
    void cmdUpdate_Click();
    void Command2_Click(); // OK: write and close
    void Command3_Click(); // list to the clipboard
    void Command5_Click(); // list to the printer
    void Timer1_Timer();
    // The scroll notification: aligns the other list's top row.
    void Control_Scroll(QWidget *list);
    // Empties the name and price boxes (frmVoll's OK and unload).
    void clearBoxes();

    // Hooks of the hosting window.
    std::function<void()> onSelectionClick; // after a list click (frmVoll: recalculate)
    std::function<void()> onTimerTick;      // after the counter (frmVoll: calculator states)
    std::function<void()> onSaved;          // after OK has written the file (closes the window)

    // Controls, named as the program names them.
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QListWidget *List1 = nullptr;
    QListWidget *List2 = nullptr;
    XP_ProgressBar *Progress1 = nullptr;
    QLabel *lblLabels0 = nullptr;
    QLineEdit *txtVersalie = nullptr;
    QLabel *lblLabels1 = nullptr;
    QLineEdit *txtpreis = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command2 = nullptr;
    QTextEdit *rtfMem = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *mnuBearbeiten = nullptr;
    QAction *mnuHinzufügen = nullptr;
    QAction *mnuEinfügen = nullptr;
    QAction *mnuLöschen = nullptr;
    QAction *mnuClearAll = nullptr;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void build(QWidget *host);
    void listClicked(int row);
    void selectRow(int row);
    void refillLists();
    void updateCounter();
    void setChangeCaptions(bool change);
    void syncModeControls();
    void buildText(bool withProgress);
    void setTooltipAt(QListWidget *list, const QPoint &pos);
    bool filterNameKey(QKeyEvent *e);
    bool filterPriceKey(QKeyEvent *e);

    PriceListEditorDesign m_design;
    const ProgramSettings &m_settings;
    PriceListRows m_rows;
    int m_editMode = 0;
    QWidget *m_host = nullptr;
    bool m_readComplete = true;
    QString m_readFailure;
    int m_syncing = 0;
};

} // namespace brivex
