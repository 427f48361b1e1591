#pragma once
// A price list as a plain-text table for the clipboard and the printout:
// two empty lines, the heading, the unit line, an empty line, then one line
// per row with the name in a 40-character field and the price cell
// right-aligned so that every price ends in column 65. Lines end in CR LF.
#include <QString>
#include <QStringList>
#include <functional>

namespace brivex {

constexpr int PriceTextNameWidth = 40;
constexpr int PriceTextPriceWidth = 25;

// names and cells are parallel (cells as the list holds them, leading blanks
// included). A name longer than its field is written on a line of its own
// and its price on the next line, so the price column stays aligned.
// progress, when given, is called with the row index after each row.
QString buildPriceListText(const QStringList &names, const QStringList &cells,
                           const QString &heightUnit,
                           const std::function<void(int)> &progress = {});

} // namespace brivex
