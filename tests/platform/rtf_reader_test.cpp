// The RTF reader on its own: control words, destinations, code pages and
// hostile input, and the hand-made fixtures of other programs' files.
#include "TestEnv.h"
#include "core/formats/Rtf.h"

#include <QFile>
#include <gtest/gtest.h>

#include <ostream>

using namespace brivex::rtf;

namespace {

QByteArray fixture(const char *name) {
    QFile f(QStringLiteral(RTF_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The run that holds the character at `pos` of paragraph `para`.
const brivex::rtf::Run *runAt(const Document &d, int para, int pos) {
    if (para >= d.paragraphs.size())
        return nullptr;
    for (const brivex::rtf::Run &r : d.paragraphs[para].runs) {
        if (pos < r.text.size())
            return &r;
        pos -= int(r.text.size());
    }
    return nullptr;
}

QString u(const char *s) { return QString::fromUtf8(s); }

} // namespace

TEST(RtfReader, TextOfControlWordsAndSymbols) {
    struct Case {
        const char *rtf;
        const char *text;
    } cases[] = {
        {"{\\rtf1 Hallo}", "Hallo"},
        {"{\\rtf1 a\\par b}", "a\r\nb"},
        {"{\\rtf1 a\\par}", "a\r\n"}, // a final \par is a paragraph
        {"{\\rtf1 a\\line b\\page c\\sect d}", "a\r\nb\r\nc\r\nd"},
        {"{\\rtf1 a\\\nb}", "a\r\nb"}, // backslash + newline = \par
        {"{\\rtf1 a\r\nb\nc}", "abc"}, // raw line ends are not text
        {"{\\rtf1 \\\\ \\{ \\}}", "\\ { }"},
        {"{\\rtf1 a\\tab b\tc}", "a\tb\tc"},
        {"{\\rtf1 a\\~b\\_c\\-d}", "a\xc2\xa0"
                                   "b\xe2\x80\x91"
                                   "c\xc2\xad"
                                   "d"},
        {"{\\rtf1 \\'e4\\'f6\\'fc\\'c4\\'d6\\'dc\\'df \\'80\\'85\\'93}", "äöüÄÖÜß €…“"},
        {"{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}", "—–‘’“”•"},
        {"{\\rtf1 \\u8364?\\u-3913?x}", "€\xef\x82\xb7x"},
        {"{\\rtf1\\uc2 \\u8364\\'80\\'80x\\uc0\\u937 y}", "€xΩy"},
        {"{\\rtf1\\uc1 \\u55357?\\u56832?}", "😀"},         // surrogate pair
        {"{\\rtf1 {\\uc3\\u937 abc}d \\u937?e}", "Ωd Ωe"}, // \uc is group state
        {"{\\rtf1 A{\\*\\unknown x}{\\*\\bkmkstart m}B}", "AB"},
        {"{\\rtf1 A{\\info{\\title T}}{\\stylesheet{\\s1 X;}}B}", "AB"},
        // a note stands where it is anchored as one object character; headers
        // and footers are kept apart from the text
        {"{\\rtf1 A{\\header H}{\\footerl F}{\\footnote N}C}", "A\xef\xbf\xbc"
                                                               "C"},
        // a picture too; an object shows its result
        {"{\\rtf1 A{\\pict 0102}{\\object{\\objdata 00}{\\result R}}B}", "A\xef\xbf\xbc"
                                                                         "RB"},
        {"{\\rtf1 A{\\v hidden}\\v x\\v0 B}", "AB"},
        {"{\\rtf1 A\\bin3 {}\\B}", "AB"},
        {"{\\rtf1 A\\bin99}", "A"}, // \bin longer than the data
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}}}", "Link"},
        {"{\\rtf1 \\pard\\intbl A\\cell B\\cell\\row C\\cell\\cell D\\cell\\row}",
         "A\tB\r\nC\t\tD\r\n"},
        {"{\\rtf1 {\\upr{ansi}{\\*\\ud{uni \\u937?}}}}", "uni Ω"},
        {"{\\rtf1 vor}nach", "vor"}, // text after the document
        {"", ""},
        {"{\\rtf1 \\par\\par}", "\r\n\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(read(QByteArray(c.rtf)).plainText(), u(c.text));
    }
}

TEST(RtfReader, CodePagesFromAnsicpgAndFcharset) {
    const Document d = read(fixture("codepages.rtf"));
    EXPECT_EQ(d.plainText(), u("Привет Grüße\r\nzwei\r\ndrei"));
    // \'hh after \ansicpg1251 in a font without a charset
    EXPECT_EQ(read("{\\rtf1\\ansi\\ansicpg1251 \\'cf}").plainText(), u("П"));
    // a code page that cannot be decoded falls back to Windows-1252
    EXPECT_EQ(read("{\\rtf1\\ansi\\ansicpg4242 \\'e4}").plainText(), u("ä"));
    // Shift-JIS double-byte characters
    EXPECT_EQ(read("{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'93\\'fa\\'96\\'7b}")
                  .plainText(),
              u("日本"));
}

// Mac documents: \mac, the Mac code pages of \ansicpgN and the Mac character
// sets of \fcharset77 to 89, decoded by the system's converters; a font
// chosen before the font table (\deff) brings its code page to the text
// before any \f.
TEST(RtfReader, MacCodePagesAndTheDefaultFontsCodePage) {
    struct Case {
        const char *rtf;
        const char *text;
    } cases[] = {
        {"{\\rtf1\\mac \\'8a\\'9a}", "äö"},
        {"{\\rtf1\\ansi\\ansicpg10000 \\'8a\\'9a}", "äö"},
        {"{\\rtf1\\ansi\\ansicpg10029 \\'88\\'e4}", "ąš"},
        {"{\\rtf1\\ansi\\ansicpg10007 \\'8f\\'e0}", "Па"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset89 Lucida;}{\\f1\\fcharset88 Geneva CE;}}"
         "\\f0 \\'8f\\'e0 \\f1 \\'88\\'e4}",
         "Па ąš"},
        {"{\\rtf1\\mac\\ansicpg10001\\cocoartf102{\\fonttbl\\f0\\fnil\\fcharset78 "
         "HiraKakuPro-W3;\\f1\\fnil\\fcharset128 MS Gothic;}\\f0 A "
         "\\'82\\'cd\\'82\\'b6\\'82\\'df\\'82\\'c9\\par \\f1 B \\'82\\'cd\\'82\\'b6\\par}",
         "A はじめに\r\nB はじ\r\n"},
        // the default font's code page before any \f
        {"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128\\cpg65001 Arial "
         "Unicode MS;}}\\'e4\\'b8\\'ad\\'e5\\'9c\\'8b}",
         "中國"},
        {"{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}\\'cf\\f0 "
         "\\'e4}",
         "Пä"},
        // a code page no converter knows reads as Windows-1252, in a font too
        {"{\\rtf1\\ansi\\ansicpg10099 \\'e4}", "ä"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\cpg4711 X;}}\\f0 \\'e4}", "ä"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(read(QByteArray(c.rtf)).plainText(), u(c.text));
    }
    // Written back as Unicode with a fallback, and read again the same.
    const Document d = read(QByteArray(cases[5].rtf));
    const QByteArray again = write(d, QStringLiteral("Arial"), 10);
    EXPECT_TRUE(again.contains("\\u12399?")) << again.constData();
    EXPECT_EQ(read(again).plainText(), d.plainText());
}

