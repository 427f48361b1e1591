// The main window's calculation side: the state and event handling of the
// surcharge and discount fields, the fixed combos and their pick list, the
// calculator list, the letter-height list and the piece count. It knows the
// window only by the controls and the two calls it is given (CalcControls);
// the key and focus rules of the number fields and of the letter-height list
// are kept by those controls themselves (NumberEdit, LetterHeightList).
#pragma once

#include "core/foundation/AppState.h"
#include "core/mainwindow/Calc.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QEvent;
class QLabel;
class QListWidget;
class QMenu;
class QPoint;
class QAction;
class QWidget;

namespace brivex {

class LetterHeightList;
class NumberEdit;

// The controls of the calculation side, all made by the window's layout,
// and what it asks of the window.
struct CalcControls {
    LetterHeightList *cboBuchstabenhöhe = nullptr;
    QListWidget *List1 = nullptr;                               // the price cell of each height
    NumberEdit *txtProzent = nullptr, *txtRabatt = nullptr;     // percent
    NumberEdit *txtProzentDM = nullptr, *txtRabattDM = nullptr; // euros
    NumberEdit *txtStück = nullptr, *txtAddPerHand = nullptr;
    QComboBox *cboAufpreis = nullptr, *cboRabatt = nullptr;
    QLabel *lblcboChange1 = nullptr, *lblcboChange2 = nullptr; // order of the combos
    QListWidget *cboCalc = nullptr;
    QLabel *lblRCalc = nullptr;
    QMenu *mnuEdit = nullptr, *mnuEditCalc = nullptr; // pop-ups of the two lists
    QWidget *rtfText = nullptr;                       // has the focus after a pop-up
    QWidget *window = nullptr;                        // owner of the pick lists
    std::function<void()> calc;                       // the window's price calculation
    std::function<void()> editPriceList;              // the price-list editor, then the reload
};

// The inputs that decide the arithmetic of a run; an error is reported once
// until one of them changes.
struct ArithmeticKey {
    int32_t textLength = 0;
    QString priceCell, pieces, surchargeEuro, discountEuro, fixedSurcharge, fixedDiscount;
    int64_t addOn = 0;
    int16_t vat = 0;
    bool operator==(const ArithmeticKey &) const = default;
};

class CalcSide : public QObject {
  public:
    // Connects the handlers of its own controls; the window connects its
    // buttons and menu items to the commands below. The settings (the fixed
    // tables, the unit) are the window's; the side reads them.
    CalcSide(CalcControls controls, const ProgramSettings &settings, QObject *parent);

    // What the latest calculation left for the other commands: the net
    // price and the adjustment sum the percent and euro fields are coupled
    // by, the text length, and the calculator's add-on per piece.
    LastCalculation last;

    std::optional<ArithmeticKey> reportedError;   // error already shown for these inputs
    std::optional<CalcInput> lastInput;           // inputs of the last complete run
    std::shared_ptr<const CalcResult> lastResult; // and what they gave

    // --- letter heights and fixed combos ------------------------------------

    // Empties and refills List1 and cboBuchstabenhöhe from the price list (see
    // frmMain::LoadLetterHeights).
    bool loadHeights(const QString &errorLabel);
    // Refills cboAufpreis/cboRabatt from the fixed tables and recalculates.
    void fillFixedCombos();

    // --- commands of the buttons and menu items --------------------------------

    void pickList(bool surcharge); // the pick list of a fixed combo
    void calcAdd();
    void calcSub(const QString &label);
    void calcClear(const QString &label);
    void addToPrice(const QString &label);
    void oldPrice();
    void addPerHand();

    // --- writing only what differs ------------------------------------------
    static void setCaption(QLabel *l, const QString &text);
    static void setTip(QWidget *widget, const QString &tip);
    static void setEnabledIf(QWidget *widget, bool on);
    static void setEnabledIf(QAction *a, bool on);
    static void setForeColor(QWidget *widget, int programColour);

  protected:
    // The events of the fixed combos, the calculator list and its total.
    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    // The coupling of a percent field with its euro field when one of them
    // loses the focus, at every leaving: the partner is rewritten from the
    // net price of the latest calculation. With a net price of 0 a euro
    // amount stays as it is and a percentage is left empty.
    void fieldFocusOut(NumberEdit *le);
    void comboChoice(QComboBox *combo);
    void listTotal();
    void appendRow(const QString &text);
    void calcRowTipCurrent();
    void heightTooltip(const QPoint &pos);
    // Shows a pop-up menu, then the focus returns to the editor.
    void popup(QMenu *menu, const QPoint &globalPos);
    void piecesChanged();
    void piecesFocusOut();
    void handChanged();
    void handFocusOut();

    const CalcControls c;
    const ProgramSettings &settings;
    bool comboChanged = false; // a currentIndexChanged awaits its activated
};

} // namespace brivex
