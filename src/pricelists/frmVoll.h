#pragma once
// "Rollenware kalkulieren": the foil price list (upper half, the shared
// price-list editor) and the roll-goods calculator (lower half), which prices
// a cut of the selected foil and can append the calculation to the text
// container.
#include "core/foundation/Currency.h"
#include "core/pricelists/RollGoods.h"

#include "platform/EscIgnoringDialog.h"

class QKeyEvent;

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brivex {

class PriceListEditor;
struct ProgramSettings;

class frmVoll : public EscIgnoringDialog {
    Q_OBJECT
  public:
    explicit frmVoll(const ProgramSettings &settings, QWidget *parent = nullptr);
    ~frmVoll() override;

    PriceListEditor *editor() const { return m_editor; }
    void Control_Scroll(QWidget *list);

    // The calculation (reports its own errors); true when it succeeded.
    bool calc();
    void cmdNotiz_Click();
    void cmdContainerLook_Click();

    // Results of the last calculation.
    Currency Temp() const { return m_temp; }
    Currency Temp2() const { return m_temp2; }
    QString sm() const { return rollUnitText(m_unit); }

  private:
    // Controls, each with its objectName.
    QGroupBox *fraCalc = nullptr;
    QLineEdit *txtHöhe = nullptr;
    QLineEdit *txtBreite = nullptr;
    QLineEdit *txtStück = nullptr;
    QWidget *Picture1 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QRadioButton *Option3 = nullptr;
    QPushButton *cmdNotiz = nullptr;
    QPushButton *cmdContainerLook = nullptr;
    QGroupBox *fraPreis = nullptr;
    QLabel *lblPreis = nullptr;
    QLabel *lblPBrutto = nullptr;

  public slots:
    void done(int r) override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildCalculator();
    void calculatorStates();
    void calcCore();
    bool filterDimensionKey(QLineEdit *box, QKeyEvent *e);

    const ProgramSettings &m_settings;
    PriceListEditor *m_editor = nullptr;
    RollUnit m_unit = RollUnit::Metre;
    Currency m_temp;
    Currency m_temp2;
    RollGoodsResult m_result;
    bool m_closing = false;
    bool m_enterMove = false; // Enter moves the focus and calculates once itself
    bool shownTotalIsNotZero() const;
};

} // namespace brivex
