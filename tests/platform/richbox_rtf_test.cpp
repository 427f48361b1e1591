// What the box saves it loads back: text, every attribute and the paragraph
// structure, every time. Plain-text files, clipboard formats, and Debian's
// unrtf reading our files to the same text.
#include "TestEnv.h"
#include "core/formats/Rtf.h"
#include "core/platform/AppError.h"
#include "platform/RichBox.h"
#include "platform/RtfDocument.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace brivex;
using brivex::test::BrivexTest;

namespace {

// One line per paragraph: alignment, then every character with its format.
QString signature(RichBox &box) {
    QString out;
    // len and text index the same characters; Text() writes each paragraph break as "\r\n".
    const int len = box.textLength();
    const QString text = box.Text();
    int para = 0;
    // The caret at 0 reads the first paragraph's alignment; -1 stands for a getter that returns no
    // value.
    box.setSelStart(0);
    out += QStringLiteral("P0 a%1:").arg(box.SelAlignment().value_or(-1));
    for (int i = 0; i < len; ++i) {
        // At '\r' the '\n' is skipped too, and the caret goes to the first character of the next
        // paragraph. For "ab\r\ncd": i=2, then i becomes 3, and the caret goes to 4, which is 'c'.
        if (text[i] == QLatin1Char('\r')) {
            ++i;
            box.setSelStart(i + 1);
            out += QStringLiteral("\nP%1 a%2:").arg(++para).arg(box.SelAlignment().value_or(-1));
            continue;
        }
        // A one-character selection makes each Sel* getter report that character's own format.
        // Values missing from a getter become -1 or '-'.
        box.select(i, 1);
        out += QStringLiteral("[%1 %2 %3 %4%5%6%7 %8]")
                   .arg(text[i])
                   .arg(box.SelFontName())
                   .arg(box.SelFontSize().value_or(-1))
                   .arg(box.SelBold().value_or(false) ? 'b' : '-')
                   .arg(box.SelItalic().value_or(false) ? 'i' : '-')
                   .arg(box.SelUnderline().value_or(false) ? 'u' : '-')
                   .arg(box.SelStrikeThru().value_or(false) ? 's' : '-')
                   .arg(box.SelColor().value_or(-1));
    }
    return out;
}

// A selection (start, length in Text() positions) and the setters to apply to it.
struct Format {
    int start, length;
    std::function<void(RichBox &)> apply;
};

// One save-and-load case: starting text plus formats applied in order.
struct RoundTrip {
    const char *name;
    QString text;
    std::vector<Format> formats;
};

// Reads the source literals as UTF-8, so the non-ASCII cases keep their characters.
QString u(const char *s) { return QString::fromUtf8(s); }

// Offsets count "\r\n" as two. In "alignment", 7 falls in "mitte" (0..6 is "links\r\n") and 14
// falls in "rechts". In "colour", 0, 4 and 9 start "rot", "grün" and "blau". The cases also cover
// the empty text, breaks only, and RTF syntax characters as plain text.
std::vector<RoundTrip> roundTrips() {
    return {
        {"plain", u("Hallo Welt"), {}},
        {"bold", u("ab cd ef"), {{3, 2, [](RichBox &b) { b.setSelBold(true); }}}},
        {"italic", u("ab cd ef"), {{0, 4, [](RichBox &b) { b.setSelItalic(true); }}}},
        {"underline", u("ab cd ef"), {{6, 2, [](RichBox &b) { b.setSelUnderline(true); }}}},
        {"strike", u("ab cd ef"), {{1, 1, [](RichBox &b) { b.setSelStrikeThru(true); }}}},
        {"colour",
         u("rot grün blau"),
         {{0, 3, [](RichBox &b) { b.setSelColor(0x0000FF); }},
          {4, 4, [](RichBox &b) { b.setSelColor(0x00FF00); }},
          {9, 4, [](RichBox &b) { b.setSelColor(0x563412); }}}},
        {"font and size",
         u("Arial Serif Mono"),
         {{6, 5, [](RichBox &b) { b.setSelFontName(QStringLiteral("Liberation Serif")); }},
          {12, 4, [](RichBox &b) { b.setSelFontName(QStringLiteral("Liberation Mono")); }},
          {0, 5, [](RichBox &b) { b.setSelFontSize(15.5); }},
          {12, 4, [](RichBox &b) { b.setSelFontSize(72); }}}},
        {"font names with umlauts and beyond Windows-1252",
         u("eins zwei"),
         {{0, 4, [](RichBox &b) { b.setSelFontName(u("Schrift Größe")); }},
          {5, 4, [](RichBox &b) { b.setSelFontName(u("Ωmega")); }}}},
        {"all attributes at once",
         u("xyz"),
         {{1, 1,
           [](RichBox &b) {
               // All attributes go on the middle character only, so the neighbours show whether a
               // format leaks in either direction.
               b.setSelBold(true);
               b.setSelItalic(true);
               b.setSelUnderline(true);
               b.setSelStrikeThru(true);
               b.setSelColor(0x808080);
               b.setSelFontSize(9);
           }}}},
        {"alignment",
         u("links\r\nmitte\r\nrechts\r\n"),
         {{7, 1, [](RichBox &b) { b.setSelAlignment(RichBox::alignCenter); }},
          {14, 1, [](RichBox &b) { b.setSelAlignment(RichBox::alignRight); }}}},
        {"umlauts", u("Grüße äöü ÄÖÜ ß"), {{0, 5, [](RichBox &b) { b.setSelBold(true); }}}},
        {"euro and Windows-1252 punctuation", u("€ 12,50 – „Zitat“ … ‰ Œ"), {}},
        {"beyond Windows-1252",
         u("Ω łódź Привет 日本 😀"),
         {{2, 4, [](RichBox &b) { b.setSelItalic(true); }}}},
        {"non-breaking space", u("100\xc2\xa0mm"), {}},
        {"tab", u("a\tb\t\tc"), {{2, 1, [](RichBox &b) { b.setSelUnderline(true); }}}},
        {"RTF syntax characters", u("\\par {x} ; \\'e4 \\\\"), {}},
        {"empty paragraphs", u("\r\n\r\nmitten\r\n\r\n"), {}},
        {"only a break", u("\r\n"), {}},
        {"empty", QString(), {}},
        {"formatted empty paragraph",
         u("a\r\n\r\nb"),
         {{0, 8, [](RichBox &b) { b.setSelFontSize(20); }}}},
        {"digits after a control word",
         u("1234"),
         {{1, 2, [](RichBox &b) { b.setSelBold(true); }}}},
    };
}

} // namespace