// \* marks an ignorable destination only as the first thing of a group:
// in the middle of one (as in the character styles of some office suites)
// it is passed over and the group's text is read.
TEST(RtfReader, StarInTheMiddleOfAGroupIsPassedOver) {
    const Document d = read(fixture("star-midgroup.rtf"));
    EXPECT_EQ(d.plainText(), u("The quick brown fox jumps over the lazy dog\r\nkept\r\n"));
    ASSERT_TRUE(runAt(d, 0, 0));
    EXPECT_EQ(runAt(d, 0, 0)->fmt.font, u("Arial"));
    // right after the brace it still hides the group, also after a line end
    EXPECT_EQ(read("{\\rtf1 A{\\*\\cs7 x}{\r\n\\*\\foo y}{\\b\\*\\foo z}}").plainText(), u("Az"));
}

// The text of shapes, text boxes and drawing objects stands as paragraphs of
// its own where the shape is anchored; the older drawing a shape carries as
// its result for other readers is not read a second time.
TEST(RtfReader, TextOfShapesAndDrawingObjects) {
    const Document d = read(fixture("shapes.rtf"));
    EXPECT_EQ(d.plainText(), u("Vor dem Rahmen\r\nText im Rahmen\r\n nach dem Rahmen.\r\n"
                               "Erstes Feld\r\nZweites Feld\r\nAlt\r\nZeichnung\r\n"));
    // the shape's paragraph keeps its own format and alignment
    ASSERT_GE(d.paragraphs.size(), 3);
    ASSERT_TRUE(runAt(d, 1, 0) && runAt(d, 2, 1));
    EXPECT_EQ(d.paragraphs[1].align, 2);
    EXPECT_TRUE(runAt(d, 1, 0)->fmt.bold);
    EXPECT_EQ(d.paragraphs[2].align, 0);
    EXPECT_FALSE(runAt(d, 2, 1)->fmt.bold);
    // the picture and properties of a shape are no text
    EXPECT_EQ(
        read("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict 0102}}}}}b}").plainText(),
        u("ab"));
}

