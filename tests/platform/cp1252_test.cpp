// The one Windows-1252 codec: every user (INI files, plain text, RTF, font
// names) reads and writes the same bytes for the same characters.
#include "core/formats/IniFile.h"
#include "core/platform/Cp1252.h"
#include "core/platform/TextCodec.h"

#include <gtest/gtest.h>

using namespace brivex;

TEST(Cp1252, EveryByteReadsBackAsItself) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = cp1252::decode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(cp1252::encode(text), all);
    EXPECT_EQ(textcodec::encodeCp1252(text), all);
    EXPECT_EQ(ini::encodeAnsi(ini::decodeAnsi(all)), all);
}

TEST(Cp1252, CharactersOutsideThePageAreOneQuestionMarkEach) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("Aä€ß"), QByteArray("A\xE4\x80\xDF")},
        // C1 controls the page assigns elsewhere: 0x80 is the euro sign, so
        // U+0080 must not be written as that byte.
        {QString(QChar(0x80)), QByteArray("?")},
        {QString(QChar(0x9E)), QByteArray("?")},
        // The five unassigned bytes stand for themselves.
        {QString(QChar(0x81)) + QChar(0x9D), QByteArray("\x81\x9D")},
        {QStringLiteral("x\U0001F600y"), QByteArray("x?y")}, // a surrogate pair
        {QString(QChar(0xD800)) + u'z', QByteArray("?z")},   // a lone high surrogate
        {QString(QChar(0xDC00)), QByteArray("?")},           // a lone low surrogate
        {QStringLiteral("Ā–"), QByteArray("?\x96")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cp1252::encode(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(textcodec::encodeCp1252(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(ini::encodeAnsi(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(cp1252::repertoire(c.text), cp1252::decode(c.bytes)) << c.text.toStdString();
    }
}

TEST(Cp1252, PrintableBytesLeaveTheUnassignedOnesOut) {
    EXPECT_EQ(cp1252::printableByte(0x20AC), 0x80);
    EXPECT_EQ(cp1252::printableByte(0xE4), 0xE4);
    EXPECT_EQ(cp1252::printableByte(0x81), -1);
    EXPECT_EQ(cp1252::printableByte(0x80), -1);
    EXPECT_EQ(cp1252::printableByte(0x0100), -1);
}

// Which bytes are UTF-8 and which Windows-1252 the program wrote: every text
// below as the program writes it must read back as itself, every text a
// Linux editor saves as UTF-8 reads as what it holds.
TEST(Cp1252, Utf8OnlyWhereWindows1252CannotBeMeant) {
    struct Case {
        const char *what;
        QByteArray bytes;
        bool utf8;
    };
    const Case cases[] = {
        // The program's own files: Windows-1252, some by chance valid UTF-8.
        {"Fuß–Weg: ß and an en dash, UTF-8 N'Ko", "Fu\xDF\x96Weg", false},
        {"umlauts the program wrote", "Gr\xFC\xDF\x65 aus M\xFCnchen \x80", false},
        {"„STRAßE“: UTF-8 N'Ko", "\x84STRA\xDF\x45\x93", false},
        {"„GRÜß“", "\x84GR\xDC\xDF\x93", false},
        {"ÜBER–: Syriac", "\xDC\x96", false},
        {"CAFÉ™: a phonetic letter", "CAF\xC9\x99", false},
        {"GRÖ“: a Hebrew point after a Latin letter", "GR\xD6\x93", false},
        {"Ä” (Ĕ): could be either", "\xC4\x94 und \xC4\x96", false},
        {"3×– (Hebrew letter): could be either", "3\xD7\x96\x35", false},
        {"Î© (Ω) alone: could be either", "\xCE\xA9", false},
        {"Â€: a C1 control", "\xC2\x80", false},
        {"a combining mark at the start", "\xCC\x88u", false},
        {"ASCII only", "Termin 10:00", false},
        {"empty", "", false},
        // Not UTF-8 at all.
        {"a lone continuation byte", "a\x96z", false},
        {"an overlong form", "\xC0\x80", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"cut short", "Gr\xC3", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        // Files a user saved as UTF-8 in a Linux editor.
        {"Grüße", "Gr\xC3\xBC\xC3\x9F\x65", true},
        {"€ 12,50 – „Zitat“", "\xE2\x82\xAC 12,50 \xE2\x80\x93 \xE2\x80\x9EZitat\xE2\x80\x9C",
         true},
        {"Haken ✓ Pfeil → Ω", "Haken \xE2\x9C\x93 Pfeil \xE2\x86\x92 \xCE\xA9", true},
        {"中文 Schild", "\xE4\xB8\xAD\xE6\x96\x87 Schild", true},
        {"Łódź", "\xC5\x81\xC3\xB3\x64\xC5\xBA", true},
        {"Шильд", "\xD0\xA8\xD0\xB8\xD0\xBB\xD1\x8C\xD0\xB4", true},
        {"שלט", "\xD7\xA9\xD7\x9C\xD7\x98", true},
        {"an emoji", "Gut \xF0\x9F\x98\x80", true},
        {"u and a combining diaeresis (a name from a Mac)", "Mu\xCC\x88ller", true},
        {"a heart and its variation selector", "\xE2\x9D\xA4\xEF\xB8\x8F", true},
        {"a no-break space", "10\xC2\xA0mm", true},
        {"Ω in a line with ü", "\xCE\xA9 f\xC3\xBCr", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textcodec::isUtf8Text(c.bytes), c.utf8);
        const QString expected = c.utf8 ? QString::fromUtf8(c.bytes) : cp1252::decode(c.bytes);
        EXPECT_EQ(textcodec::decodePlain(c.bytes), expected);
        EXPECT_EQ(ini::decodeText(c.bytes), cp1252::repertoire(expected));
    }
}

// What a field refuses and names: each character the page lacks once, a
// pair of surrogates as one, in the order typed.
TEST(Cp1252, MissingCharactersEachOnce) {
    EXPECT_EQ(cp1252::missing(QStringLiteral("Fuß–Weg € 5")), QString());
    EXPECT_EQ(cp1252::missing(QStringLiteral("a✓b😀✓€Ω😀")), QStringLiteral("✓😀Ω"));
    EXPECT_EQ(cp1252::characters(QStringLiteral("a😀b")),
              (QStringList{QStringLiteral("a"), QStringLiteral("😀"), QStringLiteral("b")}));
    EXPECT_EQ(cp1252::missing(QString(QChar(0xD800)) + u'x'), QString(QChar(0xD800)));
}
