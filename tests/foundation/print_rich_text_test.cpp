// The page printer on PDF output, read back with poppler.
#include "TestEnv.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "platform/PrintRichText.h"
#include "platform/Printer.h"
#include "support/PdfTools.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QUrl>
#include <gtest/gtest.h>

using namespace brivex;
using namespace brivex::test;

namespace {

const QString kHeader = QStringLiteral("Brivex 1.4 Kopfzeile");
const QString kFooter = QStringLiteral("Brivex Fusszeile");

class PrintRichTextTest : public BrivexTest {
  protected:
    void SetUp() override {
        pdf = env.file(QStringLiteral("druck.pdf"));
        Printer::setOutputPdf(pdf);
        font = QFont(QStringLiteral("Arial"));
        font.setPointSizeF(9.75);
    }
    void print(QTextEdit &box, int margin = 1440) {
        PrintRichText(*box.document(), margin, kHeader, kFooter, font);
    }

    // A box with the lines "Zeile 1" .. "Zeile n".
    static void fillLines(QTextEdit &box, int n, double pointSize = 10) {
        QStringList lines;
        for (int i = 1; i <= n; ++i)
            lines << QStringLiteral("Zeile %1").arg(i);
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(pointSize);
        box.document()->setDefaultFont(f);
        box.setPlainText(lines.join(QLatin1Char('\n')));
    }

    // The file of the last printout (each printout of a run has its own).
    static QString printed() { return Printer::lastPdf(); }

    QString pdf;
    QFont font;
};

// Rows of a page image that carry a dark run longer than half the page: the rules.
std::vector<int> ruleRows(const QImage &img) {
    std::vector<int> rows;
    for (int y = 0; y < img.height(); ++y) {
        int run = 0, best = 0;
        for (int x = 0; x < img.width(); ++x) {
            run = qGray(img.pixel(x, y)) < 160 ? run + 1 : 0;
            best = std::max(best, run);
        }
        if (best > img.width() / 2 && (rows.empty() || y > rows.back() + 2))
            rows.push_back(y);
    }
    return rows;
}

const PdfWord *findWord(const std::vector<PdfWord> &words, const QString &text) {
    for (const PdfWord &w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

} // namespace

TEST_F(PrintRichTextTest, EmptyBoxPrintsOnePageWithTheWholeFrame) {
    QTextEdit box;
    print(box);
    ASSERT_TRUE(dlg::shownBoxes().empty()) << dlg::shownBoxes().front().prompt.toStdString();
    const QStringList pages = pdfPages(printed());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(kHeader));
    EXPECT_TRUE(pages[0].contains(kFooter));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Seite: 1")));
    EXPECT_EQ(ruleRows(pdfPageImage(printed(), 1, 100)).size(), 2u);
}

// Places of the frame, in points of the PDF (1 inch margin = 72 pt from the
// printable area), and every line of a long text exactly once, in order.
TEST_F(PrintRichTextTest, LongTextBreaksIntoFramedNumberedPages) {
    QTextEdit box;
    fillLines(box, 700);
    print(box);
    ASSERT_TRUE(dlg::shownBoxes().empty());
    const QStringList pages = pdfPages(printed());
    ASSERT_GE(pages.size(), 12);
    const std::vector<PdfWord> words = pdfWords(printed());

    int expected = 1;
    double rightEdge = -1;
    for (int p = 1; p <= pages.size(); ++p) {
        SCOPED_TRACE(p);
        const QString &page = pages[p - 1];
        EXPECT_TRUE(page.contains(kHeader));
        EXPECT_TRUE(page.contains(kFooter));
        EXPECT_TRUE(page.contains(QStringLiteral("Seite: %1").arg(p)));
        // The page number ends at the right margin on every page.
        const PdfWord *seite = nullptr, *number = nullptr;
        for (const PdfWord &w : words) {
            if (w.page != p)
                continue;
            if (w.text == QLatin1String("Seite:"))
                seite = &w;
            if (seite && w.text == QString::number(p) && std::abs(w.yMin - seite->yMin) < 0.5)
                number = &w;
        }
        ASSERT_TRUE(seite && number);
        if (rightEdge < 0)
            rightEdge = number->xMax;
        EXPECT_NEAR(number->xMax, rightEdge, 0.3) << "page number of page " << p;
        // The body lines go on where the last page stopped.
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (!t.startsWith(QLatin1String("Zeile ")))
                continue;
            EXPECT_EQ(t, QStringLiteral("Zeile %1").arg(expected));
            ++expected;
        }
    }
    EXPECT_EQ(expected, 701);
    EXPECT_EQ(printtest::lastPageCount(), pages.size());
    EXPECT_EQ(ruleRows(pdfPageImage(printed(), 12, 100)).size(), 2u);
}