// The optional hyphen is kept and written back as what it was.
TEST(RtfReader, OptionalHyphenIsKeptAndWrittenBack) {
    const Document d = read(fixture("optional-hyphen.rtf"));
    const QString want = u("Sil\u00adben\u00adtren\u00adnung und fett\u00adge\u00addruckt\r\n");
    ASSERT_EQ(d.plainText(), want);
    const QByteArray written = write(d, QStringLiteral("Arial"), 10);
    EXPECT_TRUE(written.contains("Sil\\-ben")) << written.constData();
    EXPECT_FALSE(written.contains("\\'ad"));
    EXPECT_EQ(read(written).plainText(), want);
}

// A font's \cpg names the code page of its bytes, whatever its \fcharset
// says, UTF-8 included.
TEST(RtfReader, FontCodePageOverridesCharset) {
    EXPECT_EQ(read(fixture("cpg.rtf")).plainText(), u("中文 äДаα\r\n"));
}

TEST(RtfReader, CharacterFormats) {
    const Document d =
        read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\froman Times New Roman;}}"
             "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
             "\\f0\\fs20 n\\b b\\b0\\i i\\i0\\ul u\\ulnone\\uldb d\\ul0\\ulwave w\\ulnone"
             "\\strike s\\strike0\\striked1 S\\striked0\\cf1 r\\cf2 l\\cf0 a\\f1\\fs31 t"
             "{\\b g}n\\b\\i\\plain p}");
    ASSERT_EQ(d.paragraphs.size(), 1);
    const QString text = d.plainText();
    ASSERT_EQ(text, u("nbiudwsSrlatgnp"));
    struct Want {
        int pos;
        const char *font;
        double size;
        bool b, i, ul, st;
        int color;
    } wants[] = {
        {0, "Arial", 10, false, false, false, false, -1},
        {1, "Arial", 10, true, false, false, false, -1},
        {2, "Arial", 10, false, true, false, false, -1},
        {3, "Arial", 10, false, false, true, false, -1},
        {4, "Arial", 10, false, false, true, false, -1},
        {5, "Arial", 10, false, false, true, false, -1},
        {6, "Arial", 10, false, false, false, true, -1},
        {7, "Arial", 10, false, false, false, true, -1},
        {8, "Arial", 10, false, false, false, false, 255},
        {9, "Arial", 10, false, false, false, false, 255 * 65536},
        {10, "Arial", 10, false, false, false, false, -1},
        {11, "Times New Roman", 15.5, false, false, false, false, -1},
        {12, "Times New Roman", 15.5, true, false, false, false, -1},
        {13, "Times New Roman", 15.5, false, false, false, false, -1},
        {14, "Arial", 12, false, false, false, false, -1}, // \plain
    };
    for (const Want &w : wants) {
        SCOPED_TRACE(w.pos);
        const brivex::rtf::Run *r = runAt(d, 0, w.pos);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->fmt.font, u(w.font));
        EXPECT_EQ(r->fmt.size, w.size);
        EXPECT_EQ(r->fmt.bold, w.b);
        EXPECT_EQ(r->fmt.italic, w.i);
        EXPECT_EQ(r->fmt.underline, w.ul);
        EXPECT_EQ(r->fmt.strike, w.st);
        EXPECT_EQ(r->fmt.color, w.color);
    }
}