class RichBoxRtf : public BrivexTest {};

// Each case is built, saved, checked to be 7-bit, loaded into a fresh box and compared by text,
// paragraph count and per-character signature. It is then saved again and written through TextRTF.
TEST_F(RichBoxRtf, SaveAndLoadGiveBackTextAndFormatsEveryTime) {
    for (const RoundTrip &c : roundTrips()) {
        SCOPED_TRACE(c.name);
        RichBox a;
        a.setText(c.text);
        for (const Format &f : c.formats) {
            a.select(f.start, f.length);
            f.apply(a);
        }
        const QString path = env.file(QStringLiteral("rt.rtf"));
        a.SaveFile(path);
        const QByteArray first = test::readBytes(path);
        // 7-bit file
        for (char ch : first)
            ASSERT_TRUE((unsigned char)ch < 0x80);
        // The paragraph count is compared on its own, next to the text and the signature.
        RichBox b;
        b.LoadFile(path);
        EXPECT_EQ(b.Text(), a.Text());
        EXPECT_EQ(b.document()->blockCount(), a.document()->blockCount());
        EXPECT_EQ(signature(b), signature(a));
        // and again: the file does not drift
        b.SaveFile(path);
        EXPECT_EQ(test::readBytes(path), first);
        // Named c2 because c is the loop case.
        RichBox c2;
        // The string path through TextRTF must be stable as well: reading its own output gives the
        // same RTF.
        c2.setTextRTF(b.TextRTF());
        EXPECT_EQ(c2.TextRTF(), b.TextRTF());
    }
}

TEST_F(RichBoxRtf, DefaultSizeOffTheHalfPointSurvivesTheRoundTrip) {
    // RTF sizes are half points; a box in Arial 8.25 pt keeps its text at 8.25
    RichBox a;
    a.setFont(QFont(QStringLiteral("Arial"), 8));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    // 8.25 pt is 16.5 half points, which an RTF size in whole half points cannot name.
    a.setFont(f);
    a.setText(u("klein groß"));
    a.select(6, 4);
    a.setSelFontSize(12);
    RichBox b;
    // b has the same default font as a. The text left at the default reads back as 8.25, not as a
    // rounded half-point size.
    b.setFont(f);
    b.setTextRTF(a.TextRTF());
    b.select(0, 5);
    EXPECT_EQ(b.SelFontSize(), std::optional<double>(8.25));
    b.select(6, 4);
    EXPECT_EQ(b.SelFontSize(), std::optional<double>(12));
    // and the typing format at the start is the first character's
    b.setSelStart(0);
    EXPECT_EQ(b.SelFontSize(), std::optional<double>(8.25));
}

TEST_F(RichBoxRtf, WordPadFileInTheBox) {
    RichBox box;
    // RTF_FIXTURES is a path macro set at build time.
    box.LoadFile(QStringLiteral(RTF_FIXTURES "/wordpad.rtf"));
    // Breaks come out as "\r\n"; the tab and the non-breaking space survive as characters.
    EXPECT_EQ(box.Text(), u("Angebot für Schilder und Folien.\r\nMitte rot\r\nRechts € 12,50\r\n"
                            "·\tPunkt eins\r\ndurch\tTab\xc2\xa0"
                            "Ende\r\n"));
    // 12 = "Angebot für " (7 + 1 + 3 + 1).
    box.select(12, 8);
    EXPECT_EQ(box.SelText(), u("Schilder"));
    EXPECT_EQ(box.SelBold(), std::optional<bool>(true));
    EXPECT_EQ(box.SelFontName(), u("Arial"));
    EXPECT_EQ(box.SelFontSize(), std::optional<double>(10));
    // 34 = the first paragraph's 32 characters plus its "\r\n".
    box.select(34, 9);
    EXPECT_EQ(box.SelText(), u("Mitte rot"));
    EXPECT_EQ(box.SelAlignment(), std::optional<int>(RichBox::alignCenter));
    EXPECT_EQ(box.SelColor(), std::optional<int>(255));
    EXPECT_EQ(box.SelUnderline(), std::optional<bool>(true));
    // 46 lies in the third paragraph: "Mitte rot" covers 34..42 and its break takes 43 and 44.
    box.setSelStart(46);
    EXPECT_EQ(box.SelAlignment(), std::optional<int>(RichBox::alignRight));
    box.select(46, 6);
    EXPECT_EQ(box.SelFontName(), u("Times New Roman"));
    EXPECT_EQ(box.SelFontSize(), std::optional<double>(14));
}

