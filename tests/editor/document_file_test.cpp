// The rules of document files: the written name, the decoding of plain text
// and the checks that keep non-documents out of the editor.
#include "TestEnv.h"
#include "core/editor/DocumentFile.h"
#include "core/platform/AppError.h"

#include <QDir>
#include <QFile>

#include <thread>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace brivex;
using namespace brivex::document;

TEST(DocumentFile, WrittenNameGetsRtfUnlessItEndsInExactlyRtf) {
    const struct {
        const char *chosen, *written;
    } cases[] = {
        {"/d/Brief", "/d/Brief.rtf"},         {"/d/Brief.rtf", "/d/Brief.rtf"},
        {"/d/Brief.RTF", "/d/Brief.RTF.rtf"}, {"/d/Brief.txt", "/d/Brief.txt.rtf"},
        {"/d/Brief.Rtf", "/d/Brief.Rtf.rtf"}, {"/d/a.rtf.txt", "/d/a.rtf.txt.rtf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(writtenPath(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written))
            << c.chosen;
}

TEST(DocumentFile, PlainTextByMarkThenUtf8ThenWindows1252) {
    const QString text = QStringLiteral("Grüße – 5 €\r\nZeile 2");
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar ch : text) {
        utf16le.append(char(ch.unicode() & 0xFF));
        utf16le.append(char(ch.unicode() >> 8));
    }
    const struct {
        QByteArray bytes;
        const char *what;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), "UTF-8 with mark"},
        {text.toUtf8(), "UTF-8 without mark"},
        {QByteArray("Gr\xFC\xDF\x65 \x96 5 \x80\r\nZeile 2"), "Windows-1252"},
        {utf16le, "UTF-16 with mark"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodePlainText(c.bytes), text) << c.what;
}

// What the open measures before it lays anything out: the longest
// paragraph and the longest stretch where Qt's line breaker finds no place
// to end a line, with the changes of format in it.
TEST(DocumentFile, LongestParagraphAndWordOfRtfAndPlainText) {
    const QString cjk(60000, QChar(0x4E2D));
    const struct {
        QByteArray bytes;
        qsizetype paragraph, word, formats;
    } cases[] = {
        {"{\\rtf1 ab cd\\par efghij\\par k}", 6, 6, 0},
        {"{\\rtf1 a{\\b bc}d\\par}", 4, 4, 2},                    // a word across runs
        {"{\\rtf1 Sil\\-ben-tren\\tab nung\\u8203?x}", 19, 5, 0}, // breaks inside
        {"Zeile eins\r\nzwei\nlangeszeile", 11, 11, 0},
        {cjk.toUtf8(), 60000, 1, 0}, // East Asian text breaks between its characters
        // what Qt does not break: a non-breaking hyphen, a word joiner, a
        // line of box-drawing characters
        {"{\\rtf1\\uc0 ab\\u8209 cd\\u8288 ef \\u9472\\u9472\\u9472\\u9472\\u9472\\u9472\\u9472}",
         16, 8, 0},
        {"", 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.left(40).constData());
        const TextExtent e = longestStretches(checkBytes(QStringLiteral("x"), c.bytes));
        EXPECT_EQ(e.paragraph, c.paragraph);
        EXPECT_EQ(e.word, c.word);
        EXPECT_EQ(e.wordFormats, c.formats);
    }
}

TEST(DocumentFile, ChecksKeepNonDocumentsOut) {
    // RTF may hold binary picture data; plain text may not.
    QByteArray rtfWithBinary("{\\rtf1 Text {\\pict\\bin4 ");
    rtfWithBinary.append(QByteArray("\0\1\2\3", 4));
    rtfWithBinary.append("} mehr}");
    EXPECT_TRUE(checkBytes(QStringLiteral("a.rtf"), rtfWithBinary).rtf);
    EXPECT_FALSE(checkBytes(QStringLiteral("a.txt"), QByteArray("Text\tmit Tab\r\n\x0c")).rtf);

    for (const QByteArray &bad : {QByteArray("PK\x03\x04\0\0zip", 9), QByteArray("Text\0Text", 9),
                                  QByteArray("\x7f"
                                             "ELF\x02\x01",
                                             6)}) {
        try {
            checkBytes(QStringLiteral("/d/Bild.txt"), bad);
            ADD_FAILURE() << "accepted " << bad.toHex().constData();
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, 321);
            EXPECT_TRUE(e.description.contains(QStringLiteral("\"/d/Bild.txt\"")))
                << e.description.toStdString();
            EXPECT_TRUE(e.description.contains(QStringLiteral("kein Textdokument")));
        }
    }
}

class DocumentFileOnDisk : public test::BrivexTest {};

TEST_F(DocumentFileOnDisk, MissingFilesAndFoldersAreRefusedWithTheirNameLargeFilesNot) {
    auto numberOf = [](const QString &path, QString *text = nullptr) {
        try {
            readFile(path);
        } catch (const AppError &e) {
            if (text)
                *text = e.description;
            return e.number;
        }
        return 0;
    };
    EXPECT_EQ(numberOf(env.file(QStringLiteral("fehlt.rtf"))), 53);
    EXPECT_EQ(numberOf(env.home()), 321);

    // A large file is no reason to refuse it.
    const QString big = env.file(QStringLiteral("gross.txt"));
    test::writeBytes(big, (QByteArray(58, 'a') + "\r\n").repeated(21 * 1024 * 1024 / 60));
    QString why;
    EXPECT_EQ(numberOf(big, &why), 0) << why.toStdString();

    const QString ok = env.file(QStringLiteral("ok.txt"));
    test::writeBytes(ok, "Hallo\r\nWelt");
    const Content c = readFile(ok);
    EXPECT_FALSE(c.rtf);
    EXPECT_EQ(c.plainText, QStringLiteral("Hallo\r\nWelt"));
}

#ifdef Q_OS_UNIX
// A file whose size says less than what it holds by the time it is read (it
// grew meanwhile; a pipe says 0) is read to its end.
TEST_F(DocumentFileOnDisk, AFileThatGrewMeanwhileIsReadWhole) {
    const QString path = env.file(QStringLiteral("wachsend.rtf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QByteArray text = "{\\rtf1 ";
    for (int i = 0; i < 5000; ++i)
        text += "gewachsen ";
    text += "}";
    std::thread writer([&] {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    });
    const Content c = readFile(path);
    writer.join();
    EXPECT_TRUE(c.rtf);
    EXPECT_EQ(c.rtfBytes, text);
}
#endif
