#pragma once
// The pocket calculator window "Taschenrechner": a small modeless window
// around CalcEngine. Closing it deletes it; opening it again builds it anew.
#include "core/extras/CalcEngine.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brivex {

struct ProgramSettings;

class frmCalc : public QWidget {
    Q_OBJECT
  public:
    // settings: whose "Taschenrechner immer im Vordergrund" (CalculatorOnTop)
    // the calculator follows at its load and every reset; none: never on top.
    explicit frmCalc(const ProgramSettings *settings = nullptr, QWidget *parent = nullptr);
    ~frmCalc() override;

    // The open calculator, or nullptr.
    static frmCalc *instance();
    // Shows the calculator modeless: a new one when none is open, else the
    // open one is brought forward. A new one is deleted with `parent`.
    static frmCalc *open(QWidget *parent, const ProgramSettings *settings = nullptr);

    static double Runden(double Zahl, int16_t Dezimalanzahl) {
        return CalcEngine::Runden(Zahl, Dezimalanzahl);
    }
    // Keyboard dispatcher; sets code to 0 when the character is to be ignored.
    void Tasten(int &code);

    CalcEngine &engine() { return m_engine; }

  private:
    // Controls, each with its objectName.
    QLineEdit *Readout = nullptr;
    QLabel *lblWaehrung = nullptr; // objectName "lblWährung"

  public:
    std::array<QPushButton *, 10> Number{};
    std::array<QPushButton *, 5> Operator{}; // "/", "+", "X", "-", "="
  private:
    // Controls, each with its objectName.
    QPushButton *Cancel = nullptr, *CancelEntry = nullptr, *cmdEURO = nullptr, *cmdDM = nullptr,
                *Decimal = nullptr, *Percent = nullptr;

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

  private:
    void build();
    void loadStep();
    void applyOnTop();
    void refresh();
    // Runs a key's action under its error label, then shows the new state.
    template <typename F> void run(const QString &label, F &&action);
    QString controlName(QObject *o) const;

    void Number_Click(int index);
    void Operator_Click(int index);
    void Cancel_Click();
    void CancelEntry_Click();
    void cmdEURO_Click();
    void cmdDM_Click();
    void Decimal_Click();
    void Percent_Click();

    CalcEngine m_engine;
    const ProgramSettings *m_settings = nullptr;
    bool m_centred = false;
};

} // namespace brivex