TEST_F(RichBoxRtf, SelectionAsRtfKeepsItsFormats) {
    RichBox a;
    a.setText(u("eins zwei\r\ndrei"));
    a.select(5, 4);
    a.setSelBold(true);
    // The selection covers "zwei", the break (two positions) and "d".
    a.select(5, 7);
    const QString part = a.SelRTF();
    RichBox b;
    b.setText(u("[]"));
    b.setSelStart(1);
    // Pasting at 1, between the brackets, splits "[]" into two paragraphs at the piece's break.
    b.setSelRTF(part);
    EXPECT_EQ(b.Text(), u("[zwei\r\nd]"));
    b.select(1, 4);
    EXPECT_EQ(b.SelBold(), std::optional<bool>(true));
    // 7 = "[" + "zwei" + "\r\n", which is the "d"; it was not bold in the source.
    b.select(7, 1);
    EXPECT_EQ(b.SelBold(), std::optional<bool>(false));
}

TEST_F(RichBoxRtf, PlainTextFilesByBomUtf8OrWindows1252) {
    // A BOM decides the encoding; without one, valid UTF-8 is read as UTF-8 and anything else as
    // Windows-1252. Bare \n and \r become "\r\n", and control characters other than tab are
    // dropped. Text that merely looks like RTF loads as plain text. The cases with embedded zero
    // bytes give their length explicitly so QByteArray does not stop at the first zero.
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"utf-8 bom",
         QByteArray("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                    "e\r\nzwei"),
         u("Grüße\r\nzwei")},
        {"utf-16le bom",
         QByteArray("\xFF\xFE"
                    "a\0\xE4\0\n\0",
                    8),
         u("aä\r\n")},
        {"utf-16be bom", QByteArray("\xFE\xFF\0a\x20\xAC", 6), u("a€")},
        {"valid utf-8", QByteArray("\xE2\x82\xAC und \xC3\xA4\nLF"), u("€ und ä\r\nLF")},
        {"windows-1252", QByteArray("\x80 und \xE4\r\x93x\x94"), u("€ und ä\r\n“x”")},
        {"empty", QByteArray(), QString()},
        {"not rtf", QByteArray("{\\rtx1 kein RTF}"), u("{\\rtx1 kein RTF}")},
        {"control characters",
         QByteArray("a\x01\x0c"
                    "b\tc\x00"),
         u("ab\tc")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = env.file(QStringLiteral("plain.txt"));
        test::writeBytes(path, c.bytes);
        RichBox box;
        box.LoadFile(path);
        EXPECT_EQ(box.Text(), c.text);
    }
}

// Both failures arrive as AppError: a missing file on load gives FileNotFound, a missing folder on
// save gives PathNotFound.
TEST_F(RichBoxRtf, FileErrors) {
    RichBox box;
    try {
        box.LoadFile(env.file(QStringLiteral("fehlt.rtf")));
        // Reached only when LoadFile returned without throwing.
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, err::FileNotFound);
    }
    try {
        box.SaveFile(env.file(QStringLiteral("kein/ordner/x.rtf")));
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, err::PathNotFound);
    }
}

