// Real RTF files written by other programs (the test suites of pandoc and
// LibreOffice, kept beside the repository in shared/testdata/rtf) open
// through the document open command without an error and with their text.
// Skipped when the folder is not there.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/platform/Dialogs.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace brivex;

namespace {

// Folder of the RTF files, fixed at build time; every test below is skipped when it does not
// exist.
const char *const kCorpus = RTF_CORPUS;

// The words of pandoc's expected document (its Str items after the
// metadata), with Haskell's string escapes decoded.
QStringList pandocWords(const QString &nativePath) {
    // An expected-document file that cannot be read gives no words, so that file's check passes
    // without comparing anything.
    QFile f(nativePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromUtf8(f.readAll());
    // The document's blocks begin at the first list at the left margin + 2.
    const qsizetype body = all.indexOf(QRegularExpression(QStringLiteral("\n  \\[")));
    // Without that mark, the whole file is searched.
    QString blocks = body >= 0 ? all.mid(body) : all;
    // Footnotes are not text of the editor: the box has no notes, and the
    // reader leaves them out as it leaves out headers and footers.
    // Nor is the placeholder pandoc gives a picture.
    static const QRegularExpression note(QStringLiteral("(?<![\"\\w])(Note\\s+\\[|Image\\s+\\()"));
    // After a removal the search starts again at the same offset, because the rest of the text has
    // moved left into it.
    for (qsizetype at = blocks.indexOf(note); at >= 0; at = blocks.indexOf(note, at)) {
        // For a note the bracket search starts right after the four letters of "Note"; for a
        // picture it is moved past the attributes below.
        qsizetype from = at + 4;
        // A picture is written as its attributes in parentheses and then its alt text in brackets;
        // only the alt text is dropped, and the target after it holds no Str items.
        if (blocks.mid(at, 5) == QLatin1String("Image")) {
            // past the attributes in parentheses
            int parens = 0;
            // Counts nesting from the first "(" so that parentheses inside the attributes do not
            // end them early; the loop stops on the ")" that brings the count back to zero.
            for (from = blocks.indexOf(QLatin1Char('('), at); from < blocks.size(); ++from) {
                if (blocks[from] == QLatin1Char('('))
                    ++parens;
                else if (blocks[from] == QLatin1Char(')') && --parens == 0)
                    break;
            }
        }
        // The first "[" after the keyword (or after the attributes) opens the note's blocks or the
        // picture's alt text.
        const qsizetype open = blocks.indexOf(QLatin1Char('['), from);
        // Depth counting removes nested lists whole, so "Note [Para [Str \"x\"]]" goes up to its
        // last "]".
        int depth = 0;
        qsizetype end = open;
        for (; end < blocks.size(); ++end) {
            if (blocks[end] == QLatin1Char('['))
                ++depth;
            else if (blocks[end] == QLatin1Char(']') && --depth == 0)
                break;
        }
        // Removes from the keyword through the matching "]" inclusive, hence the + 1.
        blocks.remove(at, end + 1 - at);
    }
    QStringList words;
    // Captures the quoted text of each Str item, allowing escaped characters such as \" inside it.
    static const QRegularExpression str(QStringLiteral("Str \"((?:[^\"\\\\]|\\\\.)*)\""));
    for (auto it = str.globalMatch(blocks); it.hasNext();) {
        const QString raw = it.next().captured(1);
        QString out;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // Plain characters, and a backslash that is the last character, are kept as they are.
            if (raw[i] != QLatin1Char('\\') || i + 1 >= raw.size()) {
                out += raw[i];
                continue;
            }
            // Steps onto the character after the backslash, which decides the kind of escape.
            ++i;
            // A decimal escape is a code point: "\8212" reads the digits 8212 and adds the one
            // character with that code point.
            if (raw[i].isDigit()) {
                qsizetype j = i;
                while (j < raw.size() && raw[j].isDigit())
                    ++j;
                // Reads the run of digits as one number; toUInt gives 0 if it cannot be parsed.
                const uint code = raw.mid(i, j - i).toUInt();
                // Converts the single UCS-4 value to UTF-16, so a code point above the BMP becomes
                // a surrogate pair.
                out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                // Leaves i on the last digit so that the loop's ++i moves to the first character
                // after the number.
                i = j - 1;
            } else if (raw[i] == QLatin1Char('&')) {
                // an empty separator
            } else if (raw[i] == QLatin1Char('n')) {
                out += QLatin1Char('\n');
            } else {
                // Any other escape, such as \" or \\, stands for the character that follows it.
                out += raw[i];
            }
        }
        // Each Str item is one entry, so a word split by formatting in the source is looked for as
        // separate pieces.
        words << out;
    }
    return words;
}

// A rough and independent look at the text of an RTF file: the letters that
// stand outside control words and outside the groups that hold no text
// (tables of fonts, colours and styles, document information, pictures,
// objects, field instructions, bookmarks, "\*" groups). Words of four
// letters and more in plain ASCII.
QStringList roughWords(const QByteArray &rtf) {
    // Destinations whose contents are not body text; a group becomes skipped once one of these
    // control words appears in it.
    static const QList<QByteArray> skip = {"fonttbl",
                                           "colortbl",
                                           "stylesheet",
                                           "info",
                                           "pict",
                                           "object",
                                           "fldinst",
                                           "listtable",
                                           "listoverridetable",
                                           "rsidtbl",
                                           "generator",
                                           "themedata",
                                           "colorschememapping",
                                           "latentstyles",
                                           "datastore",
                                           "xmlnstbl",
                                           "mmathPr",
                                           "pgdsctbl",
                                           "bkmkstart",
                                           "bkmkend",
                                           "header",
                                           "footer",
                                           "headerl",
                                           "headerr",
                                           "headerf",
                                           "footerl",
                                           "footerr",
                                           "footerf",
                                           "ftnsep",
                                           "ftnsepc",
                                           "aftnsep",
                                           "aftnsepc",
                                           "revtbl",
                                           "filetbl",
                                           "wgrffmtfilter",
                                           "fontemb",
                                           "shpinst",
                                           "shppict",
                                           "nonshppict",
                                           "sp",
                                           "sn",
                                           "sv",
                                           "template",
                                           "userprops",
                                           "docvar",
                                           "do",
                                           "blipuid",
                                           "falt",
                                           "panose",
                                           "ffname",
                                           "ffdeftext",
                                           "ffl",
                                           "ffentrymcr",
                                           "ffexitmcr",
                                           "ffstattext",
                                           "ffhelptext",
                                           "formfield",
                                           "pntext",
                                           "pntxta",
                                           "pntxtb",
                                           "listtext",
                                           "leveltext",
                                           "levelnumbers",
                                           "atnid",
                                           "atnauthor",
                                           "annotation",
                                           "atrfstart",
                                           "atrfend",
                                           "atndate",
                                           "txe",
                                           "xe",
                                           "tc",
                                           "fldrslt_never",
                                           "passwordhash",
                                           "mhtmltag",
                                           "htmltag",
                                           "factoidname",
                                           "xmlattrname",
                                           "xmlattrvalue",
                                           "xmlname",
                                           "dptxbxtext",
                                           "oldcprops",
                                           "oldpprops",
                                           "oldsprops",
                                           "oldtprops",
                                           "objdata",
                                           "bin",
                                           "upr",
                                           "ud",
                                           "footnote"};
    QStringList words;
    QString current;
    // A word ends at any non-letter; only runs of at least four letters are kept, so short
    // fragments such as "the" or letter pieces of codes are not checked.
    auto flush = [&] {
        if (current.size() >= 4)
            words << current;
        current.clear();
    };
    // One entry per open brace; only the innermost group decides whether a letter counts.
    struct Group {
        bool skipped;
    };
    // The bottom entry stands for text outside every group and is never popped.
    QVector<Group> stack{{false}};
    int ucSkip = 1;
    int pendingSkip = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            flush();
            // A new group inherits its parent's state, so everything nested inside a skipped
            // destination is skipped too.
            stack.push_back({stack.back().skipped});
            // "{\*" groups are unknown destinations to any reader that
            // does not know them.
            if (i + 2 < rtf.size() && rtf[i + 1] == '\\' && rtf[i + 2] == '*')
                stack.back().skipped = true;
            continue;
        }
        if (c == '}') {
            flush();
            // An extra "}" leaves the bottom entry in place instead of emptying the stack.
            if (stack.size() > 1)
                stack.pop_back();
            continue;
        }
        if (c == '\\') {
            flush();
            // A trailing backslash ends the scan.
            if (i + 1 >= rtf.size())
                break;
            const char n = rtf[i + 1];
            // A control symbol such as "\~", "\{" or "\\" is one character after the backslash; it
            // gives no letters.
            if (!std::isalpha((unsigned char)n)) {
                if (n == '\'')
                    i += 3; // a hex character: not ASCII letters
                else
                    ++i;
                continue;
            }
            // A control word is the run of ASCII letters after the backslash, for example "fs" in
            // "\fs24 ".
            qsizetype j = i + 1;
            while (j < rtf.size() && std::isalpha((unsigned char)rtf[j]))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            // An optional parameter: a minus sign or a digit, then more digits; for "\li-360" the
            // parameter is "-360".
            if (k < rtf.size() && (rtf[k] == '-' || std::isdigit((unsigned char)rtf[k]))) {
                ++k;
                while (k < rtf.size() && std::isdigit((unsigned char)rtf[k]))
                    ++k;
            }
            const QByteArray param = rtf.mid(j, k - j);
            // One space after a control word is its delimiter, not text.
            if (k < rtf.size() && rtf[k] == ' ')
                ++k;
            // Minus one because the loop's ++i follows; for "\fs24 x", i lands on the space so
            // that the next character looked at is "x".
            i = k - 1;
            // "\binN" is followed by N raw bytes, which are jumped over so that they are not read
            // as text or control words.
            if (word == "bin") {
                i += param.toLongLong();
                continue;
            }
            if (word == "uc")
                ucSkip = param.toInt();
            // The next ucSkip ordinary characters are the fallback for this Unicode character; the
            // Unicode character itself is not ASCII, so it adds nothing.
            if (word == "u")
                pendingSkip = ucSkip;
            // Marks the group that holds the control word, so the destination's text up to its
            // closing brace is ignored.
            if (skip.contains(word))
                stack.back().skipped = true;
            continue;
        }
        // Line breaks in the file are not text.
        if (c == '\r' || c == '\n')
            continue;
        // Fallback characters are dropped before the skipped test, so the count also runs down
        // inside skipped groups.
        if (pendingSkip > 0) {
            --pendingSkip;
            continue;
        }
        if (stack.back().skipped)
            continue;
        // Only ASCII letters build words; any other byte, including UTF-8 bytes and digits, ends
        // the current word.
        if (std::isalpha((unsigned char)c) && (unsigned char)c < 128)
            current += QLatin1Char(c);
        else
            flush();
    }
    flush();
    return words;
}