// Header and footer heights come from the font they are printed in: with a
// header font much larger than the body's the body still starts below the
// header rule and ends above the footer rule.
TEST_F(PrintRichTextTest, BodyStaysBetweenTheRulesWhateverTheHeaderFont) {
    for (double size : {6.0, 9.75, 28.0}) {
        SCOPED_TRACE(size);
        font.setPointSizeF(size);
        QTextEdit box;
        fillLines(box, 120);
        print(box);
        const int dpi = 144;
        const QImage img = pdfPageImage(printed(), 1, dpi);
        const std::vector<int> rules = ruleRows(img);
        ASSERT_EQ(rules.size(), 2u);
        const double headerRule = rules[0] * 72.0 / dpi, footerRule = rules[1] * 72.0 / dpi;
        const std::vector<PdfWord> words = pdfWordsOnPage(printed(), 1);
        double top = 1e9, bottom = -1;
        for (const PdfWord &w : words) {
            if (w.text != QLatin1String("Zeile"))
                continue;
            top = std::min(top, w.yMin);
            bottom = std::max(bottom, w.yMax);
        }
        EXPECT_GE(top, headerRule - 1.0);
        EXPECT_LE(bottom, footerRule + 1.0);
        const PdfWord *head = findWord(words, QStringLiteral("Kopfzeile"));
        ASSERT_TRUE(head);
        EXPECT_LE(head->yMax, headerRule + 1.0);
        const PdfWord *foot = findWord(words, QStringLiteral("Fusszeile"));
        ASSERT_TRUE(foot);
        EXPECT_GE(foot->yMin, footerRule - 1.0);
    }
}

TEST_F(PrintRichTextTest, NoPrinterShowsTheMessageAndReturns) {
    Printer::setPretendNoPrinter(true);
    QTextEdit box;
    fillLines(box, 5);
    print(box);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Fehler: Kein Drucker installiert!"));
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Brivex Print Control"));
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::OkOnly); // OK only, no icon
    EXPECT_FALSE(QFile::exists(pdf));
}

// A job that fails on its second page is not left open: the partial file is
// gone, the error is shown with its number, and the next job prints.
TEST_F(PrintRichTextTest, JobFailingHalfWayIsAbortedAndTheNextOnePrints) {
    QTextEdit box;
    fillLines(box, 200);
    printtest::setPageHook([](int page) {
        if (page == 2)
            throw AppError(err::DiskFull);
    });
    print(box);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Fehler: 61. Datenträger voll"));
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Brivex Print Control"));
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::OkOnly);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(printtest::lastPageCount(), 0);

    printtest::setPageHook({});
    dlg::shownBoxes().clear();
    print(box);
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_GE(pdfPages(printed()).size(), 2);
}