TEST_F(RichBoxRtf, SaveKeepsThePermissionsOfAnExistingFile) {
    // undo snapshots are created readable by the user only
    const QString path = env.file(QStringLiteral("bb1.tmp"));
    test::writeBytes(path, QByteArray());
    // The file starts readable and writable by its owner only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    RichBox box;
    box.setText(u("geheim"));
    // Saving over it keeps those permissions: group and others get no bits.
    box.SaveFile(path);
    const QFile::Permissions perm = QFile::permissions(path);
    EXPECT_TRUE(perm & QFile::ReadOwner);
    EXPECT_FALSE(perm &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    // With false as the second argument the file holds the bare text, not RTF.
    box.SaveFile(path, false);
    EXPECT_EQ(test::readBytes(path), QByteArray("geheim"));
}

TEST_F(RichBoxRtf, LoadFileEmitsChangeAndEmptiesUndo) {
    RichBox box;
    box.setText(u("alt"));
    box.setSelStart(3);
    // The typed character gives the undo stack something to undo.
    box.insertPlainText(u("x"));
    EXPECT_TRUE(box.CanUndo());
    const QString path = env.file(QStringLiteral("d.rtf"));
    test::writeBytes(path, "{\\rtf1 neu}");
    int changes = 0;
    // Connected after the setup edits, so only the load and the later clear are counted.
    QObject::connect(&box, &RichBox::Change, [&] { ++changes; });
    box.LoadFile(path);
    // A load emits Change exactly once, empties undo and puts the caret at 0.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(box.CanUndo());
    EXPECT_EQ(box.SelStart(), 0);
    // An empty RTF string empties the box and emits one more Change.
    box.setTextRTF(QString());
    EXPECT_EQ(box.Text(), QString());
    EXPECT_EQ(changes, 2);
}

TEST_F(RichBoxRtf, ABufferSwitchedOffStaysOffThroughLoadsAndNewText) {
    // a window that keeps its own undo switches the box's buffer off
    RichBox box;
    // Undo is switched off on the document itself, not through the box.
    box.document()->setUndoRedoEnabled(false);
    const QString path = env.file(QStringLiteral("d.rtf"));
    test::writeBytes(path, "{\\rtf1 neu}");
    // All three ways of replacing the text (LoadFile, setText, setTextRTF) are run once each.
    box.LoadFile(path);
    box.setText(u("Text"));
    box.setTextRTF(QStringLiteral("{\\rtf1 mehr}"));
    EXPECT_FALSE(box.document()->isUndoRedoEnabled());
    box.setSelStart(4);
    box.insertPlainText(u("x"));
    // After typing there is still nothing to undo, so none of the three switched the buffer back
    // on.
    EXPECT_FALSE(box.CanUndo());
    // "mehr" shows setTextRTF replaced the earlier text; the caret at 4 is its end.
    EXPECT_EQ(box.Text(), u("mehrx"));
}

TEST_F(RichBoxRtf, CopyOffersRtfAndPlainTextPastePrefersRtf) {
    RichBox a;
    a.setText(u("fett und normal"));
    a.select(0, 4);
    a.setSelBold(true);
    a.select(0, 8);
    // Copy puts both RTF and plain text on the clipboard.
    a.Copy();
    const QMimeData *m = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->hasFormat(QStringLiteral("text/rtf")));
    EXPECT_EQ(m->text(), u("fett und"));

    RichBox b;
    // Paste takes the RTF, so "fett" comes in bold.
    b.Paste();
    EXPECT_EQ(b.Text(), u("fett und"));
    b.select(0, 4);
    EXPECT_EQ(b.SelBold(), std::optional<bool>(true));

    // plain text only: inserted in the format at the caret, breaks as paragraphs
    auto *plain = new QMimeData;
    plain->setText(u("eins\nzwei"));
    QApplication::clipboard()->setMimeData(plain);
    // The caret at the end sits after "und", which is not bold. The pasted "\n" becomes a
    // paragraph break, shown as "\r\n".
    b.setSelStart(b.textLength());
    b.Paste();
    EXPECT_EQ(b.Text(), u("fett undeins\r\nzwei"));

    // HTML only: its text in the formats the box keeps
    auto *html = new QMimeData;
    // Without RTF, the HTML's bold is taken over.
    html->setHtml(u("<b>fremd</b>"));
    QApplication::clipboard()->setMimeData(html);
    b.setText(QString());
    b.Paste();
    EXPECT_EQ(b.Text(), u("fremd"));
    b.select(0, 5);
    EXPECT_EQ(b.SelBold(), std::optional<bool>(true));

    // cut and clear
    b.select(0, 2);
    // Cut removes "fr" and puts it on the clipboard.
    b.Cut();
    EXPECT_EQ(b.Text(), u("emd"));
    EXPECT_EQ(QApplication::clipboard()->text(), u("fr"));
    b.select(1, 1);
    // Clear deletes the selection without touching the clipboard, which still holds "fr".
    b.Clear();
    EXPECT_EQ(b.Text(), u("ed"));
    EXPECT_EQ(QApplication::clipboard()->text(), u("fr"));

    // a read-only box keeps its text against cut, paste and clear, from code
    // as from the keys; copy still works
    b.setText(u("gesperrt"));
    // Read-only: Cut, Clear, Paste, Ctrl+X and Delete all leave the text alone, and the clipboard
    // still holding "neu" shows Cut copied nothing.
    b.setReadOnly(true);
    QApplication::clipboard()->setText(u("neu"));
    b.select(0, 3);
    b.Cut();
    b.Clear();
    b.Paste();
    QTest::keyClick(&b, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&b, Qt::Key_Delete);
    EXPECT_EQ(b.Text(), u("gesperrt"));
    EXPECT_EQ(QApplication::clipboard()->text(), u("neu"));
    // Copy is allowed in a read-only box.
    b.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), u("ges"));
}

