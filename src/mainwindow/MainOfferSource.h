#pragma once
// The main window as the source of what the offer print dialog prints.
#include "editor/OfferSource.h"

namespace brivex {

class frmMain;

// Reads main's editor, last calculation, piece count, document name and
// container state whenever the dialog asks; main outlives the dialog.
OfferSource offerSourceOf(const frmMain *main);

} // namespace brivex
