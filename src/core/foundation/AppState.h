#pragma once
// The owners of the program's state, each made once by the main window and
// handed to the windows that use it:
//   ProgramSettings   the settings of Tandrel.ini, the fixed tables of
//                     Brivex.ini and the per-user store values; the start
//                     loads them (Settings.h), the settings dialog edits them,
//                     the exit saves them.
//   DocumentState     the document's path and saved flag (the document side).
//   EditorState       the editor's remembered selection, the formatting
//                     toolbar's letters and the last search text.
//   LastCalculation   what the latest price calculation left for the other
//                     commands (the calculation side).
#include "core/foundation/Currency.h"

#include <QString>
#include <QStringList>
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

struct ProgramSettings {
    // Tandrel.ini
    int16_t VatPercent = 0;
    QString HeightUnit;
    int16_t CalculatorOnTop = 0;
    int16_t CountBlanks = 0;
    QString ReminderSoundFile;

    // Fixed tables (Brivex.ini; counts in Tandrel.ini)
    AdjustmentTable SurchargeTable;
    AdjustmentTable DiscountTable;

    // Per-user store values
    QString VersionText; // "1.4"
    QString BuildText;   // "321"
    QString RgfSetting;
    QString SyncSetting;
    QString CompanyAddress;
    int16_t SavedWindowState = 0;
    bool ReminderSignal = false;
    // The document the program last worked on ("LastFile"): the start hands
    // it to the document state, the exit takes it back from there.
    QString LastFile;

    // Legacy entries of Brivex.ini: read at every start, used by nothing else.
    int16_t LegacyIndexP1 = 0;
    int16_t LegacyIndexP2 = 0;
    std::array<QString, AdjustmentTable::Slots + 1> LegacyHeights; // "Versalienhöhe", 1..105
    std::array<QString, 501> LegacyPrices;                         // "Preise2", 1..500
    // Remarks of Brivex.ini read without a value of their own (a remark
    // section longer than its value section, a gap among the values): kept
    // in file order and written back after the remarks of the rows, so no
    // remark that was read is lost at exit.
    QStringList LooseSurchargeRemarks;
    QStringList LooseDiscountRemarks;
};

struct DocumentState {
    QString DocumentPath;
    int DocumentSaved = 0;
};

// What the editor side keeps between its events and the document commands.
struct EditorState {
    int EditorSelStart = 0;
    int EditorSelLength = 0;
    QString BoldState; // "S" until the toolbar timer has looked
    QString ItalicState;
    QString UnderlineState;
    // The last search text of find, shared by the editor and the container.
    QString LastSearchText;
};

struct LastCalculation {
    Currency NetPrice;
    int64_t TextLength = 0;
    Currency AdjustmentSum;
    // Calculator add-on per piece (sum of the checked calculator rows), read
    // by the calculation.
    Currency AddOnPerPiece;
};

constexpr int VersionMajor = 1;
constexpr int VersionMinor = 4;
constexpr int VersionRevision = 321;

} // namespace brivex