TEST_F(RichBoxRtf, UnrtfReadsOurFilesToTheSameText) {
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf not installed";
    // unrtf's text mode turns tabs into cell breaks, drops non-breaking spaces
    // and prints Latin-1 only; the document keeps to what it reads faithfully.
    RichBox box;
    // Offsets: 0..6 "Angebot", 12..17 "Müller", 30..37 "Schilder" (after two breaks at 26..29),
    // 62..75 "Zentriert fett", 78 starts "rechts", 85..87 "rot".
    box.setText(u("Angebot für Müller & Söhne\r\n\r\nSchilder {groß} \\ klein; ÄÖÜ ß\r\n"
                  "Zentriert fett\r\nrechts rot 123"));
    box.select(0, 7);
    box.setSelBold(true);
    box.select(12, 6);
    box.setSelItalic(true);
    box.setSelFontName(QStringLiteral("Liberation Serif"));
    box.select(30, 8);
    box.setSelUnderline(true);
    box.setSelFontSize(18);
    box.setSelStart(62);
    box.setSelAlignment(RichBox::alignCenter);
    box.select(62, 14);
    box.setSelBold(true);
    box.setSelStart(78);
    box.setSelAlignment(RichBox::alignRight);
    box.select(85, 3);
    box.setSelColor(0x0000FF);
    box.setSelStrikeThru(true);
    const QString path = env.file(QStringLiteral("unrtf.rtf"));
    box.SaveFile(path);

    QProcess p;
    // --text mode prints the document as plain text after a header.
    p.start(unrtf, {QStringLiteral("--text"), path});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    // Latin-1, because unrtf's text mode prints Latin-1 only.
    const QString out = QString::fromLatin1(p.readAllStandardOutput());
    // The header ends in this dash line; it is 18 characters with its newline, hence body + 18.
    const qsizetype body = out.indexOf(u("-----------------\n"));
    ASSERT_GE(body, 0) << out.toStdString();
    QStringList lines = out.mid(body + 18).split(QLatin1Char('\n'));
    // Each paragraph of the box should be one line of unrtf's output.
    QStringList want = box.Text().split(QStringLiteral("\r\n"));
    // unrtf ends the last line without a break; trailing empty lines aside
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    EXPECT_EQ(lines, want);
}

TEST_F(RichBoxRtf, PastedParagraphMarksCarryTheirAlignment) {
    // a centred paragraph with its mark, then a piece without one
    const QString rtf = QStringLiteral("{\\rtf1\\pard\\qc Mitte\\par\\pard\\qr Rest}");
    RichBox box;
    box.setText(u("vorn hinten"));
    box.setSelStart(5);
    box.setSelRTF(rtf);
    // Pasted at 5, the break splits the host paragraph: "vorn Mitte" and "Resthinten".
    EXPECT_EQ(box.Text(), u("vorn Mitte\r\nResthinten"));
    box.setSelStart(0);
    // The paragraph that came with its mark keeps its centring.
    EXPECT_EQ(box.SelAlignment(), std::optional<int>(RichBox::alignCenter));
    box.setSelStart(15);
    // 15 lies in "Resthinten"; the markless piece did not bring its \qr, so the host's left
    // alignment stays.
    EXPECT_EQ(box.SelAlignment(), std::optional<int>(RichBox::alignLeft));
    // a piece without a paragraph mark takes the format of where it lands
    box.setSelStart(0);
    box.setSelRTF(QStringLiteral("{\\rtf1\\pard\\qr nur}"));
    // "nur" lands in the centred paragraph and stays centred despite its \qr.
    EXPECT_EQ(box.SelAlignment(), std::optional<int>(RichBox::alignCenter));
    // copying a whole paragraph with its mark and pasting it keeps its alignment
    RichBox src;
    src.setText(u("rechts\r\nweiter"));
    src.setSelAlignment(RichBox::alignRight);
    // 0..7 is "rechts" plus its break, so the copy carries the paragraph mark.
    src.select(0, 8);
    const QString copied = src.SelRTF();
    RichBox dst;
    dst.setText(u("Ende"));
    dst.setSelStart(0);
    dst.setSelRTF(copied);
    // The copied paragraph is inserted before "Ende" as a paragraph of its own.
    EXPECT_EQ(dst.Text(), u("rechts\r\nEnde"));
    dst.setSelStart(0);
    EXPECT_EQ(dst.SelAlignment(), std::optional<int>(RichBox::alignRight));
    dst.setSelStart(8);
    // 8 is the "Ende" paragraph, which keeps its own left alignment.
    EXPECT_EQ(dst.SelAlignment(), std::optional<int>(RichBox::alignLeft));
}

TEST_F(RichBoxRtf, EveryCorpusFileReadsIntoTheBoxAsTheReaderSaysIt) {
    QStringList files;
    for (const char *dir : {RTF_FIXTURES, RTF_CORPUS})
        for (const QFileInfo &fi : QDir(QString::fromUtf8(dir)).entryInfoList(QDir::Files))
            files << fi.filePath();
    // At least ten files, so an empty or misplaced folder cannot pass the test by having nothing
    // to check.
    ASSERT_GE(files.size(), 10);
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        const QByteArray data = test::readBytes(f);
        // The reader's model is the reference for what the box should show.
        const rtf::Document model = rtf::read(data);
        RichBox box;
        box.setTextRTF(data);
        EXPECT_EQ(box.Text(), model.plainText());
        EXPECT_EQ(box.document()->blockCount(), model.paragraphs.size());
        // The counts the box keeps must match a count made from scratch over its text.
        EXPECT_TRUE(box.textCounts() == countText(box.Text()));
        // and a second file over the first
        box.setTextRTF(QByteArray("{\\rtf1 kurz\\par  zwei}"));
        EXPECT_EQ(box.Text(), u("kurz\r\n zwei"));
        EXPECT_TRUE(box.textCounts() == countText(box.Text()));
    }
}

