/*
 * Runs a pocket calculator driven one key at a time, with the typed number kept only as readout
 * text in the user's decimal separator. Digit and point keys build that text, and InputState
 * steers how the next digit or minus key treats it. operatorKey counts operands; once a second is
 * known, it applies PendingOperator to FirstOperand and the readout, then shows the result as the
 * new readout. value() parses readout text, and checked() turns a non-finite result into an
 * AppError, so a failing key stops partway.
 */
#include "core/extras/CalcEngine.h"

#include "core/foundation/Currency.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/AppError.h"

#include <QLocale>

#include <cmath>

namespace brivex {

CalcEngine::CalcEngine(QChar sep) : m_sep(sep) { readout = zeroReadout(); }

// Any NaN or infinity from an operation is reported as err::Overflow instead of reaching the
// readout.
double CalcEngine::checked(double v) const {
    if (!std::isfinite(v))
        throw AppError(err::Overflow);
    return v;
}

QString CalcEngine::numberText(double v) const {
    // -0.0 compares equal to 0.0, so this assignment drops the sign bit.
    if (v == 0.0)
        v = 0.0; // no "-0"
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows "0.3", and 12 shows "12" with
    // no separator.
    QString s = QString::number(v, 'G', 15);
    s.replace(QLatin1Char('.'), m_sep);
    return s;
}

QString CalcEngine::amountText(double v) const {
    if (v == 0.0)
        v = 0.0; // no "-0,00"
    // Below 10^15 the two decimals hold at most 17 significant digits, all
    // of them the double's own. Above, the whole part alone is longer than
    // a double's digits: its 15 significant digits, then zeros.
    const QString s = std::fabs(v) < 1e15 ? QString::number(v, 'f', 2) : formatFixed2Dot(v);
    return QString(s).replace(QLatin1Char('.'), m_sep);
}

double CalcEngine::value(const QString &text) const {
    QString s = text.trimmed();
    // With ',' as separator, "1.5" is refused, while "1,5" becomes "1.5" for strtod.
    if (m_sep != QLatin1Char('.')) {
        if (s.contains(QLatin1Char('.')))
            throw AppError(err::TypeMismatch);
        s.replace(m_sep, QLatin1Char('.'));
    }
    // A readout such as "12," still parses, as 12.
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // Digits, one optional point, an optional exponent; a leading sign.
    bool ok = !s.isEmpty();
    int i = 0;
    if (ok && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    bool point = false;
    for (; ok && i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit()) {
            ++digits;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && digits > 0) {
            int j = i + 1;
            if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
                ++j;
            ok = j < s.size();
            for (; ok && j < s.size(); ++j)
                ok = s[j].isDigit();
            break;
        } else {
            ok = false;
        }
    }
    // A lone "-" or "." has no digit and is refused.
    if (!ok || digits == 0)
        throw AppError(err::TypeMismatch);
    return checked(std::strtod(s.toLatin1().constData(), nullptr));
}

double CalcEngine::value(const CalcOperand &op) const {
    switch (op.kind) {
    case CalcOperand::Empty:
        return 0.0;
    case CalcOperand::Number:
        return op.number;
    case CalcOperand::Text:
        return value(op.text);
    }
    return 0.0;
}

QString CalcEngine::text(const CalcOperand &op) const {
    switch (op.kind) {
    case CalcOperand::Empty:
        return QString();
    case CalcOperand::Number:
        return numberText(op.number);
    case CalcOperand::Text:
        return op.text;
    }
    return QString();
}

void CalcEngine::load() {
    if (onLoad)
        onLoad();
    PointTyped = false;
    OperandCount = 0;
    InputState = QStringLiteral("NONE");
    PendingOperator = QStringLiteral(" ");
    readout = zeroReadout();
    currencyLabel.clear();
}

// Until the point is typed, the readout is the whole part followed by the separator. From state
// NONE, digit 5 gives "5,", then digit 3 gives "53,"; after the point, digits are appended, as in
// "53,7".
void CalcEngine::digit(int d) {
    const QString dt = QString::number(d);
    if (InputState != QLatin1String("NUMS")) {
        readout = QString(m_sep);
        PointTyped = false;
    }
    if (PointTyped) {
        readout += dt;
    } else {
        const int at = readout.indexOf(m_sep);
        readout = (at < 0 ? readout : readout.left(at)) + dt + m_sep;
    }
    // The sign goes on after the text is rebuilt: after a minus key, digit 2 gives "-2,".
    if (InputState == QLatin1String("NEG"))
        readout = QStringLiteral("-") + readout;
    InputState = QStringLiteral("NUMS");
}

void CalcEngine::decimalPoint() {
    if (InputState == QLatin1String("NEG"))
        readout = QStringLiteral("-0") + m_sep;
    else if (InputState != QLatin1String("NUMS"))
        readout = zeroReadout();
    PointTyped = true;
    InputState = QStringLiteral("NUMS");
}

// ReadoutAtOperator holds the readout from before this key changes it.
void CalcEngine::operatorKey(QChar o) {
    const bool minus = o == QLatin1Char('-');
    ReadoutAtOperator = readout;
    if (InputState == QLatin1String("NUMS"))
        ++OperandCount;
    switch (OperandCount) {
    case 0:
        if (minus && InputState != QLatin1String("NEG")) {
            readout = QStringLiteral("-") + readout;
            InputState = QStringLiteral("NEG");
        }
        break;
    case 1:
        FirstOperand = CalcOperand::fromText(readout);
        // Minus right after another operator starts a negative second operand, and that operator
        // stays pending. Tracing 6 X - 2 = gives -12.
        if (minus && InputState != QLatin1String("NUMS") && PendingOperator != QLatin1String("=")) {
            readout = QStringLiteral("-");
            InputState = QStringLiteral("NEG");
        }
        break;
    case 2: {
        SecondOperand = CalcOperand::fromText(ReadoutAtOperator);
        const QString &p = PendingOperator;
        if (p == QLatin1String("+")) {
            FirstOperand =
                CalcOperand::fromNumber(checked(value(FirstOperand) + value(SecondOperand)));
        } else if (p == QLatin1String("-")) {
            FirstOperand =
                CalcOperand::fromNumber(checked(value(FirstOperand) - value(SecondOperand)));
        } else if (p == QLatin1String("X") || p == QLatin1String("%")) {
            FirstOperand =
                CalcOperand::fromNumber(checked(value(FirstOperand) * value(SecondOperand)));
        } else if (p == QLatin1String("/")) {
            // When dividing by zero, FirstOperand keeps its value and the handler is told.
            if (value(SecondOperand) == 0.0) {
                if (onDivisionByZero)
                    onDivisionByZero();
            } else {
                FirstOperand =
                    CalcOperand::fromNumber(checked(value(FirstOperand) / value(SecondOperand)));
            }
        } else if (p == QLatin1String("=")) {
            // After "=", the number typed next replaces the earlier result.
            FirstOperand = CalcOperand::fromNumber(value(SecondOperand));
        }
        readout = text(FirstOperand);
        OperandCount = 1;
        break;
    }
    default:
        break;
    }
    if (InputState != QLatin1String("NEG")) {
        InputState = QStringLiteral("OPS");
        PendingOperator = QString(o);
    }
}

void CalcEngine::percent() {
    readout = numberText(checked(value(readout) / 100.0));
    // Because this state is not "NUMS", the next operator key does not count an operand again.
    InputState = QStringLiteral("Ops");
    PendingOperator = QStringLiteral("%");
    ++OperandCount;
    PointTyped = true;
}

void CalcEngine::deleteReset() {
    readout = zeroReadout();
    FirstOperand = CalcOperand::fromNumber(0.0);
    SecondOperand = CalcOperand::fromNumber(0.0);
    load();
}

void CalcEngine::clearAll() {
    deleteReset();
    euroEnabled = true;
    dmEnabled = true;
}

// OperandCount and the operands stay, so a pending operation continues with the new entry.
void CalcEngine::clearEntry() {
    readout = zeroReadout();
    PointTyped = false;
    InputState = QStringLiteral("CE");
    euroEnabled = true;
    dmEnabled = true;
    currencyLabel.clear();
}

void CalcEngine::toDM() {
    // With ',' as separator, 10 gives 19.5583, shown as "19,56".
    readout = amountText(checked(value(readout) * EuroRate));
    currencyLabel = QStringLiteral("Währung: DM");
    euroEnabled = true;
    dmEnabled = false;
}

void CalcEngine::toEuro() {
    readout = amountText(checked(value(readout) / EuroRate));
    currencyLabel = QStringLiteral("Währung: € / EUR");
    euroEnabled = false;
    dmEnabled = true;
}

// floor(x + 0.5) sends halves upward: Runden(1.25, 1) gives 1.3, and Runden(-2.5, 0) gives -2.
// result is set only after both checks pass, so after an overflow it stays 0.0.
double CalcEngine::Runden(double Zahl, int16_t Dezimalanzahl) {
    double result = 0.0;
    trapErrors(QStringLiteral("CALC-Function-Runden"), [&] {
        const double f = std::pow(10.0, Dezimalanzahl);
        const double scaled = f * Zahl;
        if (!std::isfinite(f) || !std::isfinite(scaled))
            throw AppError(err::Overflow);
        result = std::floor(scaled + 0.5) / f;
    });
    return result;
}

} // namespace brivex
