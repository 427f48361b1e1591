#pragma once
// The page printer: every printout of the program goes through PrintRichText.
//
// Page layout (positions in twips from the top left of the printable area,
// m the margin, W x H the printable area):
//   header text at (m, m) in the given font, a rule under it from m to W - m;
//   the box's formatted text, page by page, between the header rule and the
//   footer rule;
//   the footer rule at yF = H - (footer height + m); 8 printer pixels below
//   it the footer text at the left margin and "Seite: n" ending at W - m.
// Header and footer heights are measured in the given font.
//
// One call is one print job on the current printer (see platform/Printer.h),
// with the printer's copy count. Errors are reported here, in a box titled
// "Brivex Print Control", and the call returns normally. A job that fails
// half way is never left open: it is cancelled where the printer can cancel,
// otherwise ended (a CUPS queue then gets the pages drawn so far); a partial
// PDF file is removed. The layout is done before the job starts, so only the
// printer itself can fail once pages are being drawn.
#include <QFont>
#include <QString>
#include <functional>

class QTextDocument;

namespace brivex {

// Prints a copy of the whole document (a box's document() or one that is not
// shown); the document itself is not changed or laid out again. margin: twips
// on all four sides (callers pass 1440).
void PrintRichText(const QTextDocument &document, int margin, const QString &header,
                   const QString &footer, const QFont &font);

// Gives the whole document one plain format for printing: Arial at points,
// not bold, italic or underlined, black.
void SetPlainPrintFormat(QTextDocument &document, double points);

namespace printtest {
// Called before each page is drawn with the page number (from 1); a hook
// that throws makes the job fail at that page. An empty function removes it.
void setPageHook(std::function<void(int page)> hook);
// Pages of the last job that completed (0 when it failed).
int lastPageCount();
} // namespace printtest

} // namespace brivex