namespace {

// A document as blocks: block format, block character format, then the
// text of each stretch of one character format with that format.
struct Block {
    QTextBlockFormat format;
    QTextCharFormat charFormat;
    // Neighbouring fragments with equal formats are merged, so how Qt splits fragments does not
    // matter.
    std::vector<std::pair<QString, QTextCharFormat>> runs;
};

std::vector<Block> blocksOf(const QTextDocument &doc) {
    std::vector<Block> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        Block &blk = out.emplace_back();
        blk.format = b.blockFormat();
        blk.charFormat = b.charFormat();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Merges with the previous run when the format is the same, otherwise starts a new
            // one.
            if (!blk.runs.empty() && blk.runs.back().second == f.charFormat())
                blk.runs.back().first += f.text();
            else
                blk.runs.emplace_back(f.text(), f.charFormat());
        }
    }
    return out;
}

// Where the document built from the RTF in one pass differs from the one
// built from the reader's model ("" = nowhere).
std::string oneBuildAgainstModel(const QByteArray &data, const QFont &font) {
    // Both documents get the same default font, since a default the RTF cannot name could change
    // the result.
    QTextDocument viaModel, onePass;
    viaModel.setDefaultFont(font);
    onePass.setDefaultFont(font);
    {
        QTextCursor c(&viaModel);
        c.beginEditBlock();
        rtfdoc::insertModel(c, rtf::read(data), true);
        c.endEditBlock();
    }
    {
        QTextCursor c(&onePass);
        c.beginEditBlock();
        rtfdoc::insertRtf(c, data);
        c.endEditBlock();
    }
    // Compares the text first, then block by block, and reports the first difference only.
    if (onePass.toRawText() != viaModel.toRawText())
        return "text";
    const std::vector<Block> a = blocksOf(viaModel), b = blocksOf(onePass);
    if (a.size() != b.size())
        return "block count";
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string at = "block " + std::to_string(i) + ": ";
        if (a[i].format != b[i].format)
            return at + "block format";
        if (a[i].charFormat != b[i].charFormat)
            return at + "block character format";
        if (a[i].runs.size() != b[i].runs.size())
            return at + "number of runs";
        for (size_t k = 0; k < a[i].runs.size(); ++k)
            if (a[i].runs[k] != b[i].runs[k])
                return at + "run " + std::to_string(k) + " (" + a[i].runs[k].first.toStdString() +
                       ")";
    }
    // An empty string means both documents match run by run.
    return std::string();
}

} // namespace

// The box builds an opened document straight from the reader, without the
// model; the document must be the one the model gives, run by run.
TEST_F(RichBoxRtf, OnePassBuildGivesTheModelsDocumentForEveryFile) {
    QStringList files;
    // Folders are walked with subfolders, unlike the corpus test above.
    for (const char *dir : {RTF_FIXTURES, RTF_CORPUS, RTF_OTHER_PROGRAMS}) {
        QDirIterator it(QString::fromUtf8(dir), {QStringLiteral("*")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    // At least 100 files, so a wrong folder path cannot pass by having nothing to check.
    ASSERT_GE(files.size(), 100);
    QFont odd(QStringLiteral("Arial"));
    odd.setPointSizeF(8.25); // a default size the RTF cannot name
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        const QByteArray data = test::readBytes(f);
        // Each file is built once with a default size RTF can name (10 pt = 20 half points) and
        // once with one it cannot.
        EXPECT_EQ(oneBuildAgainstModel(data, QFont(QStringLiteral("Arial"), 10)), "");
        EXPECT_EQ(oneBuildAgainstModel(data, odd), "");
    }
}

// Paragraph breaks travel inside the text where the next paragraph keeps
// the alignment and starts in the same format; every other case, by itself.
TEST_F(RichBoxRtf, OnePassBuildKeepsEveryParagraphsAlignmentAndFormats) {
    const char *cases[] = {
        R"({\rtf1 eins\par zwei\par drei})",
        R"({\rtf1 eins\par\qc zwei\par\qc drei\par\pard\qr vier\par fünf})",
        R"({\rtf1\b fett\par\b0 normal\par\par\i\par kursiv\i0 gerade\par})",
        R"({\rtf1\qc\par\par\b mitte\par})",
        R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}\f1\fs40 gross\par\f0\fs20\par klein})",
        R"({\rtf1 a\tab b\cell\cell c\row d\line e\page f\sect g})",
        R"({\rtf1 vor\u64976?nach\par\u64977?ende})",
        R"({\rtf1 \par})",
        R"({\rtf1})",
        "",
        "{\\rtf1 ohne Ende\\par {\\b offen",
    };
    for (const char *rtfText : cases) {
        SCOPED_TRACE(rtfText);
        EXPECT_EQ(oneBuildAgainstModel(QByteArray(rtfText), QFont(QStringLiteral("Arial"), 10)),
                  "");
    }
}

