/*
 * Implements Currency's checked arithmetic and its text forms, plus formatting and parsing of
 * plain doubles. Every Currency operation works on the raw count of ten-thousandths and raises
 * AppError Overflow rather than wrapping. format and formatDot share fixed2 and differ only in the
 * separator; formatFixed2 and formatFixed2Dot do the same through fixed2Double. The three parse
 * functions turn typed or stored text back into doubles, differing in which separator they accept
 * and how strict they are.
 */
#include "core/foundation/Currency.h"

#include "core/platform/AppError.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace brivex {

namespace {
[[noreturn]] void overflow() { throw AppError(err::Overflow); }

// Rounding example: raw 125050 (12.5050) gives mag/100 = 1250 and mag%100 = 50, so 1251 hundredths
// and "12" + sep + "51".
QString fixed2(int64_t raw, QChar sep) {
    // raw is in ten-thousandths; round to hundredths half away from zero.
    const bool neg = raw < 0;
    // Work in unsigned to survive INT64_MIN.
    uint64_t mag = neg ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    uint64_t hundredths = mag / 100 + ((mag % 100) >= 50 ? 1 : 0);
    QString s = QString::number(hundredths / 100) + sep +
                QStringLiteral("%1").arg(uint(hundredths % 100), 2, 10, QLatin1Char('0'));
    // No minus for a value that rounds to zero: raw -49 gives 0 hundredths and prints "0.00", not
    // "-0.00".
    if (neg && hundredths != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

// Falls back to a dot when the default locale reports no decimal point.
QChar localeSep() {
    const QString d = QLocale().decimalPoint();
    return d.isEmpty() ? QLatin1Char('.') : d.at(0);
}
} // namespace

Currency Currency::fromDouble(double v) {
    if (!std::isfinite(v))
        overflow();
    // 9223372036854775807.0 as a double is 2^63, so the checks keep the value strictly inside the
    // int64 range before it is converted.
    const double scaled = v * 10000.0;
    if (scaled >= 9223372036854775807.0 || scaled < -9223372036854775808.0)
        overflow();
    double r = std::nearbyint(scaled); // default rounding mode: half to even
    // Checked again after rounding so that the int64 conversion below never sees 2^63 or more.
    if (r >= 9223372036854775807.0 || r < -9223372036854775808.0)
        overflow();
    return fromRaw(int64_t(r));
}

Currency Currency::operator+(Currency o) const {
    int64_t r;
    // The GCC/Clang builtins report signed overflow instead of letting it wrap; this one and the
    // two below raise Overflow when the exact result does not fit.
    if (__builtin_add_overflow(m_raw, o.m_raw, &r))
        overflow();
    return fromRaw(r);
}
Currency Currency::operator-(Currency o) const {
    int64_t r;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
        overflow();
    return fromRaw(r);
}
Currency Currency::operator-() const {
    // INT64_MIN has no positive counterpart in int64, so negating it is an overflow.
    if (m_raw == std::numeric_limits<int64_t>::min())
        overflow();
    return fromRaw(-m_raw);
}
Currency Currency::operator*(int64_t n) const {
    int64_t r;
    if (__builtin_mul_overflow(m_raw, n, &r))
        overflow();
    return fromRaw(r);
}

QString Currency::format(const QString &unit) const {
    QString s = fixed2(m_raw, localeSep());
    if (!unit.isEmpty())
        s += QLatin1Char(' ') + unit;
    return s;
}
QString Currency::formatDot(const QString &unit) const {
    QString s = fixed2(m_raw, QLatin1Char('.'));
    if (!unit.isEmpty())
        s += QLatin1Char(' ') + unit;
    return s;
}

static QString fixed2Double(double v, QChar sep) {
    // NaN and infinities print as zero with the requested separator.
    if (!std::isfinite(v))
        return QStringLiteral("0") + sep + QStringLiteral("00");
    // Round half away from zero at two decimals on the value's 15 significant
    // decimal digits, so binary noise (1.005 stored as 1.00499...) does not
    // decide the last digit and large values gain nothing.
    const double a = std::fabs(v);
    // Scientific notation with 14 decimals gives 15 significant digits, e.g. 1.005 ->
    // "1.00500000000000e+00", exp 0.
    const QString e = QString::number(a, 'e', 14); // d.ddddddddddddddE+xx
    const int ePos = e.indexOf(QLatin1Char('e'));
    const int exp = e.mid(ePos + 1).toInt();
    // For 1.005: digits "100500000000000", intLen 1, keep 3 (one integer digit plus two decimals);
    // digits[3] is '5', so the kept "100" is rounded up below.
    QString digits = e.left(1) + e.mid(2, ePos - 2); // 15 digits, value = 0.digits * 10^(exp+1)
    int intLen = exp + 1;                            // digits before the decimal point
    // Small values get leading zeros: 0.004 has exp -3, intLen -2, so "00" is prepended, intLen
    // becomes 0 and keep 2; digits[2] is '4', so it rounds to "00".
    if (intLen < 0) {
        digits.prepend(QString(-intLen, QLatin1Char('0')));
        intLen = 0;
    }
    const int keep = intLen + 2;
    if (digits.size() < keep + 1)
        digits += QString(keep + 1 - digits.size(), QLatin1Char('0'));
    const bool up = digits.at(keep) >= QLatin1Char('5');
    QString kept = digits.left(keep);
    // Carry from the right: 9.999 keeps "999", every digit turns to '0' and a '1' is prepended,
    // giving "1000" -> "10.00".
    if (up) {
        int i = kept.size() - 1;
        while (i >= 0) {
            if (kept[i] == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
                --i;
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
    }
    // Pads to at least one integer digit plus two decimals: "00" becomes "000" -> "0" and "00".
    while (kept.size() < 3)
        kept.prepend(QLatin1Char('0'));
    QString intPart = kept.left(kept.size() - 2);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    const QString frac = kept.right(2);
    QString s = intPart + sep + frac;
    // As in fixed2, a value that rounds to zero loses its minus sign.
    const bool zero = intPart == QLatin1String("0") && frac == QLatin1String("00");
    if (v < 0 && !zero)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString formatFixed2(double v) { return fixed2Double(v, localeSep()); }
QString formatFixed2Dot(double v) { return fixed2Double(v, QLatin1Char('.')); }

// Skips leading blanks and tabs only, takes an optional sign, then ASCII digits and at most one
// separator, which is stored as a dot; when commaToo is set a comma counts as that separator.
// Example: "12,5 kg" gives 12.5 with commaToo and 12 without it.
static double parseLeading(const QString &text, bool commaToo) {
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QString num;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        num += text[i++];
    bool digits = false, dot = false;
    while (i < n) {
        QChar c = text[i];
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
    // A lone sign or separator ("-", ".") holds no digit and yields 0.
    if (!digits)
        return 0.0;
    // Optional exponent, as the classic parse accepts it ("1E3").
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        QString ex = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            ex += text[j++];
        bool exDigits = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ex += text[j++];
            exDigits = true;
        }
        // The exponent is kept only when digits follow it: "1E3" gives 1000, while "1E" and "1E+"
        // give 1.
        if (exDigits)
            num += ex;
    }
    bool ok = false;
    double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

double LeadingNumber(const QString &text) { return parseLeading(text, false); }
double LeadingNumberTyped(const QString &text) { return parseLeading(text, true); }

// Stricter than LeadingNumberTyped: after trimming, anything other than ASCII digits and the first
// comma or point rejects the whole text, so "1,5" gives 1.5 but "1,5,0", "-1" and "12 kg" give
// nothing.
std::optional<double> ParseTypedNumber(const QString &text) {
    const QString t = text.trimmed();
    bool digits = false, sep = false;
    QString norm;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            norm += c;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !sep) {
            sep = true;
            norm += QLatin1Char('.');
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double v = norm.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace brivex
