#pragma once
// The records the text container collects: the lettering record of the main
// window's calculation and the frame every record shares.
//
// A record is plain text with CR LF line ends: an opening (CR LF, the header,
// two line ends), label lines (label, tabs, value), and the closing (CR LF,
// a rule of 125 "-", CR LF, CR LF).
#include "core/mainwindow/Calc.h"

#include <QString>
#include <array>

namespace brivex {

// The rule that closes every record.
QString recordRule();

// What a lettering record shows: the quoted text, the font, the piece count
// as typed, the height unit, and the captions of the result labels exactly as
// the calculation wrote them (indexed by CalcLabel).
struct LetteringRecordInput {
    QString quoted;     // selection, else the whole text (CR LF breaks)
    QString fontName;   // "" when the selection mixes fonts
    QString heightUnit; // HeightUnit
    QString pieces;     // txtStück as typed
    std::array<QString, CalcLabelCount> captions;

    QString &caption(CalcLabel l) { return captions[size_t(l)]; }
    const QString &caption(CalcLabel l) const { return captions[size_t(l)]; }
    // The captions of a calculation's labels.
    void takeCaptions(const CalcResult &r);
};

// The whole lettering record, opening to closing.
QString LetteringRecordText(const LetteringRecordInput &in);

} // namespace brivex