TEST(RtfReader, FontNamesInOtherScripts) {
    const Document d = read("{\\rtf1{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 Gothic;}"
                            "{\\f1 \\u937?mega;}}\\f0 a\\f1 b}");
    EXPECT_EQ(runAt(d, 0, 0)->fmt.font, u("ＭＳ Gothic"));
    EXPECT_EQ(runAt(d, 0, 1)->fmt.font, u("Ωmega"));
}

TEST(RtfReader, ParagraphAlignment) {
    const Document d = read("{\\rtf1\\pard\\qc a\\par b\\par\\pard c\\par\\qr d\\par\\pard\\qj e"
                            "\\par{\\qc f\\par}g}");
    ASSERT_EQ(d.paragraphs.size(), 7);
    const int want[] = {2, 2, 0, 1, 0, 2, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(d.paragraphs[i].align, want[i]) << i;
}

TEST(RtfReader, WordPadFile) {
    const Document d = read(fixture("wordpad.rtf"));
    EXPECT_EQ(d.plainText(), u("Angebot für Schilder und Folien.\r\nMitte rot\r\nRechts € 12,50\r\n"
                               "·\tPunkt eins\r\ndurch\tTab\xc2\xa0"
                               "Ende\r\n"));
    ASSERT_EQ(d.paragraphs.size(), 6);
    EXPECT_EQ(d.paragraphs[0].align, 0);
    EXPECT_EQ(d.paragraphs[1].align, 2);
    EXPECT_EQ(d.paragraphs[2].align, 1);
    EXPECT_TRUE(runAt(d, 0, 12)->fmt.bold); // Schilder
    EXPECT_FALSE(runAt(d, 0, 20)->fmt.bold);
    EXPECT_TRUE(runAt(d, 0, 25)->fmt.italic); // Folien
    EXPECT_EQ(runAt(d, 0, 0)->fmt.size, 10);
    EXPECT_EQ(runAt(d, 1, 0)->fmt.color, 255); // red
    EXPECT_TRUE(runAt(d, 1, 0)->fmt.underline);
    EXPECT_EQ(runAt(d, 2, 0)->fmt.font, u("Times New Roman"));
    EXPECT_EQ(runAt(d, 2, 0)->fmt.size, 14);
    EXPECT_TRUE(runAt(d, 4, 0)->fmt.strike);
    EXPECT_FALSE(runAt(d, 4, 6)->fmt.strike);
}

TEST(RtfReader, WordFileWithStylesheetInfoFieldsTableAndBin) {
    const Document d = read(fixture("word.rtf"));
    EXPECT_EQ(d.plainText(), u("Angebot\r\n"
                               "Preis: Preisliste und Datum 05.03.2024.\r\n"
                               "Unicode: € Ω — “Zitat”\r\n"
                               "Ausgeblendet: sichtbar\r\n"
                               "Fußnote\uFFFC Ende\r\n"
                               "Bild:\uFFFC\r\n"
                               "Bin:danach\r\n"
                               "Neu €\r\n"
                               "A1\tB1\t\r\n"
                               "A2\tB2\tC2\r\n"
                               "łódź\r\n"));
    const brivex::rtf::Run *title = runAt(d, 0, 0);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->fmt.bold);
    EXPECT_EQ(title->fmt.size, 14);
    EXPECT_EQ(title->fmt.font, u("Arial"));
    const brivex::rtf::Run *linkRun = runAt(d, 1, 8); // Preisliste
    ASSERT_TRUE(linkRun);
    EXPECT_TRUE(linkRun->fmt.underline);
    EXPECT_EQ(linkRun->fmt.color, 128 * 256);
    EXPECT_FALSE(runAt(d, 1, 20)->fmt.underline);
    EXPECT_EQ(runAt(d, 10, 0)->fmt.font, u("Arial CE"));
}

