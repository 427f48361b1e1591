#pragma once
// An editable, sorted combo box (Combo1) that drops duplicates without regard
// to case, opens its list when it gets the focus, limits typed text to 150
// characters (with a beep) and can complete typed text from the added items.
#include <QComboBox>
#include <QFont>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class QLineEdit;

namespace brivex {

using PropertyBag = QVariantMap;

// The order of the combo's rows: the current locale's collation without regard
// to case, as QCollator::compare gives it (negative, 0 or positive).
int listOrder(const QString &a, const QString &b);
// Loads ahead what listOrder needs to place these items (the locale's
// collation rules, unless every item can do without them). Any thread.
void prepareListOrder(const QStringList &items);

class ctlAutoCompleteCombo : public QWidget {
    Q_OBJECT
  public:
    static constexpr int MaxTypedLength = 150;
    static constexpr qint32 SystemWindow = qint32(0x80000005);
    static constexpr qint32 SystemWindowText = qint32(0x80000008);

    // With a parent window AutoDropDown starts on (the window's design data
    // stores no value for it), without one off.
    explicit ctlAutoCompleteCombo(QWidget *parent = nullptr);

    // Colours as red + 256 x green + 65536 x blue; negative values are system colours.
    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 NewValue);
    qint32 ForeColor() const { return m_foreColor; }
    void setForeColor(qint32 NewValue);

    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool NewValue); // the control and Combo1

    QFont Font() const;
    void setFont(const QFont &NewValue);

    QString Text() const;
    void setText(const QString &NewValue);
    int SelStart() const;
    void setSelStart(int NewValue);
    int SelLength() const;
    void setSelLength(int NewValue);
    QString SelText() const;
    void setSelText(const QString &NewValue);

    qint32 ItemData(int Index) const;             // error 381 out of range
    void setItemData(int Index, qint32 NewValue); // error 381 out of range
    QString List(int Index) const;                // "" out of range

    bool AutoDropDown() const { return m_autoDropDown; }
    void setAutoDropDown(bool New_Auto) { m_autoDropDown = New_Auto; }
    bool AutoComplete() const { return m_autoComplete; }
    void setAutoComplete(bool New_Auto) { m_autoComplete = New_Auto; }

    int ListCount() const;
    // Index in AddedItems of the first element equal to Text (without regard to case), or -1.
    int SelectedItem() const;

    void Clear();
    // Removes row Index (error 5 out of range) and every added item of that text.
    void RemoveItem(int Index);
    void AddItem(const QString &Item);
    void AddItems(const QStringList &Items);

    int ListIndex() const;
    void setListIndex(int NewValue); // -1 for none; raises Click; error 380 out of range

    void Refresh();

    // The added texts in order, duplicates kept; starts as one empty element.
    const QStringList &AddedItems() const { return m_added; }
    QComboBox *Combo1() const { return m_combo; }

    // Stored properties: written BackColor, Enabled, ForeColor, Text, AutoDropDown
    // (AutoDropDown only when false); read BackColor, ForeColor, Text, AutoDropDown.
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    // Classic key code of a key event (A = 65, Backspace = 8, F1 = 112, ...) and shift mask.
    static int vbKeyCode(int qtKey, Qt::KeyboardModifiers mods);
    static int vbShift(Qt::KeyboardModifiers mods);

  signals:
    void Change();
    void Click();
    void DblClick();
    void KeyDown(int &KeyCode, int &Shift);
    void KeyUp(int &KeyCode, int &Shift);
    void KeyPress(int &KeyAscii);
    // Positions in twips relative to the control.
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void widenList();
    friend class AutoCompleteLimit;
    void showDropDown();
    void complete();
    // After a row was put in at `at` into rows free of duplicates.
    void removeDuplicatesAround(int at);
    int findSortedPos(const QString &item) const;
    void applyColours();
    QLineEdit *edit() const;

    QComboBox *m_combo = nullptr;
    QStringList m_added;
    bool m_autoDropDown = false;
    bool m_autoComplete = false;
    qint32 m_backColor = SystemWindow;
    qint32 m_foreColor = SystemWindowText;
    QString m_lastText; // text before the current edit, for the paste limit
};

} // namespace brivex
