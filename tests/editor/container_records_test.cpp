// The lettering record and the container's window-free rules.
#include "RecordExample.h"
#include "TestEnv.h"
#include "core/editor/ContainerRules.h"
#include "core/editor/LetteringRecord.h"
#include "core/mainwindow/Calc.h"

#include <gtest/gtest.h>

using namespace brivex;

namespace {

// The worked example as calculation input: no free discount, height row 0 named "50", price cell
// "1.40 EUR".
CalcInput workedExampleInput() {
    CalcInput in;
    in.text = QStringLiteral("Werbung");
    in.selFontName = QStringLiteral("Arial");
    in.heightIndex = 0;
    in.heightName = QStringLiteral("50");
    in.priceCell = QStringLiteral("1.40 EUR");
    in.pieces = QStringLiteral("3");
    in.surchargeEuro = QStringLiteral("5.00");
    in.discountEuro = QStringLiteral("0.00");
    in.fixedSurcharge = QStringLiteral("10 %");
    in.fixedDiscount = QStringLiteral("2.50 EUR");
    in.vatPercent = 19;
    in.heightUnit = QStringLiteral("mm");
    return in;
}

// The record shows the figures ComputeCalc derives from the input; the quoted text, font, unit and
// pieces come in beside them.
LetteringRecordInput recordOf(const CalcInput &calc, const QString &quoted) {
    LetteringRecordInput r;
    r.quoted = quoted;
    r.fontName = calc.selFontName;
    r.heightUnit = calc.heightUnit;
    r.pieces = calc.pieces;
    r.takeCaptions(ComputeCalc(calc));
    return r;
}

TEST(LetteringRecord, WorkedExampleByteForByte) {
    const QString record =
        LetteringRecordText(recordOf(workedExampleInput(), QStringLiteral("Werbung")));
    EXPECT_EQ(record.toUtf8(), test::workedExampleRecord().toUtf8());
    // The frame: opens with a line end, ends with the rule and one empty line.
    EXPECT_TRUE(record.startsWith(QStringLiteral("\r\nZu Kalkulierender Text: \r\n\r\n")));
    // Three CR LF after the last line, then the 125-dash rule and one empty line.
    EXPECT_TRUE(record.endsWith(QStringLiteral("\r\n\r\n\r\n\r\n") + recordRule() +
                                QStringLiteral("\r\n\r\n")));
}

TEST(LetteringRecord, QuotedTextKeepsItsLineBreaksAndMixedFontsGiveAnEmptyName) {
    LetteringRecordInput in = recordOf(workedExampleInput(), QStringLiteral("Zeile 1\r\nZeile 2"));
    // An empty font name, as for mixed fonts, still gives the font line with an empty value.
    in.fontName.clear();
    const QString record = LetteringRecordText(in);
    EXPECT_TRUE(record.contains(
        QStringLiteral("\r\n\"Zeile 1\r\nZeile 2\"\r\n\r\nSchriftart: \t\t\t\r\n")));
}

TEST(LetteringRecord, HeightLineNeverDoublesTheUnit) {
    struct Case {
        const char *height, *unit, *line;
    };
    // The unit is appended after a space unless the height already ends in it, ignoring case,
    // right after a digit or a space. "5 cm" ends in "m" only inside "cm", so " m" is added.
    const Case cases[] = {
        {"50", "mm", "Texthöhe in mm: \t\t\t50 mm\r\n"},
        {"20 mm", "mm", "Texthöhe in mm: \t\t\t20 mm\r\n"},
        {"20mm", "mm", "Texthöhe in mm: \t\t\t20mm\r\n"},
        {"20 MM", "mm", "Texthöhe in mm: \t\t\t20 MM\r\n"},
        {"3", "cm", "Texthöhe in cm: \t\t\t3 cm\r\n"},
        {"5 cm", "m", "Texthöhe in m: \t\t\t5 cm m\r\n"}, // "cm" is not the unit m
        {"0", "Zoll", "Texthöhe in Zoll: \t\t\t0 Zoll\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        LetteringRecordInput in;
        in.heightUnit = QString::fromUtf8(c.unit);
        // Only the height caption is set; the test looks at nothing but the height line.
        in.caption(CalcLabel::lbltexthöhe) = QString::fromUtf8(c.height);
        EXPECT_TRUE(LetteringRecordText(in).contains(QString::fromUtf8(c.line)));
    }
}

// No surcharge, a free discount of 4.00 plus the fixed 2.50 gives 6.50 off, shown without a minus.
// The net total is 3 × 9.80 = 29.40 − 6.50 = 22.90.
TEST(LetteringRecord, DiscountAboveSurchargesShowsWithoutSign) {
    CalcInput calc = workedExampleInput();
    calc.surchargeEuro = QStringLiteral("0");
    calc.fixedSurcharge = QString();
    calc.discountEuro = QStringLiteral("4.00");
    const QString record = LetteringRecordText(recordOf(calc, QStringLiteral("Werbung")));
    EXPECT_TRUE(record.contains(QStringLiteral("Aufpreis/Rabatt: \t\t\t6,50 EUR\r\n")));
    EXPECT_TRUE(record.contains(QStringLiteral("Nettopreis Gesamt:   \t\t22,90 EUR\r\n")));
}

TEST(ContainerRules, PrintoutFramesOnlyASelection) {
    const QString rule = recordRule();
    // With a selection length of 0 the printout is the whole text unchanged; a selection is framed
    // by line ends, the rule and an empty line.
    EXPECT_EQ(ContainerPrintoutText(QStringLiteral("a\r\nb"), QString(), 0),
              QStringLiteral("a\r\nb"));
    EXPECT_EQ(ContainerPrintoutText(QStringLiteral("a\r\nb"), QStringLiteral("b"), 1),
              QStringLiteral("\r\nb\r\n") + rule + QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(rule.size(), 125);
}

TEST(ContainerRules, SaveNameGetsRtfUnlessItEndsExactlyInIt) {
    // The check for the ending is case-sensitive, so ".RTF" still gets ".rtf" appended.
    EXPECT_EQ(ContainerSaveName(QStringLiteral("Liste.RTF")), QStringLiteral("Liste.RTF.rtf"));
    EXPECT_EQ(ContainerSaveName(QStringLiteral("Liste")), QStringLiteral("Liste.rtf"));
    EXPECT_EQ(ContainerSaveName(QStringLiteral("Liste.rtf")), QStringLiteral("Liste.rtf"));
}

TEST(ContainerRules, OnlyTextAndRtfAreDocuments) {
    QString why;
    // RTF, text with tabs and form feeds, UTF-16 text with its byte order mark, and empty content
    // all count; a PNG header is refused with a reason.
    EXPECT_TRUE(IsDocumentContent("{\\rtf1 x}"));
    EXPECT_TRUE(IsDocumentContent("Zeile\r\n\tZwei\f"));
    EXPECT_TRUE(IsDocumentContent(QByteArray("\xFF\xFEx\0", 4)));
    EXPECT_TRUE(IsDocumentContent(QByteArray()));
    EXPECT_FALSE(IsDocumentContent(QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("kein Text- oder RTF-Dokument")));
}

TEST(ContainerRules, FindBeginsOneAfterTheCaretIgnoringCase) {
    struct Case {
        const char *text, *what;
        int caret, hit;
    };
    // The search starts one after the caret, ignoring case; a caret of −1 starts it at 0. An empty
    // search text hits the start position only while that position lies inside the text, and a
    // caret past the end finds nothing.
    const Case cases[] = {
        {"aaa", "aa", 0, 1},                           // a hit at the caret itself is not found
        {"aaa", "aa", 1, -1},                          // and the next one would overlap the end
        {"Muster", "MUSTER", -1, 0}, {"ab", "", 0, 1}, // an empty text: a hit at the start position
        {"ab", "", 1, -1},                             // ... only inside the text
        {"ab", "x", 5, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + c.what);
        EXPECT_EQ(FindAfterCaret(QString::fromUtf8(c.text), QString::fromUtf8(c.what), c.caret),
                  c.hit);
    }
    EXPECT_EQ(NotFoundText(QStringLiteral("aa")),
              QStringLiteral("Suchtext \"aa\" nicht gefunden!"));
}

} // namespace
