#pragma once
// The roll-goods arithmetic: a cut of length x width, in m, cm or mm, priced
// per square metre, times a number of pieces, plus VAT; and the text block
// that records one such calculation in the text container.
#include "core/foundation/Currency.h"

#include <QString>

namespace brivex {

enum class RollUnit { Metre, Centimetre, Millimetre };

// "m", "cm", "mm"
QString rollUnitText(RollUnit unit);

struct RollGoodsResult {
    Currency piece; // net price of one piece
    Currency net;   // net total of all pieces
    Currency vat;   // VAT share of the net total
    Currency gross; // net + VAT
};

// length, width in the given unit; pricePerSqm in euro; pieces may be a
// fraction; vatPercent a whole number. An amount beyond the money range
// throws AppError 6.
RollGoodsResult calcRollGoods(double length, double width, RollUnit unit, double pricePerSqm,
                              double pieces, int vatPercent);

// Everything one record shows, as the window holds it.
struct RollGoodsRecordData {
    QString foilName;
    QString priceCell;  // the stored price cell, blanks allowed
    QString piecesText; // txtStück as typed
    QString lengthText; // txtHöhe
    QString widthText;  // txtBreite
    RollUnit unit = RollUnit::Metre;
    RollGoodsResult result;
    int vatPercent = 0;
};

// Euro to DM, the fixed conversion rate.
constexpr double DmPerEuro = 1.95583;

// The whole record, to be appended to the container text as it stands: it
// starts with a line break and ends with a rule of 125 "-" and an empty line.
QString rollGoodsRecordText(const RollGoodsRecordData &d);

} // namespace brivex
