// The price-list file Brivex.pdb: reading, writing, cell forming.
#include "core/pricelists/PriceList.h"

#include "TestEnv.h"
#include "core/formats/IniFile.h"
#include "core/platform/AppError.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace brivex;
using namespace brivex::test;

namespace {

class PriceListFile : public BrivexTest {
  protected:
    QString path() const { return env.file(QStringLiteral("Brivex.pdb")); }
    void write(const char *text) { writeBytes(path(), QByteArray(text)); }
};

} // namespace

TEST_F(PriceListFile, RoundTripKeepsRowsAndTheOtherList) {
    write("[Folien]\r\n0=Glanz\r\n[FPreise]\r\n0=20.00 EUR\r\n");
    PriceList list;
    list.append(QStringLiteral("10 mm"), FormPriceCell(QStringLiteral("1,4"), 16));
    list.append(QStringLiteral("Höhe 20"), FormPriceCell(QStringLiteral("12,5"), 16));
    list.append(PriceListPlaceholder, QString(16 - 6, QLatin1Char(' ')) + PriceListPlaceholder);
    WritePriceList(HeightPriceList, list);
    EXPECT_EQ(PriceListFilePath(), path());

    const QString text = readAnsi(path());
    EXPECT_TRUE(
        text.contains(QStringLiteral("[Versalien]\r\n0=10 mm\r\n1=Höhe 20\r\n2=<FREI>\r\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("[Preise]\r\n0=1.40 EUR\r\n1=12.50 EUR\r\n2=<FREI>\r\n")));
    EXPECT_TRUE(readBytes(path()).contains("H\xf6he")); // Windows-1252

    const PriceListReadResult back = ReadPriceList(HeightPriceList);
    EXPECT_TRUE(back.complete());
    EXPECT_EQ(back.list, list);
    EXPECT_EQ(back.list.cells.at(1), QStringLiteral("       12.50 EUR"));
    EXPECT_DOUBLE_EQ(PriceOfCell(back.list.cells.at(1)), 12.5);
    EXPECT_DOUBLE_EQ(PriceOfCell(back.list.cells.at(2)), 0.0);

    const PriceListReadResult foils = ReadPriceList(FoilPriceList);
    ASSERT_EQ(foils.list.count(), 1);
    EXPECT_EQ(foils.list.cells.at(0), QStringLiteral("         20.00 EUR")); // width 18
}

TEST_F(PriceListFile, SavingAnEmptyListRemovesBothSections) {
    write("[Versalien]\r\n0=10\r\n[Preise]\r\n0=1.00 EUR\r\n[Folien]\r\n0=Matt\r\n");
    WritePriceList(HeightPriceList, PriceList{});
    const QString text = readAnsi(path());
    EXPECT_FALSE(text.contains(QStringLiteral("Versalien")));
    EXPECT_FALSE(text.contains(QStringLiteral("[Preise]")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Folien]\r\n0=Matt")));
    EXPECT_TRUE(ReadPriceList(HeightPriceList).list.isEmpty());
}

TEST_F(PriceListFile, MissingFileReadsEmptyAndIsNotCreated) {
    EXPECT_TRUE(ReadPriceList(HeightPriceList).list.isEmpty());
    WritePriceList(FoilPriceList, PriceList{});
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(PriceListFile, ReadingRules) {
    // A gap ends the list; a name without a price gets a cell of blanks; blanks
    // around a name go; a hand-edited comma is kept as stored.
    write("[Versalien]\r\n0=  5 mm  \r\n1=10 mm\r\n2=15 mm\r\n4=25 mm\r\n"
          "[Preise]\r\n0=12,50 EUR\r\n2=1234567890.00 EU\r\n4=3.00 EUR\r\n");
    const PriceListReadResult r = ReadPriceList(HeightPriceList);
    ASSERT_EQ(r.list.count(), 3);
    EXPECT_EQ(r.list.names, QStringList({QStringLiteral("5 mm"), QStringLiteral("10 mm"),
                                         QStringLiteral("15 mm")}));
    EXPECT_EQ(r.list.cells.at(0), QStringLiteral("       12,50 EUR"));
    EXPECT_DOUBLE_EQ(PriceOfCell(r.list.cells.at(0)), 12.0);
    EXPECT_EQ(r.list.cells.at(1), QString(16, QLatin1Char(' ')));
    EXPECT_EQ(r.list.cells.at(2), QStringLiteral("1234567890.00 EU")); // 16: no blank
}

TEST_F(PriceListFile, OverlongPriceSkipsOnlyThatRowAndIsReported) {
    write("[Versalien]\r\n0=10\r\n1=20\r\n2=30\r\n"
          "[Preise]\r\n0=1.00 EUR\r\n1=12345678901.00 EUR\r\n2=3.00 EUR\r\n");
    const PriceListReadResult r = ReadPriceList(HeightPriceList);
    EXPECT_FALSE(r.complete());
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures.at(0).key, 1);
    EXPECT_EQ(r.failures.at(0).name, QStringLiteral("20"));
    EXPECT_TRUE(r.failureText().contains(QStringLiteral("Zeile 1")));
    // Names and prices stay in step.
    EXPECT_EQ(r.list.names, QStringList({QStringLiteral("10"), QStringLiteral("30")}));
    EXPECT_DOUBLE_EQ(PriceOfCell(r.list.cells.at(1)), 3.0);
    // The same value fits the foil column of 18.
    write("[Folien]\r\n0=Glanz\r\n[FPreise]\r\n0=12345678901.00 EUR\r\n");
    EXPECT_TRUE(ReadPriceList(FoilPriceList).complete());
}

TEST(PriceListCell, Forming) {
    EXPECT_EQ(FormPriceCell(QStringLiteral("12,5"), 16), QStringLiteral("       12.50 EUR"));
    EXPECT_EQ(FormPriceCell(QStringLiteral("0,125"), 16), QStringLiteral("        0.13 EUR"));
    EXPECT_EQ(FormPriceCell(QStringLiteral("123456789"), 16).size(), 16); // nine digits fill it
    EXPECT_EQ(FormPriceCell(QStringLiteral("1234567890"), 18),
              QStringLiteral(" 1234567890.00 EUR"));
    EXPECT_EQ(errorOf([] { FormPriceCell(QStringLiteral("1234567890"), 16); }), 5);
    EXPECT_EQ(errorOf([] { FormPriceCell(QStringLiteral(","), 16); }), 13);
    EXPECT_EQ(errorOf([] { FormPriceCell(QStringLiteral("1,,5"), 16); }), 13);
    EXPECT_EQ(PlaceholderPriceCell(), QStringLiteral("          <FREI>"));
    EXPECT_EQ(errorOf([] { AlignPriceCell(QString(17, QLatin1Char('1')), 16); }), 5);
}

TEST_F(PriceListFile, ReadsWhatTheProfileReadGivesAndLargeListsRoundTrip) {
    // Section and keys in another case, blanks around keys and values, a
    // repeated key (the first counts) and a value with a line break.
    write("[versalien]\r\n 0 = 10 mm \r\n1=20 mm\r\n1=doppelt\r\n[PREISE]\r\n0 =  1.00 "
          "EUR\r\n1=2.00 EUR\r\n");
    ASSERT_TRUE(ini::writeString(path(), QStringLiteral("Versalien"), QStringLiteral("2"),
                                 QStringLiteral("zwei\r\nZeilen")));
    const PriceListReadResult r = ReadPriceList(HeightPriceList);
    const IniDocument doc(path());
    ASSERT_EQ(r.list.count(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(r.list.names.at(k), doc.value(QStringLiteral("Versalien"), QString::number(k)))
            << k;
    EXPECT_EQ(r.list.names.at(1), QStringLiteral("20 mm"));

    // The name with the line break survives a save; a long list stays whole.
    PriceList big = r.list;
    for (int k = 3; k < 5000; ++k)
        big.append(QStringLiteral("%1 mm").arg(k), FormPriceCell(QString::number(k), 16));
    WritePriceList(HeightPriceList, big);
    EXPECT_EQ(ReadPriceList(HeightPriceList).list, big);
}

// Each list reads only its own two sections, wherever they stand in the
// file, and gets what a read key by key through the whole file gives.
TEST_F(PriceListFile, EachListReadsAsTheProfileReadKeyByKeyGivesIt) {
    const char *files[] = {
        // The foils first; a second copy of a height section further down
        // (never read); a header with blanks; keys that are no row number.
        "[Folien]\r\n0=Folie A\r\n1=Folie B\r\n[FPreise]\r\n0=5.00 EUR\r\n1=6.00 EUR\r\n"
        "[Versalien]\r\n0=10 mm\r\n01=falsch\r\n+1=falsch\r\n1 =20 mm\r\n2=30 mm\r\n"
        "  [ Preise ]  \r\n2=3.00 EUR\r\n0=1.00 EUR\r\n1=2.00 EUR\r\n"
        "[Versalien]\r\n3=zweite Kopie\r\n",
        // Line ends of every kind, a Windows-1252 letter, an empty value.
        "[Preise]\n0=1.00 EUR\r1=2.00 EUR\r\n[FPreise]\r\n0=\r\n[Versalien]\r0=H\xF6he 1\n1=H"
        "\xF6he 2\r\n[Folien]\r\n0=Folie\r\n",
        // UTF-8 text (an editor's on Linux) and a price too long for its column.
        "[Versalien]\r\n0=H\xC3\xB6he\r\n1=zu lang\r\n2=danach\r\n[Preise]\r\n0=1.00 EUR\r\n"
        "1=12345678901234567.00 EUR\r\n2=2.00 EUR\r\n[Folien]\r\n0=Gr\xC3\xBCn\r\n",
    };
    for (const char *text : files) {
        SCOPED_TRACE(text);
        write(text);
        const IniDocument doc(path());
        for (const PriceListKind kind : {HeightPriceList, FoilPriceList}) {
            const PriceListSections sec = priceListSections(kind);
            PriceListReadResult want;
            for (int k = 0;; ++k) {
                const QString name = doc.value(sec.nameSection, QString::number(k)).left(254);
                const QString price = doc.value(sec.priceSection, QString::number(k)).left(254);
                if (name.isEmpty())
                    break;
                if (price.size() > sec.width)
                    want.failures.append({k, name, price});
                else
                    want.list.append(name, AlignPriceCell(price, sec.width));
            }
            const PriceListReadResult got = ReadPriceList(kind);
            EXPECT_EQ(got.list, want.list) << sec.nameSection.toStdString();
            EXPECT_EQ(got.failureText(), want.failureText());
        }
    }
}
