#pragma once
// The lettering price calculation as a pure function: the main window gathers
// what it reads of its controls into a CalcInput, ComputeCalc returns every
// caption, tooltip, colour and enabled state, and the window writes them.
//
// Money is Currency (ten-thousandths): a double becomes an amount rounding
// half to even at the fourth decimal; labels show two decimals rounded half
// away from zero.
#include "core/foundation/Currency.h"
#include "core/platform/AppError.h"
#include "core/platform/TextCounts.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace brivex {

struct CalcInput {
    // Editor rtfText. `text` (the whole text, paragraphs separated by CR LF)
    // is only read when selLength < 1, so a caller may leave it empty then.
    int selLength = 0;
    QString selText;
    QString text;
    QString selFontName; // "" when the selection mixes fonts
    int caretLine = 0;   // zero-based line of the caret (wrapped lines counted)
    int selStart = 0;

    // Letter height: selected index of cboBuchstabenhöhe, the name of that
    // row and the List1 price cell of that row ("" when there is none).
    int heightIndex = -1;
    QString heightName;
    QString priceCell;

    QString pieces;         // txtStück
    QString surchargeEuro;  // txtProzentDM
    QString discountEuro;   // txtRabattDM
    QString fixedSurcharge; // text of cboAufpreis
    QString fixedDiscount;  // text of cboRabatt
    Currency addOnPerPiece; // AddOnPerPiece

    int16_t vatPercent = 0;
    QString heightUnit;
    int16_t countBlanks = 0;

    QString panel1Text; // status bar panel 1

    // The counted length of the priced text when the caller has it already
    // (CountedLength of selText or text); the texts are then not read again.
    std::optional<int32_t> countedLength;
    // With countedLength: the object characters (pictures, notes) of that
    // text, which are not priced.
    int32_t countedObjects = 0;

    bool operator==(const CalcInput &) const = default;
};

// The result labels, in the order Calc writes them.
enum class CalcLabel {
    lblTextlenBox,
    lblTH,
    lblPreisNetto,
    lblStückp,
    lblPNettoAuf,
    lblPreisNettoGesamt,
    lblBruttoGesamt,
    lblEURO,
    lblEURObrutto,
    lblMwstAnteil,
    lblMwstG,
    lblMwstSatz,
    lblMwstG1,
    lblAufpreisSolo,
    lblEinzelpreisZeichen,
    lblEinzelBrutto,
    lbltexthöhe,
    Count
};
constexpr int CalcLabelCount = int(CalcLabel::Count);
// The objectName of a result label.
QString calcLabelName(CalcLabel label);

struct CalcLabelText {
    QString caption;
    std::optional<QString> tooltip; // nullopt: the tooltip is left as it is
};

// Colours in the program's form (red + 256 green + 65536 blue).
constexpr int CalcRed = 0x0000FF;
constexpr int CalcGreen = 0x00C000;

struct CalcResult {
    // The selection is exactly CR LF: nothing else is set and the
    // window changes nothing.
    bool skipped = false;

    int32_t textLength = 0;
    double price = 0;  // price per character
    Currency netPrice; // NetPrice
    Currency piecePrice;
    Currency total;         // T
    Currency gross;         // G
    Currency adjustmentSum; // AdjustmentSum

    std::array<CalcLabelText, CalcLabelCount> labels;
    const CalcLabelText &label(CalcLabel l) const { return labels[size_t(l)]; }

    // Fore colour of lblPreisNettoGesamt, lblMwstG, lblBruttoGesamt,
    // lblNettoDM, lblMwstG1 and lblBruttoDM.
    int totalsColour = CalcGreen;

    bool inputsEnabled = false; // surcharge/discount inputs
    // The nineteen document commands: some counted text, or a picture or a
    // note in the text counted.
    bool documentCommandsEnabled = false;

    QString panel1Tooltip;
    QString panel2Text;

    // An arithmetic error (an amount out of range): the money labels then
    // show CalcOverflowText, the totals are red, and NetPrice and
    // AdjustmentSum are 0, so nothing of the failed run can be recorded,
    // printed or added to the calculator. Everything else is filled as usual.
    std::optional<AppError> error;
};

// What a money label shows when its amount could not be computed.
inline const QString CalcOverflowText = QStringLiteral("Überlauf");

// A floating-point value shown with two decimals, rounded half away from zero
// from the double itself (never through an amount of four decimals); the
// locale's decimal separator, or a point when dot is set.
QString FormatTwoDecimals(double value, bool dot = false);

// Counts the characters that are priced (code points: a character outside
// the BMP is one): every CR LF pair removed (a lone CR
// or LF counts), blanks (character 32) removed unless countBlanks is 1, and
// every object character U+FFFC (a picture or a note mark) removed.
int32_t CountedLength(const QString &text, bool countBlanks);
// The same from a text's counts.
int32_t CountedLength(const TextCounts &counts, bool countBlanks);

CalcResult ComputeCalc(const CalcInput &in);

// --- coupling of a percent field with its euro field ----------------------
// Both return the text for the partner field with a point as the decimal
// separator ("2.94"), or nullopt when it cannot be derived from the net price.
// Percent -> euro: netPrice * percent / 100, two decimals.
std::optional<QString> EuroFromPercent(Currency netPrice, const QString &percentText);
// Euro -> percent: (100 * (netPrice + euro)) / netPrice - 100, two decimals;
// nullopt when netPrice is 0.
std::optional<QString> PercentFromEuro(Currency netPrice, const QString &euroText);

} // namespace brivex
