// The rich-text box: CR LF positions, caret line, selection attributes,
// events, files and clipboard.
#include "TestEnv.h"
#include "core/mainwindow/Calc.h"
#include "core/platform/AppError.h"
#include "core/platform/TextCounts.h"
#include "platform/RichBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <random>

#include <ostream>

using namespace brivex;
using brivex::test::BrivexTest;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// One selection case: the text to set, the range passed to select(), and what the box must report
// back.
struct PosCase {
    const char *text;  // \n = paragraph break
    int start, length; // in Text() characters
    // The start and length that SelStart and SelLength must read back after select(). Either may
    // differ from the request after clamping or moving off a CR LF middle.
    int wantStart, wantLength;
    const char *wantSel;
};

} // namespace

// setText takes CR LF, a lone LF and a lone CR each as a paragraph break, four blocks here. Text()
// gives every break back as CR LF and leaves U+00A0 alone.
TEST(RichBox, TextUsesCrLfAndKeepsNonBreakingSpaces) {
    RichBox box;
    box.setText(QStringLiteral("eins\r\nzwei\ndrei\rvier") + QChar(0xA0) + QStringLiteral("x"));
    EXPECT_EQ(box.Text(),
              QStringLiteral("eins\r\nzwei\r\ndrei\r\nvier") + QChar(0xA0) + QStringLiteral("x"));
    EXPECT_EQ(box.textLength(), box.Text().size());
    EXPECT_EQ(box.document()->blockCount(), 4);
    // An empty QString clears the box, so both Text() and textLength() fall to zero.
    box.setText(QString());
    EXPECT_EQ(box.Text(), QString());
    EXPECT_EQ(box.textLength(), 0);
}

// Each case is a fresh box with "\n" turned into CR LF, so "ab\ncd" reads as "ab\r\ncd", six
// characters. A start between CR and LF moves back to the paragraph end: 3 becomes 2. A start past
// the end is clamped to 6 with length 0, as the 99 case shows.
TEST(RichBox, PositionsCountLineBreaksAsTwoCharacters) {
    const PosCase cases[] = {
        {"ab\ncd", 0, 0, 0, 0, ""},          {"ab\ncd", 2, 0, 2, 0, ""},
        {"ab\ncd", 3, 0, 2, 0, ""}, // between CR and LF: end of the paragraph
        {"ab\ncd", 4, 0, 4, 0, ""}, // the c
        {"ab\ncd", 1, 4, 1, 4, "b\r\nc"},    {"ab\ncd", 2, 2, 2, 2, "\r\n"},
        {"ab\ncd", 0, 99, 0, 6, "ab\r\ncd"}, // clamped to the end
        {"ab\ncd", 99, 5, 6, 0, ""},         {"\n\n\nx", 6, 1, 6, 1, "x"},
        {"\n\n\nx", 2, 3, 2, 2, "\r\n"}, // ends between CR and LF: paragraph end
        {"a\n\nb", 3, 2, 3, 2, "\r\n"},
    };
    // A new box per case keeps one case's selection and text from reaching the next.
    for (const PosCase &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.start));
        RichBox box;
        box.setText(QString::fromUtf8(c.text));
        box.select(c.start, c.length);
        EXPECT_EQ(box.SelStart(), c.wantStart);
        const QString sel = box.SelText();
        EXPECT_EQ(box.SelLength(), c.wantLength);
        EXPECT_EQ(sel, QString::fromUtf8(c.wantSel));
        // Whatever select() makes of the request, SelText must be the Text() substring at SelStart
        // and SelLength, so positions and text agree.
        EXPECT_EQ(box.Text().mid(box.SelStart(), box.SelLength()), sel);
    }
}

