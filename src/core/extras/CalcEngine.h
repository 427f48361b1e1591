#pragma once
// The pocket calculator's machine: an accumulator with one pending operator.
// The number being typed lives only as the readout text; it becomes a value
// when an operator, percent or a currency key needs it. No widgets here: the
// window feeds keys in and shows readout, currency label and key states.
#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>

namespace brivex {

// An operand: empty (reads as 0), a text taken from the readout, or a number.
struct CalcOperand {
    enum Kind { Empty, Text, Number } kind = Empty;
    QString text;
    double number = 0.0;

    static CalcOperand fromText(const QString &t) { return {Text, t, 0.0}; }
    static CalcOperand fromNumber(double v) { return {Number, QString(), v}; }
};

class CalcEngine {
  public:
    static constexpr double EuroRate = 1.95583; // DM per euro

    // sep: the decimal separator of the readout (the user locale's).
    explicit CalcEngine(QChar sep);

    // Keys. Failures (a readout that is no number, overflow) throw AppError;
    // the step that failed and everything after it do not run.
    void load();       // state reset, readout "0" + separator, label cleared
    void digit(int d); // 0..9
    void decimalPoint();
    void operatorKey(QChar o); // '/', '+', 'X', '-', '='
    void percent();
    void clearAll();    // C: reset, then both currency keys enabled
    void deleteReset(); // Delete: as C, but the currency keys keep their state
    void clearEntry();  // CE
    void toDM();
    void toEuro();

    // Rounds half-way values up (towards plus infinity); an overflow is
    // reported as a run-time error and gives 0.
    static double Runden(double Zahl, int16_t Dezimalanzahl);

    // Number as the readout shows a result: up to 15 significant digits,
    // no separator for whole numbers, exponent form for very large/small.
    QString numberText(double v) const;
    // Number as a currency conversion shows it: exactly two decimals; from
    // 10^15 on, the value's 15 significant digits and zeros beyond them.
    QString amountText(double v) const;
    // Readout text as a number; a trailing separator and a leading "-" are fine.
    double value(const QString &text) const;
    double value(const CalcOperand &op) const;
    QString text(const CalcOperand &op) const;

    // What the window shows.
    QString readout;
    QString currencyLabel;
    bool euroEnabled = true;
    bool dmEnabled = true;

    // Machine state.
    QString InputState = QStringLiteral("NONE");
    bool PointTyped = false;
    int16_t OperandCount = 0;
    QString PendingOperator = QStringLiteral(" ");
    CalcOperand FirstOperand;
    CalcOperand SecondOperand;
    QString ReadoutAtOperator;

    // Called where the division by zero is refused (the window shows its box).
    std::function<void()> onDivisionByZero;
    // Called by the load step (the window applies the stay-on-top setting).
    std::function<void()> onLoad;

  private:
    QString zeroReadout() const { return QStringLiteral("0") + m_sep; }
    double checked(double v) const;
    QChar m_sep;
};

} // namespace brivex