TEST(RtfReader, DeepNestingIsCappedAndDoesNotLeak) {
    const Document d = read(fixture("deep.rtf"));
    EXPECT_EQ(d.plainText(), u("vorhertief\r\n nachher"));
    // formatting inside groups beyond the cap is not applied, and none leaks out
    for (const Paragraph &p : d.paragraphs)
        for (const brivex::rtf::Run &r : p.runs)
            EXPECT_FALSE(r.fmt.bold) << r.text.toStdString();
    // a million open groups: no recursion, no crash
    QByteArray many = "{\\rtf1 x";
    many += QByteArray(1000000, '{');
    many += "y";
    EXPECT_EQ(read(many).plainText(), u("xy"));
}

TEST(RtfReader, TruncatedAndHostileInput) {
    EXPECT_EQ(read(fixture("truncated.rtf")).plainText(), u("Hallo Welt\r\nZweite Zei"));
    const char *hostile[] = {
        "{\\rtf1 \\'",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\",
        "{\\rtf1 \\u",
        "{\\rtf1 \\u99999999999999999999 x}",
        "{\\rtf1 \\bin-5 x}",
        "{\\rtf1 \\bin2147483647",
        "{\\rtf1 \\fs-99999999 x}",
        "{\\rtf1 \\uc2147483647\\u65 xyz}",
        "{\\rtf1 \\cf99999 x}",
        "{\\rtf1 {\\colortbl;;;;;}\\cf3 x}",
        "{\\rtf1 {\\fonttbl{\\f99999999 X;}}\\f99999999 x}",
        "}}}}{\\rtf1 x}",
        "{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop x}",
        "{\\rtf1 \\*\\* x}",
        "{\\rtf1 \\f-1 x}",
    };
    for (const char *h : hostile) {
        SCOPED_TRACE(h);
        const Document d = read(QByteArray(h));
        EXPECT_FALSE(d.paragraphs.isEmpty());
    }
    EXPECT_EQ(read("{\\rtf1 \\u99999999999999999999 x}").plainText(),
              u("")); // out of range, x skipped
    EXPECT_EQ(read("{\\rtf1 \\cf99999 x}").paragraphs[0].runs[0].fmt.color, -1);
    // embedded NUL bytes are not text
    EXPECT_EQ(read(QByteArray("{\\rtf1 a\0b}", 11)).plainText(), u("ab"));
}