// Position 7 is the W, after "Hallo" (5) and CR LF (2). Replacing "Welt" with the six characters
// "du\r\nda" leaves an empty selection at 7 + 6 = 13. setSelStart(5) then collapses any selection.
TEST(RichBox, SetSelStartMovesCaretAndSelTextReplaces) {
    RichBox box;
    box.setText(QStringLiteral("Hallo\r\nWelt"));
    box.setSelStart(7);
    box.setSelLength(4);
    EXPECT_EQ(box.SelText(), QStringLiteral("Welt"));
    box.setSelText(QStringLiteral("du\r\nda"));
    EXPECT_EQ(box.Text(), QStringLiteral("Hallo\r\ndu\r\nda"));
    EXPECT_EQ(box.SelStart(), 13);
    EXPECT_EQ(box.SelLength(), 0);
    box.setSelStart(5);
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(RichBox, CaretLineCountsWrappedLines) {
    RichBox box;
    box.setLineWrapMode(QTextEdit::FixedColumnWidth);
    box.setLineWrapColumnOrWidth(10);
    box.resize(400, 300);
    // "aaaa bbbb cccc dddd" wraps at 10 columns into two lines; the position
    // where the wrap falls belongs to the next line
    box.setText(QStringLiteral("aaaa bbbb cccc dddd\r\nzwei\r\n\r\nvier"));
    struct {
        int pos, line;
    } cases[] = {{0, 0},  {4, 0},  {9, 0},  {10, 1}, {12, 1}, {19, 1},
                 {21, 2}, {25, 2}, {27, 3}, {29, 4}, {33, 4}};
    for (auto c : cases) {
        SCOPED_TRACE(c.pos);
        box.setSelStart(c.pos);
        EXPECT_EQ(box.caretLine(), c.line);
        // For the same position, lineFromChar must give the line that caretLine gives after moving
        // the caret there.
        EXPECT_EQ(box.lineFromChar(c.pos), c.line);
    }
    // the line of the selection start
    box.select(12, 15);
    EXPECT_EQ(box.caretLine(), 1);
}

// A selection attribute reads as its value only when all selected characters share it. If they
// differ, an optional reads nullopt and the font name reads as an empty QString.
TEST(RichBox, MixedAttributesReadAsEmptyOrNull) {
    RichBox box;
    box.setText(QStringLiteral("abcdef"));
    box.select(0, 3);
    box.setSelBold(true);
    box.setSelFontName(QStringLiteral("Liberation Serif"));
    box.setSelFontSize(14);
    box.setSelColor(255);
    // Selecting the same range again reads the attributes back through the getters, not from the
    // setters' arguments.
    box.select(0, 3);
    EXPECT_EQ(box.SelBold(), std::optional<bool>(true));
    EXPECT_EQ(box.SelFontName(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(box.SelFontSize(), std::optional<double>(14));
    EXPECT_EQ(box.SelColor(), std::optional<int>(255));
    // Characters 2 to 4 are c, d and e. Only c got the bold, font, size and colour set above, so
    // each of those reads as mixed.
    box.select(2, 3); // c is formatted, d e are not
    EXPECT_EQ(box.SelBold(), std::nullopt);
    EXPECT_EQ(box.SelFontName(), QString());
    EXPECT_EQ(box.SelFontSize(), std::nullopt);
    EXPECT_EQ(box.SelColor(), std::nullopt);
    // Italic was never set on any character, so all three share false and it reads as a value, not
    // as mixed.
    EXPECT_EQ(box.SelItalic(), std::optional<bool>(false)); // not mixed
    EXPECT_EQ(box.SelAlignment(), std::optional<int>(RichBox::alignLeft));
    // no selection: the format at the caret
    box.setSelStart(2);
    EXPECT_EQ(box.SelBold(), std::optional<bool>(true));
    box.setSelStart(5);
    EXPECT_EQ(box.SelBold(), std::optional<bool>(false));
    // setting the value the selection already has changes nothing
    box.select(0, 3);
    // revision() must not move when each setter is given the value the whole selection already
    // has.
    const quint64 rev = box.revision();
    box.setSelBold(true);
    box.setSelColor(255);
    box.setSelFontSize(14);
    EXPECT_EQ(box.revision(), rev);
    // a mixed selection becomes uniform
    box.select(1, 4);
    box.setSelBold(true);
    EXPECT_EQ(box.SelBold(), std::optional<bool>(true));
}

// Alignment belongs to paragraphs. Position 7 lies in "zwei" (which starts at 6) and position 13
// lies in "drei" (which starts at 12). A selection over all three paragraphs, left, center and
// right, reads as mixed.
TEST(RichBox, AlignmentIsPerParagraphAndMixed) {
    RichBox box;
    box.setText(QStringLiteral("eins\r\nzwei\r\ndrei"));
    box.setSelStart(7);
    box.setSelAlignment(RichBox::alignCenter);
    box.setSelStart(13);
    box.setSelAlignment(RichBox::alignRight);
    box.setSelStart(7);
    EXPECT_EQ(box.SelAlignment(), std::optional<int>(RichBox::alignCenter));
    box.select(0, 15);
    EXPECT_EQ(box.SelAlignment(), std::nullopt);
}

// Change is counted with a spy. Bold, alignment and colour changes must not raise it. Each text
// replacement must raise it, even one of the same length.
TEST(RichBox, ChangeFiresOnTextNotOnFormatting) {
    RichBox box;
    box.setText(QStringLiteral("abc"));
    QSignalSpy spy(&box, &RichBox::Change);
    box.select(0, 2);
    box.setSelBold(true);
    box.setSelAlignment(RichBox::alignCenter);
    box.setSelColor(0xFF00);
    EXPECT_EQ(spy.count(), 0);
    box.setSelText(QStringLiteral("x"));
    EXPECT_EQ(spy.count(), 1);
    box.select(0, 1);
    box.setSelText(QStringLiteral("y")); // same length, other text
    EXPECT_EQ(spy.count(), 2);
    // The RTF body gives the text "neu", so the setText with "neu" that follows changes nothing.
    box.setTextRTF(QByteArray("{\\rtf1 neu}"));
    EXPECT_EQ(spy.count(), 3);
    box.setText(QStringLiteral("neu")); // same text again: no change
    EXPECT_EQ(spy.count(), 3);
}

// The edits go straight through a QTextCursor on the document, not through RichBox setters. They
// include an edit block, undo and redo, and Text() must still match the document.
TEST(RichBox, TextMirrorFollowsEveryKindOfEdit) {
    RichBox box;
    box.setText(QStringLiteral("Zeile eins\r\nZeile zwei\r\nZeile drei"));
    QTextCursor c(box.document());
    c.setPosition(3);
    c.insertText(QStringLiteral("XY"));
    c.setPosition(5);
    // Document positions count a paragraph break as one character, so 5..15 removes across the
    // first break.
    c.setPosition(15, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.beginEditBlock();
    c.insertBlock();
    c.insertText(QStringLiteral("neu"));
    c.setPosition(0);
    c.insertText(QStringLiteral("A"));
    c.endEditBlock();
    box.document()->undo();
    box.document()->redo();
    // toRawText puts U+2029 between blocks. Turning each into CR LF gives the form Text() must
    // have.
    QString want = box.document()->toRawText();
    want.replace(QChar::ParagraphSeparator, CRLF);
    EXPECT_EQ(box.Text(), want);
    EXPECT_EQ(box.textLength(), want.size());
}

// A text read before an edit stays what it was; the next read has the edit,
// also when it replaces a paragraph break or starts a paragraph.
TEST(RichBox, TextReadBeforeAnEditKeepsItsValue) {
    RichBox box;
    box.setText(QStringLiteral("eins\r\nzwei"));
    const QString before = box.Text();
    QTextCursor c(box.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("!"));
    EXPECT_EQ(before, QStringLiteral("eins\r\nzwei"));
    EXPECT_EQ(box.Text(), QStringLiteral("eins\r\nzwei!"));
    // Document positions 4..5 hold the paragraph separator. Typing "-" over it joins the two
    // paragraphs, and Text() must drop the CR LF with it.
    c.setPosition(4);
    c.setPosition(5, QTextCursor::KeepAnchor);
    c.insertText(QStringLiteral("-"));
    EXPECT_EQ(box.Text(), QStringLiteral("eins-zwei!"));
    c.setPosition(2);
    // Splitting "eins" after "ei" gives 2 + 2 + 8 = 12 characters in Text().
    c.insertBlock();
    EXPECT_EQ(box.Text(), QStringLiteral("ei\r\nns-zwei!"));
    EXPECT_EQ(box.textLength(), 12);
}

// The fixed seed repeats the same 400 random steps on every run, so a failing step number can be
// traced again.
TEST(RichBox, TextMirrorSurvivesRandomEdits) {
    RichBox box;
    box.setText(QStringLiteral("Anfang\r\nMitte\r\nEnde"));
    std::mt19937 rng(4711);
    // pick returns 0..n inclusive, which covers the end position. Any n at or below zero gives 0.
    auto pick = [&](int n) { return n <= 0 ? 0 : int(rng() % unsigned(n + 1)); };
    // The pieces mix line break characters, a no-break space, a tab, umlauts and blanks. These are
    // the characters that change break positions and blank counts.
    const QString pieces[] = {QStringLiteral("x"),      QStringLiteral("\n"),
                              QStringLiteral("ab\ncd"), QString(QChar(0xA0)),
                              QStringLiteral("\t"),     QStringLiteral("\u00e4\u00f6"),
                              QStringLiteral(" "),      QStringLiteral(" a \r\n b ")};
    for (int step = 0; step < 400; ++step) {
        QTextCursor c(box.document());
        // characterCount includes the last block's closing separator, so one less is the last
        // position a cursor may take.
        const int len = box.document()->characterCount() - 1;
        const int a = pick(len), b = pick(len);
        c.setPosition(std::min(a, b));
        c.setPosition(std::max(a, b), QTextCursor::KeepAnchor);
        switch (rng() % 6) {
        case 0:
            c.insertText(pieces[rng() % std::size(pieces)]);
            break;
        case 1:
            c.removeSelectedText();
            break;
        case 2: {
            QTextCharFormat f;
            // A weight change touches formatting only. The text checks after the switch must still
            // hold unchanged.
            f.setFontWeight(rng() % 2 ? QFont::Bold : QFont::Normal);
            c.mergeCharFormat(f);
            break;
        }
        case 3:
            box.document()->undo();
            break;
        case 4:
            box.document()->redo();
            break;
        case 5:
            // Insert and block split form one edit block, so a later undo or redo removes or
            // restores both as one step.
            c.beginEditBlock();
            c.insertText(QStringLiteral("1"));
            c.setPosition(0);
            c.insertBlock();
            c.endEditBlock();
            break;
        }
        QString want = box.document()->toRawText();
        want.replace(QChar::ParagraphSeparator, CRLF);
        ASSERT_EQ(box.Text(), want) << "step " << step;
        ASSERT_EQ(box.textLength(), want.size());
        // the counts kept over the changed range equal a count of the whole text
        ASSERT_EQ(box.textCounts(), countText(want)) << "step " << step;
        for (bool blanks : {false, true})
            ASSERT_EQ(CountedLength(box.textCounts(), blanks), CountedLength(want, blanks))
                << "step " << step;
    }
}

// Find returns a Text() position and selects the match. Without findMatchCase, "ABC" at 5 matches.
// Searching from 6 with findWholeWord finds nothing, since "abc" at 10 is part of "abcd".
TEST(RichBox, FindSearchesTextPositions) {
    RichBox box;
    box.setText(QStringLiteral("abc\r\nABC\r\nabcd"));
    EXPECT_EQ(box.Find(QStringLiteral("abc"), 1), 5);
    EXPECT_EQ(box.SelStart(), 5);
    EXPECT_EQ(box.SelLength(), 3);
    EXPECT_EQ(box.Find(QStringLiteral("abc"), 1, -1, RichBox::findMatchCase), 10);
    EXPECT_EQ(box.Find(QStringLiteral("abc"), 6, -1, RichBox::findWholeWord), -1);
    // The search runs over CR LF text and ignores case, so the lowercase "c" at 2 matches the
    // capital C.
    EXPECT_EQ(box.Find(QStringLiteral("C\r\na"), 0), 2);
    // An end of 12 stops the search before "abcd", which runs from 10 to 14.
    EXPECT_EQ(box.Find(QStringLiteral("abcd"), 0, 12), -1);
    box.setSelStart(0);
    // findNoHighlight returns the position but leaves the selection where it was.
    EXPECT_EQ(box.Find(QStringLiteral("abcd"), 0, -1, RichBox::findNoHighlight), 10);
    EXPECT_EQ(box.SelStart(), 0);
}

namespace {

// KeyLog records the three key signals as strings. The key code arrives by reference, which lets
// handlers change it.
struct KeyLog {
    QStringList events;
    void attach(RichBox &box) {
        QObject::connect(&box, &RichBox::KeyDown, [this](int &k, int s) {
            events << QStringLiteral("down %1/%2").arg(k).arg(s);
        });
        QObject::connect(&box, &RichBox::KeyPress,
                         [this](int &c) { events << QStringLiteral("press %1").arg(c); });
        QObject::connect(&box, &RichBox::KeyUp, [this](int &k, int s) {
            events << QStringLiteral("up %1/%2").arg(k).arg(s);
        });
    }
};

} // namespace

// The box sits in a shown, active window and has focus, so key, mouse and focus events and window
// shortcuts reach it. The setup waits up to 30 seconds for activation.
class RichBoxEvents : public BrivexTest {
  protected:
    void SetUp() override {
        win.setCentralWidget(box = new RichBox);
        win.resize(400, 300);
        win.show();
        win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win, 30000));
        box->setFocus();
    }
    QMainWindow win;
    RichBox *box = nullptr;
};

TEST_F(RichBoxEvents, KeysArriveAsDownPressUpWithWindowsCodes) {
    KeyLog log;
    log.attach(*box);
    QTest::keyClick(box, Qt::Key_A);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Return);
    // KeyDown and KeyUp carry Windows key codes: 65 for A, 16 for Shift, 37 for Left and 13 for
    // Return. Shift state is 1 while Shift is held and 0 on its own release. KeyPress carries the
    // character, 97 for a.
    EXPECT_EQ(log.events, (QStringList{"down 65/0", "press 97", "up 65/0", "down 16/1", "down 37/1",
                                       "up 37/1", "up 16/0", "down 13/0", "press 13", "up 13/0"}));
    // Shift+Left selected the typed a, and Return replaced it with a paragraph break.
    EXPECT_EQ(box->Text(), QStringLiteral("\r\n")); // the selected a was replaced
    // an umlaut typed through a dead key or an input method is a key press too
    log.events.clear();
    // A key event with no key code but the text U+00E4 logs down 0, press 228 and up 0.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(QChar(0xE4)), Qt::NoModifier);
    QInputMethodEvent ime;
    ime.setCommitString(QString(QChar(0xE9)));
    // A committed input-method string raises only KeyPress, 233 for U+00E9, with no KeyDown or
    // KeyUp around it.
    QApplication::sendEvent(box, &ime);
    EXPECT_EQ(log.events, (QStringList{"down 0/0", "press 228", "up 0/0", "press 233"}));
    // Ctrl with a letter delivers its control character
    log.events.clear();
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(log.events.contains(QStringLiteral("press 2")))
        << log.events.join(',').toStdString();
    // The control character 2 from Ctrl+B adds nothing to the text; only the two typed letters
    // follow the break.
    EXPECT_EQ(box->Text(), QStringLiteral("\r\n") + QChar(0xE4) + QChar(0xE9));
}

// Handlers change the key through the references. Zeroing KeyDown for 'X' drops the x, zeroing the
// q press drops it, and turning a into b types b.
TEST_F(RichBoxEvents, KeyHandlersCanCancelOrChangeTheKey) {
    int swallow = 0, replace = 0;
    QObject::connect(box, &RichBox::KeyDown, [&](int &k, int) {
        if (k == 'X')
            k = 0;
    });
    QObject::connect(box, &RichBox::KeyPress, [&](int &c) {
        if (c == 'q') {
            c = 0;
            ++swallow;
        } else if (c == 'a') {
            c = 'b';
            ++replace;
        }
    });
    QTest::keyClicks(box, QStringLiteral("xqa"));
    EXPECT_EQ(box->Text(), QStringLiteral("b"));
    EXPECT_EQ(swallow, 1);
    EXPECT_EQ(replace, 1);
}

// Shift+Return must make a real paragraph break, read as CR LF, so the caret after "c" is at 2 + 2
// + 1 = 5.
TEST_F(RichBoxEvents, ShiftEnterMakesAParagraph) {
    QTest::keyClicks(box, QStringLiteral("ab"));
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(box, QStringLiteral("c"));
    EXPECT_EQ(box->Text(), QStringLiteral("ab\r\nc"));
    EXPECT_EQ(box->SelStart(), 5);
}

// The window's Ctrl+C and Shift+Delete actions take the keys before the box. The clipboard keeps
// "vorher" and the text keeps "abc".
TEST_F(RichBoxEvents, MenuShortcutsWinOverTheBoxAndItsUndoKeysAreOff) {
    int copies = 0, deletes = 0;
    QAction *copy = win.addAction(QStringLiteral("Kopieren"));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    QObject::connect(copy, &QAction::triggered, [&] { ++copies; });
    QAction *del = win.addAction(QStringLiteral("Löschen"));
    del->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    QObject::connect(del, &QAction::triggered, [&] { ++deletes; });
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    QTest::keyClicks(box, QStringLiteral("abc"));
    box->select(0, 2);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("vorher"));
    QTest::keyClick(box, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(box->Text(), QStringLiteral("abc"));
    // no window shortcut: the box's own keys still work
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("c"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab"));
    // Ctrl+Z does not undo; the single undo buffer is there on request
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("c"));
    EXPECT_TRUE(box->CanUndo());
    box->Undo();
    EXPECT_EQ(box->Text(), QStringLiteral("abc"));
    box->EmptyUndoBuffer();
    EXPECT_FALSE(box->CanUndo());
}

TEST_F(RichBoxEvents, DisabledMenuKeysDoNotDeleteLines) {
    // Ctrl+K and Ctrl+U are menu keys of the main window; with their items
    // disabled they reach the box, which must not take them for the X11
    // line deletions (the test shows it when run under xcb)
    for (const char *keys : {"Ctrl+K", "Ctrl+U"}) {
        QAction *a = win.addAction(QString::fromLatin1(keys));
        a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        // Disabled actions do not take their shortcut, so the keys go on to the box.
        a->setEnabled(false);
    }
    box->setText(QStringLiteral("erste Zeile\r\nzweite"));
    box->setSelStart(3);
    QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("erste Zeile\r\nzweite"));
}

