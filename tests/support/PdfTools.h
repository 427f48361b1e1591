#pragma once
// Reads printouts back: text with poppler's pdftotext, word boxes with
// pdftotext -bbox, page pictures with pdftoppm.
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace brivex::test {

struct PdfWord {
    int page = 0;                                  // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points from the page's top left
    QString text;
};

// pdftotext -layout, one entry per page (empty list when the file cannot be read).
QStringList pdfPages(const QString &pdf);
// Every word with its box.
std::vector<PdfWord> pdfWords(const QString &pdf);
// Words of one page.
std::vector<PdfWord> pdfWordsOnPage(const QString &pdf, int page);
// Page (from 1) rendered at dpi; a null image on failure.
QImage pdfPageImage(const QString &pdf, int page, int dpi, const QString &pngPath = QString());

} // namespace brivex::test
