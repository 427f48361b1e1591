// The one Windows-1252 codec: every user (INI files, plain text, RTF, font
// names) reads and writes the same bytes for the same characters.
#include "core/platform/Cp1252.h"
#include "core/platform/IniFile.h"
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
