/*
 * Fixed-point money arithmetic and its text forms. A Currency holds a signed 64-bit count of
 * ten-thousandths. Every constructor and operator checks for overflow and throws AppError
 * err::Overflow instead of wrapping. format and formatDot round that count to two decimals, half
 * away from zero, using the locale's separator or a dot and adding an optional unit after a space.
 * formatFixed2 does the same for a double. LeadingNumber and LeadingNumberTyped read the number at
 * the start of a text and give 0 when none is there.
 */
#include "foundation/Currency.h"

#include "platform/AppError.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace brivex {

namespace {
[[noreturn]] void overflow() { throw AppError(err::Overflow); }

// Rounds at the hundredths digit of raw. For example, raw 12345 (1.2345) gives 123 hundredths,
// "1.23", and raw -50 gives 1 hundredth, "-0.01".
QString fixed2(int64_t raw, QChar sep) {
    // raw is in ten-thousandths; round to hundredths half away from zero.
    const bool neg = raw < 0;
    // Work in unsigned to survive INT64_MIN.
    uint64_t mag = neg ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    uint64_t hundredths = mag / 100 + ((mag % 100) >= 50 ? 1 : 0);
    QString s = QString::number(hundredths / 100) + sep +
                QStringLiteral("%1").arg(uint(hundredths % 100), 2, 10, QLatin1Char('0'));
    // The sign is dropped when rounding reaches zero, so raw -49 prints "0.00", not "-0.00".
    if (neg && hundredths != 0) s.prepend(QLatin1Char('-'));
    return s;
}

// Only the first character of the locale's decimal point is used; an empty one falls back to a
// dot.
QChar localeSep() {
    const QString d = QLocale().decimalPoint();
    return d.isEmpty() ? QLatin1Char('.') : d.at(0);
}
} // namespace

Currency Currency::fromDouble(double v) {
    if (!std::isfinite(v)) overflow();
    const double scaled = v * 10000.0;
    // Both bounds are 2^63 as doubles, which keeps the later cast to int64_t in range.
    if (scaled >= 9223372036854775807.0 || scaled < -9223372036854775808.0) overflow();
    // A scaled value of 2.5 becomes 2 and 3.5 becomes 4.
    double r = std::nearbyint(scaled); // default rounding mode: half to even
    if (r >= 9223372036854775807.0 || r < -9223372036854775808.0) overflow();
    return fromRaw(int64_t(r));
}

Currency Currency::fromInt(int64_t whole) {
    int64_t r;
    // Whole units times 10000; 5 becomes raw 50000.
    if (__builtin_mul_overflow(whole, int64_t(10000), &r)) overflow();
    return fromRaw(r);
}

Currency Currency::operator+(Currency o) const {
    int64_t r;
    if (__builtin_add_overflow(m_raw, o.m_raw, &r)) overflow();
    return fromRaw(r);
}
Currency Currency::operator-(Currency o) const {
    int64_t r;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r)) overflow();
    return fromRaw(r);
}
Currency Currency::operator-() const {
    // INT64_MIN has no positive counterpart, so negating it counts as overflow.
    if (m_raw == std::numeric_limits<int64_t>::min()) overflow();
    return fromRaw(-m_raw);
}
Currency Currency::operator*(int64_t n) const {
    int64_t r;
    if (__builtin_mul_overflow(m_raw, n, &r)) overflow();
    return fromRaw(r);
}

QString Currency::format(const QString &unit) const {
    QString s = fixed2(m_raw, localeSep());
    if (!unit.isEmpty()) s += QLatin1Char(' ') + unit;
    return s;
}
QString Currency::formatDot(const QString &unit) const {
    QString s = fixed2(m_raw, QLatin1Char('.'));
    if (!unit.isEmpty()) s += QLatin1Char(' ') + unit;
    return s;
}

static QString fixed2Double(double v, QChar sep) {
    // NaN and infinities print as zero with the requested separator.
    if (!std::isfinite(v)) return QStringLiteral("0") + sep + QStringLiteral("00");
    // Round half away from zero at two decimals, guarding against binary noise.
    double a = std::fabs(v);
    // The small bias lifts values held just below a half. For example, 1.005, stored slightly
    // under, still gives 101 hundredths, "1.01".
    double h = std::floor(a * 100.0 + 0.5 + 1e-9 * std::max(1.0, a));
    QString digits = QString::number(h, 'f', 0);
    while (digits.size() < 3) digits.prepend(QLatin1Char('0'));
    // Padding to at least three digits keeps a leading zero: h of 5 becomes "005", then "0.05".
    QString s = digits.left(digits.size() - 2) + sep + digits.right(2);
    // As in fixed2, a value that rounds to zero gets no minus sign (-0.004 gives "0.00").
    if (v < 0 && h != 0) s.prepend(QLatin1Char('-'));
    return s;
}

QString formatFixed2(double v) { return fixed2Double(v, localeSep()); }
QString formatFixed2Dot(double v) { return fixed2Double(v, QLatin1Char('.')); }

// Leading blanks and tabs are skipped, then an optional sign, ASCII digits and at most one decimal
// point are read. With commaToo a comma also counts as the point. " -12,5abc" gives -12.5 with
// commaToo and -12 without.
static double parseLeading(const QString &text, bool commaToo) {
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    QString num;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) num += text[i++];
    bool digits = false, dot = false;
    while (i < n) {
        QChar c = text[i];
        // Only ASCII digits count; digits of other scripts end the number.
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (!dot && (c == QLatin1Char('.') || (commaToo && c == QLatin1Char(',')))) {
            num += QLatin1Char('.');
            dot = true;
        } else {
            break;
        }
        ++i;
    }
    // A sign or point with no digit, or a text that starts with anything else, yields 0.
    if (!digits) return 0.0;
    // Optional exponent, as the classic parse accepts it ("1E3").
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        // The exponent is taken only when digits follow: "1E3x" gives 1000, while "1E" and "1E+"
        // leave just 1.
        int j = i + 1;
        QString ex = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) ex += text[j++];
        bool exDigits = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ex += text[j++];
            exDigits = true;
        }
        if (exDigits) num += ex;
    }
    bool ok = false;
    double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

double LeadingNumber(const QString &text) { return parseLeading(text, false); }
double LeadingNumberTyped(const QString &text) { return parseLeading(text, true); }

} // namespace brivex