// The box keeps each paragraph's RTF for the next write. After every kind of
// edit, anywhere in the text, the kept bytes must give exactly what a fresh
// write of the whole document gives, the font and colour tables included;
// so must a write that keeps nothing, before and after one that keeps.
TEST_F(RichBoxRtf, KeptParagraphsWriteWhatAFreshWriteWritesAfterEveryEdit) {
    RichBox box;
    box.setText(u("null\r\neins fett\r\nzwei\r\ndrei blau\r\nvier mitte\r\nfünf mono\r\n"
                  "sechs\r\nsieben\r\n\r\nneun"));
    // A block's position counts one per break, but Text() counts two. For example, at(1, 0) = 5 +
    // 1 = 6, the "e" after "null\r\n".
    const auto at = [&box](int paragraph, int offset) {
        // every break before the paragraph counts two in Text()
        return box.document()->findBlockByNumber(paragraph).position() + paragraph + offset;
    };
    // at(1, 5) starts "fett"; the next selections take "blau", the start of "vier mitte" and
    // "mono".
    box.select(at(1, 5), 4);
    box.setSelBold(true);
    box.select(at(3, 5), 4);
    box.setSelColor(0xFF0000);
    box.select(at(4, 0), 1);
    box.setSelAlignment(RichBox::alignCenter);
    box.select(at(5, 5), 4);
    box.setSelFontName(QStringLiteral("Liberation Mono"));
    // The raw text ends with one extra character past the document's text, which characterCount
    // includes; truncating drops it before writing the whole range afresh.
    const auto fresh = [&box] {
        QString raw = box.document()->toRawText();
        raw.truncate(box.document()->characterCount() - 1);
        return rtfdoc::writeRtfRange(*box.document(), raw, 0, int(raw.size()));
    };
    // Before any edit, the box's write must already match a fresh write.
    ASSERT_EQ(box.TextRTFBytes(), fresh());
    const struct {
        const char *edit;
        std::function<void()> apply;
    } edits[] = {
        {"a character typed in the middle",
         [&] {
             box.select(at(2, 2), 0);
             box.setSelText(u("x"));
         }},
        {"bold over a paragraph's end",
         [&] {
             // Paragraph 2 is "zwei": offset 3 plus 5 runs past its end, through the break and
             // into paragraph 3.
             box.select(at(2, 3), 5);
             box.setSelBold(true);
         }},
        {"a new colour before the others",
         [&] {
             box.select(at(0, 0), 2);
             box.setSelColor(0x00FF00);
         }},
        {"a colour of a later paragraph first",
         [&] {
             box.select(at(0, 2), 2);
             box.setSelColor(0xFF0000);
         }},
        {"a font of a later paragraph first",
         [&] {
             box.select(at(0, 0), 1);
             box.setSelFontName(QStringLiteral("Liberation Mono"));
         }},
        {"that paragraph's font taken back",
         [&] {
             box.select(at(0, 0), 1);
             box.setSelFontName(QStringLiteral("Liberation Sans"));
         }},
        {"centred",
         [&] {
             box.select(at(7, 1), 0);
             box.setSelAlignment(RichBox::alignCenter);
         }},
        {"a paragraph split",
         [&] {
             box.select(at(3, 2), 0);
             box.setSelText(u("\r\n"));
         }},
        {"two paragraphs joined",
         [&] {
             // at(4, -2) is the "\r\n" before paragraph 4, so deleting two characters joins
             // paragraphs 3 and 4.
             box.select(at(4, -2), 2);
             box.setSelText(QString());
         }},
        {"paragraphs deleted whole",
         [&] {
             // Deletes paragraphs 5 and 6 whole, each with its break.
             box.select(at(5, 0), at(7, 0) - at(5, 0));
             box.setSelText(QString());
         }},
        {"text pasted as RTF",
         [&] {
             box.select(at(1, 0), 0);
             box.setSelRTF(QStringLiteral("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}"
                                          "\\cf1\\i neu\\par\\qr rechts\\par}"));
         }},
        {"a character at the very end",
         [&] {
             box.setSelStart(box.textLength());
             box.setSelText(u("!"));
         }},
        {"a colour and a font new to the document at the very end",
         [&] {
             box.setSelStart(box.textLength());
             box.setSelText(u("?"));
             box.select(box.textLength() - 1, 1);
             box.setSelColor(0x123456);
             box.setSelFontName(QStringLiteral("DejaVu Serif"));
         }},
        {"underline in the middle, then a character at the end, before the next write",
         [&] {
             box.select(at(2, 1), 2);
             box.setSelUnderline(true);
             box.setSelStart(box.textLength());
             box.setSelText(u("e"));
         }},
        {"the last paragraph emptied",
         [&] {
             // Empties the last paragraph from its first character to the end of the text.
             const int last = box.document()->blockCount() - 1;
             box.select(at(last, 0), box.textLength() - at(last, 0));
             box.setSelText(QString());
         }},
        {"another default font",
         [&] { box.setFont(QFont(QStringLiteral("Liberation Serif"), 13)); }},
        {"all text replaced", [&] { box.setText(u("neu\r\nund anders")); }},
    };
    // The bytes of a write are the caller's: every second edit keeps the
    // last ones alive while the box writes again.
    QByteArray held;
    // Alternates, so every second edit's bytes stay alive in `held` while the box writes again.
    bool hold = false;
    for (const auto &e : edits) {
        SCOPED_TRACE(e.edit);
        // A deep copy, so the later comparison would show any change the box makes to bytes it has
        // already handed out.
        const QByteArray before(held.constData(), held.size()); // a copy of its own
        e.apply();
        // a write that keeps nothing leaves the next one as it found it
        EXPECT_EQ(box.TextRTFBytesOnce(), fresh());
        const QByteArray bytes = box.TextRTFBytes();
        EXPECT_EQ(bytes, fresh());
        // The bytes held from an earlier write are unchanged by this edit and the writes after it.
        EXPECT_EQ(held, before);
        // and once more, now that every paragraph is kept
        EXPECT_EQ(box.TextRTFBytes(), fresh());
        EXPECT_EQ(box.TextRTFBytesOnce(), fresh());
        // Keeps this write's bytes on every second edit and lets go of them on the others.
        held = (hold = !hold) ? bytes : QByteArray();
    }
}