// MouseDown reports buttons and shift as numbers: 2 for the right button and 1 for Shift.
// MouseMove with no button pressed reports 0.
TEST_F(RichBoxEvents, MouseAndFocusEvents) {
    QStringList log;
    QObject::connect(box, &RichBox::MouseDown, [&](int b, int s, double, double) {
        log << QStringLiteral("down %1/%2").arg(b).arg(s);
    });
    QObject::connect(box, &RichBox::MouseMove, [&](int b, int, double x, double y) {
        log << QStringLiteral("move %1 %2 %3").arg(b).arg(x > 0).arg(y > 0);
    });
    QObject::connect(box, &RichBox::GotFocus, [&] { log << QStringLiteral("got"); });
    QObject::connect(box, &RichBox::LostFocus, [&] { log << QStringLiteral("lost"); });
    QTest::mouseMove(box->viewport(), QPoint(30, 20));
    QTest::mousePress(box->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 20));
    QTest::mouseRelease(box->viewport(), Qt::RightButton, Qt::ShiftModifier, QPoint(30, 20));
    EXPECT_TRUE(log.contains(QStringLiteral("move 0 1 1"))) << log.join(',').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("down 2/1"))) << log.join(',').toStdString();
    // no built-in context menu
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    log.clear();
    // A line edit takes the focus so that box->SetFocus() has to raise LostFocus and then
    // GotFocus, in that order.
    auto *other = new QLineEdit(&win);
    other->show();
    other->setFocus();
    box->SetFocus();
    EXPECT_EQ(log, (QStringList{"lost", "got"}));
}