// What the reader hands a sink as it goes is the document it returns: the
// same paragraphs, and runs that make the document's runs once neighbours of
// one format are joined.
TEST(RtfReader, SinkGetsTheDocumentAsItReads) {
    struct Collect final : ReadSink {
        Document doc{{Paragraph()}};
        bool emptyRun = false;
        void run(const QChar *text, qsizetype n, const CharFormat &fmt) override {
            emptyRun = emptyRun || n <= 0;
            QVector<brivex::rtf::Run> &runs = doc.paragraphs.last().runs;
            if (!runs.isEmpty() && runs.last().fmt == fmt && !runs.last().object)
                runs.last().text.append(text, n);
            else
                runs.append(brivex::rtf::Run{QString(text, n), fmt});
        }
        void object(std::shared_ptr<const Embedded> object, const CharFormat &fmt) override {
            doc.paragraphs.last().runs.append(
                brivex::rtf::Run{QString(QChar(0xFFFC)), fmt, std::move(object)});
        }
        void paragraph(int align, const CharFormat &endFormat) override {
            doc.paragraphs.last().align = align;
            doc.paragraphs.last().endFormat = endFormat;
            doc.paragraphs.append(Paragraph());
        }
    };
    for (const QByteArray &rtf :
         {fixture("wordpad.rtf"), fixture("word.rtf"), fixture("codepages.rtf"),
          fixture("truncated.rtf"), QByteArray("{\\rtf1 a\\b b\\b0\\i0 c\\par\\qc{\\b d}\\par}"),
          QByteArray()}) {
        Collect sink;
        read(rtf, sink);
        sink.doc.paragraphs.removeLast(); // opened after the last end
        const Document doc = read(rtf);
        EXPECT_FALSE(sink.emptyRun);
        ASSERT_EQ(sink.doc.paragraphs.size(), doc.paragraphs.size()) << rtf.left(40).constData();
        for (qsizetype i = 0; i < doc.paragraphs.size(); ++i) {
            const Paragraph &a = sink.doc.paragraphs[i], &b = doc.paragraphs[i];
            EXPECT_EQ(a.align, b.align);
            EXPECT_TRUE(a.endFormat == b.endFormat);
            ASSERT_EQ(a.runs.size(), b.runs.size()) << "paragraph " << i;
            for (qsizetype k = 0; k < a.runs.size(); ++k) {
                EXPECT_EQ(a.runs[k].text, b.runs[k].text);
                EXPECT_TRUE(a.runs[k].fmt == b.runs[k].fmt);
            }
        }
    }
}