class RtfCorpus : public test::MainWindowTest {
  protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so no main window is created when the corpus is missing.
        if (!QDir(QString::fromUtf8(kCorpus)).exists())
            GTEST_SKIP() << "no RTF corpus at " << kCorpus;
        createMain();
    }

    // Opens the file through the open command; the editor's text, or a
    // failure noted for the test.
    QString open(const QString &file) {
        // Done before each file so that scripted answers and recorded boxes from the last open do
        // not carry over.
        dlg::resetSeams();
        // Set before every open so that each file is opened from a saved document, whatever the
        // previous file left behind.
        document().DocumentSaved = 1;
        // The file name the open dialog will return, in place of the user's choice.
        dlg::scriptFileName(file);
        test::child<QAction>(w, "mnuOpen")->trigger();
        // An error box is recorded as a non-fatal failure, so the remaining files are still opened
        // and checked.
        for (const auto &b : dlg::shownBoxes())
            if (b.title == QStringLiteral("Fehler"))
                ADD_FAILURE() << file.toStdString() << ": " << b.prompt.toStdString();
        // The document path shows that the open went through to the named file.
        EXPECT_EQ(document().DocumentPath, file);
        return test::child<RichBox>(w, "rtfText")->Text();
    }
};

// Plain spaces stand for tabs, non-breaking spaces and line breaks, so the
// words are compared as a reader sees them.
QString flat(QString s) {
    // Replaced one character for one, so positions and lengths in the text stay the same.
    for (QChar &ch : s)
        if (ch == QLatin1Char('\t') || ch == QChar(0xA0) || ch == QLatin1Char('\r') ||
            ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    return s;
}

TEST_F(RtfCorpus, PandocFilesOpenWithEveryWordOfTheirText) {
    const QDir d(QString::fromUtf8(kCorpus) + QStringLiteral("/pandoc"));
    // Sorted by name, so the files and any failures come in a fixed order.
    const QStringList files = d.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    qsizetype total = 0;
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString text = flat(open(d.filePath(name)));
        QString native = name;
        // The expected document shares the file's base name, with the ".native" extension.
        native.replace(QStringLiteral(".rtf"), QStringLiteral(".native"));
        const QStringList words = pandocWords(d.filePath(native));
        total += words.size();
        qsizetype from = 0;
        // The words must appear in the same order: each search starts just after the previous
        // match.
        for (const QString &word : words) {
            // Capitals shown by a format (\caps) are letters of the text.
            const qsizetype at = text.indexOf(flat(word), from, Qt::CaseInsensitive);
            EXPECT_GE(at, 0) << "missing or out of order: " << word.toStdString()
                             << "\n in: " << text.toStdString();
            if (at >= 0)
                from = at + word.size();
        }
    }
    // Guards against an expected-document reader that finds almost nothing, which would let every
    // file pass.
    EXPECT_GT(total, 100);
}

TEST_F(RtfCorpus, LibreOfficeFilesOpenWithTheirText) {
    const QDir d(QString::fromUtf8(kCorpus) + QStringLiteral("/libreoffice"));
    const QStringList files = d.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString text = flat(open(d.filePath(name)));
        // Here only presence is checked, not order, because the rough reader does not follow the
        // layout of the text.
        for (const QString &word : roughWords(test::readBytes(d.filePath(name))))
            EXPECT_TRUE(text.contains(word))
                << "missing: " << word.toStdString() << "\n in: " << text.left(400).toStdString();
    }
}

} // namespace
