#pragma once
// Money: a signed 64-bit count of ten-thousandths. Sums, differences and
// products with integers are exact; a result outside the range is error 6.
#include <QString>
#include <cstdint>
#include <optional>

namespace brivex {

class Currency {
  public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    // Rounds half to even to four decimals; out of range or not finite: AppError 6.
    static Currency fromDouble(double value);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / 10000.0; }

    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    Currency operator*(int64_t n) const;
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    auto operator<=>(const Currency &) const = default;

    // Two decimals, rounded half away from zero, the default locale's decimal
    // separator, no grouping, leading minus; unit appended after a blank when
    // given ("12,50 EUR").
    QString format(const QString &unit = QString()) const;
    // The stored form: dot as separator ("12.50 EUR" for unit "EUR").
    QString formatDot(const QString &unit = QString()) const;

  private:
    int64_t m_raw = 0;
};

// Formats a plain number with two decimals, half away from zero, the
// locale's separator and no grouping (the "0.00" pattern).
QString formatFixed2(double value);
QString formatFixed2Dot(double value);

// The leading-number parse: the number at the start of the text after leading
// blanks, dot as the decimal separator, ignoring what follows; 0 when the text
// does not start with a number.
double LeadingNumber(const QString &text);
// Same, for a number typed by the user: a comma is read as the decimal
// separator too, whatever the system locale says.
double LeadingNumberTyped(const QString &text);
// A whole typed number: digits with at most one comma or point as the
// decimal separator, blanks around it allowed; nothing else.
std::optional<double> ParseTypedNumber(const QString &text);

} // namespace brivex