// Pictures and notes stand in the text as one object character each, and
// the headers and footers beside it; each keeps its group as it stood, with
// its fonts and colours named, and is written back into the tables of the
// file written, where it stood.
TEST(RtfReader, PicturesNotesHeadersAndFootersAreKeptAsTheyStand) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f3 Courier New;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\header \\pard\\f3\\cf1 Kopf\\par}{\\footerr \\pard Fu\\'df\\par}\r\n"
        "\\pard A {\\pict\\pngblip\\picw4\\pich4\\picwgoal600\\pichgoal300\\picscalex50 "
        "89504e47\r\n"
        "0d0a} B{\\super\\chftn}{\\footnote\\pard\\super\\chftn Note}"
        "{\\*\\shppict{\\pict\\emfblip\\picw2540\\pich1270 0102}}{\\nonshppict{\\pict\\wmetafile8 "
        "0304}}{\\pict\\wmetafile8\\bin3 x}z}C\\par}";
    const Document d = read(rtf);
    EXPECT_EQ(d.plainText(), u("A \uFFFC B\uFFFC\uFFFC\uFFFCC\r\n"));
    QVector<const Embedded *> objects;
    for (const Paragraph &p : d.paragraphs)
        for (const brivex::rtf::Run &r : p.runs)
            if (r.object)
                objects.append(r.object.get());
    ASSERT_EQ(objects.size(), 4);
    EXPECT_EQ(objects[0]->kind, Embedded::Picture);
    EXPECT_EQ(objects[0]->format, "png");
    EXPECT_EQ(objects[0]->data, QByteArray::fromHex("89504e470d0a"));
    EXPECT_EQ(objects[0]->widthTwips, 300);
    EXPECT_EQ(objects[0]->heightTwips, 300);
    EXPECT_EQ(objects[0]->rtf,
              "{\\pict\\pngblip\\picw4\\pich4\\picwgoal600\\pichgoal300\\picscalex50 "
              "89504e470d0a}");
    EXPECT_EQ(objects[1]->kind, Embedded::Note);
    EXPECT_EQ(objects[1]->number, 1);
    EXPECT_EQ(objects[1]->rtf, "{\\super\\chftn}{\\footnote\\pard\\super\\chftn Note}");
    EXPECT_EQ(objects[2]->format, "emf"); // the picture of \shppict; its stand-in goes
    EXPECT_EQ(objects[2]->widthTwips, 1440);
    EXPECT_EQ(objects[2]->heightTwips, 720);
    EXPECT_EQ(objects[3]->format, "wmf");
    EXPECT_EQ(objects[3]->rtf, "{\\pict\\wmetafile8 787d7a}"); // \bin data as hex
    ASSERT_EQ(d.parts.size(), 2);
    EXPECT_EQ(d.parts[0].rtf, "{\\header \\pard\\f0\\cf0 Kopf\\par}");
    EXPECT_EQ(d.parts[0].fonts, QVector<QString>{u("Courier New")});
    EXPECT_EQ(d.parts[0].colors, QVector<int>{255});
    EXPECT_EQ(d.parts[1].rtf, "{\\footerr \\pard Fu\\'df\\par}");

    const QByteArray out = write(d, QStringLiteral("Arial"), 10);
    for (const char *kept :
         {"{\\header \\pard\\f1\\cf1 Kopf\\par}", "{\\footerr \\pard Fu\\'df\\par}",
          "{\\pict\\pngblip\\picw4\\pich4\\picwgoal600\\pichgoal300\\picscalex50 89504e470d0a}",
          "{\\super\\chftn}{\\footnote\\pard\\super\\chftn Note}",
          "{\\*\\shppict{\\pict\\emfblip\\picw2540\\pich1270 0102}}", "{\\pict\\wmetafile8 787d7a}",
          "{\\f1\\fnil\\fcharset0 Courier New;}", "\\red255\\green0\\blue0;"})
        EXPECT_TRUE(out.contains(kept)) << kept << "\n" << out.constData();
    EXPECT_FALSE(out.contains("nonshppict"));
    const Document again = read(out);
    EXPECT_EQ(again.plainText(), d.plainText());
    EXPECT_EQ(write(again, QStringLiteral("Arial"), 10), out);

    // bytes without a document group of their own: the first group is the
    // document, never a header kept whole with everything after it
    const Document loose = read("x{\\header Kopf\\par}{\\footer Fuss}");
    EXPECT_TRUE(loose.parts.isEmpty());
    // the characters of a kept group in fonts of other code pages are
    // written as Unicode (a \\uN's fallback characters stay as they are)
    const Document other = read(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}{\\f2\\fcharset128 MS "
        "Gothic;}}{\\header \\f1 \\'cf\\'f0\\'e8\\par}\\f0 A{\\footnote \\f2 "
        "\\'82\\'cd\\uc2\\u12376\\'82\\'b6 x}B}");
    ASSERT_EQ(other.parts.size(), 1);
    EXPECT_EQ(other.parts[0].rtf, "{\\header \\f0 \\u1055?\\u1088?\\u1080?\\par}");
    ASSERT_EQ(other.paragraphs[0].runs.size(), 3);
    EXPECT_EQ(other.paragraphs[0].runs[1].object->rtf,
              "{\\footnote \\f0 \\u12399?\\uc2\\u12376\\'82\\'b6 x}");
    // a destination after a group of its own is none: its group's text was
    // read already
    const Document late = read("{\\rtf1 {x{\\b y}{}\\header h}}");
    EXPECT_EQ(late.plainText(), u("xy"));
    EXPECT_TRUE(late.parts.isEmpty());
    // around a kept picture nothing is text, nor a second picture
    const Document wrapped =
        read("{\\rtf1 A{\\*\\shppict{\\field{\\fldrslt X}}{\\pict\\pngblip 00}{\\pict 01}}B}");
    EXPECT_EQ(wrapped.plainText(), u("A\uFFFCB"));
    // a group cut off by the end of the input is closed
    const Document cut = read("{\\rtf1 a{\\footnote Note {\\i kursiv\\'8");
    ASSERT_EQ(cut.paragraphs[0].runs.size(), 2);
    EXPECT_EQ(cut.paragraphs[0].runs[1].object->rtf, "{\\footnote Note {\\i kursiv}}");
}
