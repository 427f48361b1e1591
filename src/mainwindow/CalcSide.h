// The main window's calculation side: the state and event handling of the
// surcharge and discount fields, the fixed combos and their pick list, the
// calculator list, the letter-height list and the piece count.
#pragma once

#include "mainwindow/Calc.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QAction;
class QWidget;

namespace brivex {

class frmMain;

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
    explicit CalcSide(frmMain *m);

    frmMain *w;
    std::optional<ArithmeticKey> reportedError;   // error already shown for these inputs
    QHash<QObject *, QString> textAtFocus;        // field texts when they got the focus
    bool comboChanged = false;                    // a currentIndexChanged awaits its activated
    std::optional<CalcInput> lastInput;           // inputs of the last complete run
    std::shared_ptr<const CalcResult> lastResult; // and what they gave

    bool isField(QObject *o) const;

    // --- surcharge and discount fields -----------------------------------

    QLineEdit *nextField(QObject *o) const;

    // Key filter of a number field. allowed: the characters that pass besides
    // the digits and Backspace; from -> to: a character typed as another.
    // Returns true when the key is swallowed.
    static bool filterKey(QLineEdit *le, QKeyEvent *ke, const QString &allowed, QChar from,
                          QChar to);

    void fieldFocusIn(QLineEdit *le);

    // The coupling of a percent field with its euro field when one of them
    // loses the focus. Only a field whose text the user changed rewrites its
    // partner; a partner that cannot be derived (net price 0) stays as it is.
    void fieldFocusOut(QLineEdit *le);

    // --- fixed combos ------------------------------------------------------

    void comboChoice(QComboBox *combo);

    void pickList(bool surcharge);

    // --- calculator list ---------------------------------------------------

    void listTotal();

    void appendRow(const QString &text);

    void calcAdd();

    void calcSub(const QString &label);

    void calcClear(const QString &label);

    void addToPrice(const QString &label);

    void oldPrice();

    void addPerHand();

    void calcRowTipCurrent();

    // --- letter-height list ------------------------------------------------

    void heightTooltip(const QPoint &pos);
    // A left click in the list where no row is (below the last one).
    void heightClickBelowRows(const QPoint &pos);

    void popup(QMenu *menu, const QPoint &globalPos);

    // --- piece count and hand amount ---------------------------------------

    void piecesChanged();
    void piecesFocusOut();
    void handChanged();
    void handFocusOut();

    // --- events --------------------------------------------------------------

    bool eventFilter(QObject *o, QEvent *e) override;

    // --- writing only what differs ------------------------------------------
    static void setCaption(QLabel *l, const QString &text);
    static void setTip(QWidget *w, const QString &tip);
    static void setEnabledIf(QWidget *w, bool on);
    static void setEnabledIf(QAction *a, bool on);
    static void setForeColor(QWidget *w, int programColour);
};

} // namespace brivex
