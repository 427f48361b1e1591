#pragma once
// What the offer print dialog reads of the window whose job it prints: the
// editor (read only), the last calculation, the piece count as typed, the
// document's name as status-bar panel 1 shows it ("" when unnamed), the
// document's path, whether records were sent to the text container, and the
// settings the printout names (the company address, the unit of the
// heights). The main window hands these in (offerSourceOf,
// mainwindow/MainOfferSource.h).
#include <QString>
#include <functional>

namespace brivex {

class RichBox;
struct CalcResult;

struct OfferSource {
    std::function<const RichBox &()> editor;
    std::function<const CalcResult &()> lastCalc;
    std::function<QString()> piecesText;
    std::function<QString()> documentPanelText;
    std::function<bool()> containerHoldsRecords;
    std::function<QString()> documentPath;
    std::function<QString()> companyAddress;
    std::function<QString()> heightUnit;
};

} // namespace brivex