// Content that never fits the body (a picture taller than the body, or a
// body shorter than one line) still ends after a few pages; a margin that
// leaves no body at all is refused before anything is printed.
TEST_F(PrintRichTextTest, PagesWhereNothingFitsEndTheJob) {
    {
        QTextEdit box;
        QImage tall(20, 3000, QImage::Format_RGB32);
        tall.fill(Qt::darkGray);
        box.document()->addResource(QTextDocument::ImageResource,
                                    QUrl(QStringLiteral("bild://hoch")), tall);
        QTextCursor c(box.document());
        c.insertText(QStringLiteral("Anfang\n"));
        QTextImageFormat img;
        img.setName(QStringLiteral("bild://hoch"));
        c.insertImage(img);
        c.insertText(QStringLiteral("\nEnde"));
        print(box);
        EXPECT_TRUE(dlg::shownBoxes().empty());
        const QStringList pages = pdfPages(printed());
        ASSERT_GE(pages.size(), 2);
        EXPECT_LE(pages.size(), 4);
        EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("Ende")));
    }
    {
        QTextEdit box;
        fillLines(box, 3, 200); // lines far taller than the body
        print(box, 5200);
        EXPECT_TRUE(dlg::shownBoxes().empty());
        const int pages = pdfPages(printed()).size();
        EXPECT_GE(pages, 1);
        EXPECT_LE(pages, 20); // each line runs over a few pages of its own
    }
    {
        QFile::remove(pdf);
        QTextEdit box;
        fillLines(box, 3);
        print(box, 9000); // wider than half the page
        ASSERT_EQ(dlg::shownBoxes().size(), 1u);
        EXPECT_EQ(dlg::shownBoxes()[0].prompt,
                  QStringLiteral("Fehler: 5. Ungültiger Prozeduraufruf oder ungültiges Argument"));
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// The box is printed from a copy: its document, layout and selection stay as they were.
TEST_F(PrintRichTextTest, TheBoxOnScreenIsNotTouched) {
    QTextEdit box;
    box.resize(300, 200);
    fillLines(box, 150);
    QTextCursor c = box.textCursor();
    c.setPosition(7);
    c.setPosition(20, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
    const QSizeF sizeBefore = box.document()->size();
    const QSizeF pageBefore = box.document()->pageSize();
    QSignalSpy changes(box.document(), &QTextDocument::contentsChange);
    QSignalSpy layoutChanges(box.document()->documentLayout(),
                             &QAbstractTextDocumentLayout::documentSizeChanged);
    print(box);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(layoutChanges.count(), 0);
    EXPECT_EQ(box.document()->size(), sizeBefore);
    EXPECT_EQ(box.document()->pageSize(), pageBefore);
    EXPECT_EQ(box.textCursor().selectionStart(), 7);
    EXPECT_EQ(box.textCursor().selectionEnd(), 20);
    EXPECT_GE(pdfPages(printed()).size(), 3);
}

// The copy count stays set for every later job; a PDF file gets each copy in turn.
TEST_F(PrintRichTextTest, CopyCountAppliesToEveryJobUntilChanged) {
    QTextEdit box;
    box.setPlainText(QStringLiteral("Kurz"));
    Printer::setCopies(2);
    print(box);
    EXPECT_EQ(pdfPages(printed()).size(), 2);
    print(box);
    EXPECT_EQ(pdfPages(printed()).size(), 2);
    Printer::setCopies(1);
    print(box);
    EXPECT_EQ(pdfPages(printed()).size(), 1);
}

// The box's own font prints at its size in points, as on screen, whatever
// the printer's resolution; tab stops scale with it.
TEST_F(PrintRichTextTest, BodyKeepsTheBoxFontSizeAndTabs) {
    QTextEdit box;
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPointSizeF(20);
    box.setFont(mono);
    box.setPlainText(QStringLiteral("Ab\tTab"));
    print(box);
    const std::vector<PdfWord> words = pdfWordsOnPage(printed(), 1);
    const PdfWord *big = findWord(words, QStringLiteral("Ab"));
    const PdfWord *tab = findWord(words, QStringLiteral("Tab"));
    ASSERT_TRUE(big && tab);
    EXPECT_NEAR(big->yMax - big->yMin, 20 * 1.17, 3.0); // ascent + descent of a 20 pt face
    // The default tab stop is 80 screen pixels: 60 pt from the body's left edge.
    EXPECT_NEAR(tab->xMin - big->xMin, 80 * 72.0 / 96.0, 1.0);
}