namespace {

// The box's pictures, in the order they stand: the images it shows and the
// sizes they are shown at.
struct ShownPicture {
    QImage image;
    double width, height;
};
// Walks every fragment in document order and looks each image up as a document resource by its
// format name.
std::vector<ShownPicture> shownPictures(RichBox &box) {
    std::vector<ShownPicture> out;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                out.push_back({box.document()
                                   ->resource(QTextDocument::ImageResource, QUrl(f.name()))
                                   .value<QImage>(),
                               f.width(), f.height()});
            }
    return out;
}

// Encodes the image in the given format, drops the first skip bytes and returns hex for a \pict
// group.
QByteArray hexOf(const QImage &image, const char *format, int skip = 0) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.mid(skip).toHex();
}

} // namespace

// Pictures of every kind stay in the box as they stood and go back into its
// RTF, a selection's and the whole document's; those Qt reads (PNG, JPEG, a
// device-independent bitmap) are shown at the size the group gives, the
// others (a metafile) as a framed place of their size.
TEST_F(RichBoxRtf, PicturesAreShownAtTheirSizeAndWrittenBackAsTheyStood) {
    QImage green(6, 3, QImage::Format_RGB32);
    green.fill(QColor(0, 255, 0));
    // 1440 by 720 twips is one inch by half an inch, whatever the JPEG's 6 by 3 pixels.
    const QByteArray jpeg =
        "{\\pict\\jpegblip\\picw6\\pich3\\picwgoal1440\\pichgoal720 " + hexOf(green, "JPEG") + "}";
    // a bitmap file less its 14-byte file header
    const QByteArray dib = "{\\pict\\dibitmap0\\picw6\\pich3\\picscalex200\\picscaley200 " +
                           hexOf(green, "BMP", 14) + "}";
    // 2540 by 1270 hundredths of a millimetre is 25.4 mm by 12.7 mm: one inch by half an inch.
    const QByteArray wmf = "{\\pict\\wmetafile8\\picw2540\\pich1270 0100090000}";
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 a" + jpeg + "b" + dib + "c\\par " + wmf + "d}";
    RichBox box;
    box.resize(400, 300);
    box.setTextRTF(rtf);
    // Each picture stands in Text() as one U+FFFC character.
    EXPECT_EQ(box.Text(), QStringLiteral("a\uFFFCb\uFFFCc\r\n\uFFFCd"));
    const std::vector<ShownPicture> shown = shownPictures(box);
    ASSERT_EQ(shown.size(), 3u);
    // Shown sizes are inches times this dpi, rounded. At 96 dpi, for example, 1 by 0.5 inch gives
    // 96 by 48.
    const double dpi = box.logicalDpiX();
    EXPECT_EQ(shown[0].image.size(), QSize(6, 3));
    EXPECT_DOUBLE_EQ(shown[0].width, std::round(dpi));
    EXPECT_DOUBLE_EQ(shown[0].height, std::round(dpi / 2));
    EXPECT_EQ(shown[1].image.size(), QSize(6, 3));
    EXPECT_EQ(shown[1].image.pixelColor(2, 1), QColor(0, 255, 0));
    EXPECT_LE(shown[1].width, 0); // its own size in pixels ...
    // the metafile: an inch by half an inch (hundredths of a millimetre)
    EXPECT_DOUBLE_EQ(shown[2].width, std::round(dpi));
    EXPECT_DOUBLE_EQ(shown[2].height, std::round(dpi / 2));
    // The metafile is not decoded, yet it still gets a non-null image to show.
    EXPECT_FALSE(shown[2].image.isNull());

    const QByteArray written = box.TextRTFBytes();
    // Each picture group goes back out byte for byte as it was read.
    for (const QByteArray &group : {jpeg, dib, wmf})
        EXPECT_TRUE(written.contains(group)) << group.left(60).constData();
    box.select(1, 2);
    // 1..2 covers the JPEG picture and "b", so the selection's RTF carries the JPEG group.
    EXPECT_TRUE(box.SelRTF().toLatin1().contains(jpeg));
    RichBox again;
    again.setTextRTF(written);
    EXPECT_EQ(again.Text(), box.Text());
    // Reading the written RTF and writing again gives the same bytes.
    EXPECT_EQ(again.TextRTFBytes(), written);
}
