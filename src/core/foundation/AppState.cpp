/*
 * Defines the program-wide state variables of brivex::state: settings, fixed tables, store values,
 * the document, the editor and the last calculation. Each starts at zero, false, empty or a
 * default Currency or table. resetAll puts every one of them back to that same starting value, so
 * state after a reset matches state at program start.
 */
#include "core/foundation/AppState.h"

namespace brivex::state {

int16_t VatPercent = 0;
QString HeightUnit;
int16_t CalculatorOnTop = 0;
int16_t CountBlanks = 0;
QString ReminderSoundFile;
AdjustmentTable SurchargeTable;
AdjustmentTable DiscountTable;
QString VersionText;
QString BuildText;
QString RgfSetting;
QString SyncSetting;
QString CompanyAddress;
int16_t SavedWindowState = 0;
bool ReminderSignal = false;
QString DocumentPath;
int DocumentSaved = 0;
int EditorSelStart = 0;
int EditorSelLength = 0;
QString BoldState;
QString ItalicState;
QString UnderlineState;
bool SortStarted = false;
QString LastSearchText;
Currency NetPrice;
int64_t TextLength = 0;
Currency AdjustmentSum;
Currency AddOnPerPiece;
int EditMode = 0;
int EditModeOrSortRun = 0;

// Assigns each variable the same value as its definition above; a variable added to the list must
// also be added here, or it keeps its old value across a reset.
void resetAll() {
    VatPercent = 0;
    HeightUnit.clear();
    CalculatorOnTop = 0;
    CountBlanks = 0;
    ReminderSoundFile.clear();
    // A default-constructed table has count 0 and every value and remark slot empty, so both
    // tables hold no rows after the reset.
    SurchargeTable = AdjustmentTable{};
    DiscountTable = AdjustmentTable{};
    VersionText.clear();
    BuildText.clear();
    RgfSetting.clear();
    SyncSetting.clear();
    CompanyAddress.clear();
    SavedWindowState = 0;
    ReminderSignal = false;
    DocumentPath.clear();
    DocumentSaved = 0;
    EditorSelStart = 0;
    EditorSelLength = 0;
    BoldState.clear();
    ItalicState.clear();
    UnderlineState.clear();
    SortStarted = false;
    LastSearchText.clear();
    NetPrice = Currency();
    TextLength = 0;
    AdjustmentSum = Currency();
    AddOnPerPiece = Currency();
    EditMode = 0;
    EditModeOrSortRun = 0;
}

} // namespace brivex::state
