#pragma once
// The editor of one fixed adjustment table (surcharges or discounts) in the
// settings dialog: the list with the fixed first row, amount and remark
// fields, the EUR / % options, add-or-change, remove, clear, the pop-up menu
// and the fill display. Every edit goes straight into the table it is given
// (the settings object's, which the settings dialog edits).
// The surcharge and the discount editor differ only in the design data.
#include "core/foundation/AppState.h"

#include <QObject>
#include <QString>

class QAction;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;

namespace brivex {

class XP_ProgressBar;

struct AdjustmentEditorDesign {
    AdjustmentTable *table = nullptr;
    int left = 120; // column inside the frame, twips

    const char *heading, *list, *amount, *remark, *optEur, *optPercent, *optionFrame, *add, *remove,
        *clear, *menu, *menuAdd, *menuChange, *menuRemove, *menuClear, *entriesLabel, *counter,
        *progress;
    QString headingText;
    QString headingStyle;
    QString menuCaption;
    QString clearTitle;
    QString addLabel, addMenuLabel, removeLabel, removeMenuLabel, clearLabel, clearMenuLabel;

    static AdjustmentEditorDesign surcharges(AdjustmentTable &table);
    static AdjustmentEditorDesign discounts(AdjustmentTable &table);
};

class AdjustmentTableEditor : public QObject {
    Q_OBJECT
  public:
    AdjustmentTableEditor(QWidget *frame, AdjustmentEditorDesign design);

    AdjustmentTable &table() const { return *m_design.table; }
    // 1 while a chosen row is being changed, 0 in add mode.
    int editMode() const { return m_editMode; }
    // Back to add mode when the dialog closes.
    void leaveEditMode() { m_editMode = 0; }

    // Fills the list from the table (made consistent first); add mode.
    void fill();
    // Back to the fixed row only, without asking (also the dialog's reset).
    void clearTable();
    // The reset of the fields: EUR, fields empty, add mode, "&Hinzufügen".
    void resetFields();

    // Handlers.
    void addOrChange(bool fromMenu);
    void prepareChange(bool fromMenu);
    void removeSelected();
    void askAndClear();
    void listSelected();

    QLabel *heading = nullptr;
    QListWidget *list = nullptr;
    QLineEdit *amount = nullptr;
    QLineEdit *remark = nullptr;
    QGroupBox *optionFrame = nullptr;
    QRadioButton *optEur = nullptr;
    QRadioButton *optPercent = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdRemove = nullptr;
    QPushButton *cmdClear = nullptr;
    QMenu *menu = nullptr;
    QAction *menuAdd = nullptr, *menuChange = nullptr, *menuRemove = nullptr, *menuClear = nullptr;
    QLabel *entriesLabel = nullptr;
    QLabel *counter = nullptr;
    XP_ProgressBar *progress = nullptr;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void showFill();
    int selectedRow() const;
    bool filterAmountKey(QKeyEvent *e);

    AdjustmentEditorDesign m_design;
    int m_editMode = 0;
    int m_quiet = 0; // list changes made here that are no selection event
};

} // namespace brivex
