#pragma once
// The program's module-level values: settings, fixed tables, price results
// and document state. Every window may read them; the settings dialog edits
// them; the start-up loads and the exit saves them.
#include "core/foundation/Currency.h"

#include <QString>
#include <array>
#include <cstdint>

namespace brivex {

// A fixed surcharge or discount table. Slots are numbered 1 to 105 (slot 0 is
// unused). count includes the fixed first row "0.00 EUR -> FEST", so user
// row r sits in slot r and rows fill slots 1..count-1; at most 100.
struct AdjustmentTable {
    static constexpr int Slots = 105;
    static constexpr int MaxCount = 100;
    std::array<QString, Slots + 1> values;
    std::array<QString, Slots + 1> remarks;
    int16_t count = 0;
};

namespace state {

// Settings (Tandrel.ini)
extern int16_t VatPercent;
extern QString HeightUnit;
extern int16_t CalculatorOnTop;
extern int16_t CountBlanks;
extern QString ReminderSoundFile;

// Fixed tables (Brivex.ini; counts in Tandrel.ini)
extern AdjustmentTable SurchargeTable;
extern AdjustmentTable DiscountTable;

// Per-user store values
extern QString VersionText; // "1.4"
extern QString BuildText;   // "321"
extern QString RgfSetting;
extern QString SyncSetting;
extern QString CompanyAddress;
extern int16_t SavedWindowState;
extern bool ReminderSignal;

// Document state
extern QString DocumentPath;
extern int DocumentSaved;

// Editor state kept by the document side; reset by the start-up.
extern int EditorSelStart;
extern int EditorSelLength;
extern QString BoldState; // "S" until the toolbar timer has looked
extern QString ItalicState;
extern QString UnderlineState;
extern bool SortStarted;
// The last search text of find, shared by the editor and the container.
extern QString LastSearchText;

// Price results written by Calc
extern Currency NetPrice;
extern int64_t TextLength;
extern Currency AdjustmentSum;
// Calculator add-on per piece (sum of the checked calculator rows), read by Calc.
extern Currency AddOnPerPiece;

// Row edit modes shared by modal windows that are never open together.
extern int EditMode;
extern int EditModeOrSortRun;

// Back to the values of a fresh process (tests).
void resetAll();

} // namespace state

constexpr int VersionMajor = 1;
constexpr int VersionMinor = 4;
constexpr int VersionRevision = 321;

} // namespace brivex
