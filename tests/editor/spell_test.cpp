// The spell check: which words are looked at, the Hunspell engine with the
// German dictionary, the user's word list, and the dialog driven through its
// buttons from the main window.
#include "TestEnv.h"
#include "core/editor/SpellSession.h"
#include "core/foundation/AppState.h"
#include "core/platform/Dialogs.h"
#include "editor/frmSpell.h"
#include "mainwindow/frmMain.h"
#include "platform/HunspellEngine.h"
#include "platform/ModalRun.h"
#include "support/MainWindowTest.h"
#include "support/RealModals.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

using namespace brivex;

namespace {

// Knows only the words it is given.
class ListEngine : public SpellEngine {
  public:
    // Only the exact strings given are correct; case and a trailing period count.
    explicit ListEngine(QStringList known) : known(known.begin(), known.end()) {}
    bool available() override { return true; }
    bool isCorrect(const QString &w) override { return known.contains(w); }
    QStringList suggestions(const QString &) override { return {}; }
    // Records the word without adding it to the known set, so a later skip of that word must come
    // from the session itself.
    bool addToPersonal(const QString &w, QString *) override {
        added.append(w);
        return true;
    }
    QSet<QString> known;
    QStringList added;
};

// The checked words as text, in order, from the spans that checkableWords returns.
QStringList wordsOf(const QString &text) {
    QStringList out;
    for (const spell::WordSpan &s : spell::checkableWords(text))
        out.append(text.mid(s.start, s.length));
    return out;
}

TEST(SpellWords, WhatCountsAsAWord) {
    struct Case {
        const char16_t *text;
        QStringList words;
    };
    // The expected lists show what is dropped: words in capitals only, words with digits, web and
    // mail addresses, single letters and the hyphens at a word's ends, while an inner hyphen as in
    // "Öl-Farbe" stays.
    const Case cases[] = {
        {u"Größe, Straße und Öl-Farbe.", {"Größe", "Straße", "und", "Öl-Farbe"}},
        {u"WERBETECHNIK Schilder GMBH", {"Schilder"}},
        {u"Format A4, 3D-Folie, 2x Schild", {"Format", "Schild"}},
        {u"siehe www.beispiel.de oder https://x.de/Seite und info@beispiel.de.",
         {"siehe", "oder", "und"}},
        {u"(www.beispiel.de) Text", {"Text"}},
        {u"-Rand- und --doppelt", {"Rand", "und", "doppelt"}},
        {u"z. B. ein x", {"ein"}},
        {u"Zeile\r\nzwei", {"Zeile", "zwei"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wordsOf(QString::fromUtf16(c.text)), c.words) << c.words.join(",").toStdString();
}

TEST(SpellWords, SentenceAroundTheWord) {
    const QString t = QStringLiteral("Erster Satz. Hier ist Fehlr drin! Danach\r\nneue Zeile");
    const spell::WordSpan s{t.indexOf(QStringLiteral("Fehlr")), 5};
    qsizetype at = -1;
    EXPECT_EQ(spell::sentenceAround(t, s, &at), QStringLiteral("Hier ist Fehlr drin!"));
    // The offset of the word inside the returned sentence: "Hier ist " has nine characters.
    EXPECT_EQ(at, 9);
    const spell::WordSpan n{t.indexOf(QStringLiteral("neue")), 4};
    // A line break ends a sentence, so the word at the start of the second line gets only that
    // line.
    EXPECT_EQ(spell::sentenceAround(t, n, &at), QStringLiteral("neue Zeile"));
}

TEST(SpellSession, AnswersChangeTheText) {
    ListEngine e({"gut", "Text"});
    // Only "gut" and "Text" are known, so "mit" and "und" stop the check too.
    spell::Session s(QStringLiteral("Text mit Fehlr und Fehlr und Quatsch und Quatsch gut"), e);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), QStringLiteral("mit"));
    // Ignoring all leaves no further stop on "mit" in this text.
    s.ignoreAll();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), QStringLiteral("Fehlr"));
    // Changes this occurrence and every later one, so the second "Fehlr" never stops.
    s.changeAll(QStringLiteral("Fehler"));
    ASSERT_TRUE(s.next()); // the second Fehlr is changed on the way
    EXPECT_EQ(s.word(), QStringLiteral("und"));
    // After the word is added, later occurrences of "und" do not stop, although the list engine
    // does not learn the word.
    s.addToDictionary();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), QStringLiteral("Quatsch"));
    // Only this occurrence changes; the next "Quatsch" still stops.
    s.change(QStringLiteral("Unsinn"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), QStringLiteral("Quatsch")); // changed once only
    s.ignore();
    EXPECT_FALSE(s.next());
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(s.text(), QStringLiteral("Text mit Fehler und Fehler und Unsinn und Quatsch gut"));
    // Adding to the dictionary reaches the engine once, with the word as it stands.
    EXPECT_EQ(e.added, QStringList{"und"});
}

TEST(SpellSession, AWordBeforeAPeriodIsCheckedWithItAndNeverGetsASecondOne) {
    // Known with their period only, as in the German dictionary.
    ListEngine e({"Schilder", "und", "mehr", "Ende", "mit", "Fehler", "usw.", "Nr."});
    struct Case {
        const char *text;
        const char *stop;   // the one word the check stops on ("" = none)
        const char *answer; // typed into "Ändern in"
        const char *result;
        spell::Edit edit;
    };
    const Case cases[] = {
        {"Schilder usw. und Nr. mehr", "", "", "Schilder usw. und Nr. mehr", {}},
        {"Schilder usw und mehr", "usw", "usw.", "Schilder usw. und mehr", {9, 3, "usw."}},
        {"Schilder uws. und mehr", "uws", "usw.", "Schilder usw. und mehr", {9, 3, "usw"}},
        {"Ende mit Fehlr.", "Fehlr", "Fehler", "Ende mit Fehler.", {9, 5, "Fehler"}},
        {"Ende mit Fehlr. Ende", "Fehlr", "Fehler.", "Ende mit Fehler. Ende", {9, 5, "Fehler"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        spell::Session s(QString::fromUtf8(c.text), e);
        if (!*c.stop) {
            EXPECT_FALSE(s.next());
            EXPECT_TRUE(s.edits().empty());
            continue;
        }
        ASSERT_TRUE(s.next());
        EXPECT_EQ(s.word(), QString::fromUtf8(c.stop));
        s.change(QString::fromUtf8(c.answer));
        EXPECT_FALSE(s.next());
        EXPECT_EQ(s.text(), QString::fromUtf8(c.result));
        ASSERT_EQ(s.edits().size(), 1u);
        EXPECT_EQ(s.edits().front(), c.edit);
    }
}

bool haveGermanDictionary() {
    // Tests that need the German dictionary run only when this file is installed.
    return QFileInfo::exists(HunspellEngine::defaultFolder() + QStringLiteral("/de_DE.dic"));
}

class Hunspell : public test::BrivexTest {
  protected:
    void SetUp() override {
        if (!haveGermanDictionary())
            GTEST_SKIP() << "hunspell-de-de not installed";
    }
};

TEST_F(Hunspell, GermanDictionaryKnowsUmlautsAndSuggests) {
    HunspellEngine e(HunspellEngine::defaultFolder(), QStringLiteral("de_DE"),
                     HunspellEngine::defaultPersonalFile());
    ASSERT_TRUE(e.available());
    for (const char *w :
         {"Beschriftung", "Größe", "Straße", "Öffnungszeiten", "Werbe-Schild", "Das"})
        EXPECT_TRUE(e.isCorrect(QString::fromUtf8(w))) << w;
    EXPECT_FALSE(e.isCorrect(QStringLiteral("Beschriftng")));
    EXPECT_TRUE(
        e.suggestions(QStringLiteral("Beschriftng")).contains(QStringLiteral("Beschriftung")));
    EXPECT_TRUE(e.suggestions(QStringLiteral("Grösse")).contains(QStringLiteral("Größe")));
}

TEST_F(Hunspell, UserWordsAreKeptBetweenRuns) {
    const QString file = HunspellEngine::defaultPersonalFile();
    // The user's word list lies in this test's config folder, not in the user's home.
    EXPECT_TRUE(file.startsWith(env.config()));
    {
        HunspellEngine e(HunspellEngine::defaultFolder(), QStringLiteral("de_DE"), file);
        EXPECT_FALSE(e.isCorrect(QStringLiteral("Brivexfolie")));
        QString error;
        EXPECT_TRUE(e.addToPersonal(QStringLiteral("Brivexfolie"), &error)) << error.toStdString();
        EXPECT_TRUE(e.addToPersonal(QStringLiteral("Größenwahlschild"), &error));
        EXPECT_TRUE(e.isCorrect(QStringLiteral("Brivexfolie")));
    }
    // Read after the engine is gone: the two words in the order added, each on its own line ending
    // in a newline, in UTF-8.
    EXPECT_EQ(test::readBytes(file), QByteArray("Brivexfolie\nGr\xc3\xb6\xc3\x9f"
                                                "enwahlschild\n"));
    // A second engine on the same file knows both words from the file alone.
    HunspellEngine again(HunspellEngine::defaultFolder(), QStringLiteral("de_DE"), file);
    EXPECT_TRUE(again.isCorrect(QStringLiteral("Brivexfolie")));
    EXPECT_TRUE(again.isCorrect(QStringLiteral("Größenwahlschild")));
}

TEST_F(Hunspell, AWordListThatCannotBeSavedIsReported) {
    const QString blocked =
        env.file(QStringLiteral("kein-ordner")) + QStringLiteral("/Benutzer.dic");
    // A plain file where the word list's folder would have to be, so the list cannot be written.
    test::writeBytes(env.file(QStringLiteral("kein-ordner")),
                     "eine Datei"); // a file where the folder would be
    HunspellEngine e(HunspellEngine::defaultFolder(), QStringLiteral("de_DE"), blocked);
    QString error;
    EXPECT_FALSE(e.addToPersonal(QStringLiteral("Brivexfolie"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The failed save still leaves the word known to this engine.
    EXPECT_TRUE(e.isCorrect(QStringLiteral("Brivexfolie"))); // known for this run
}

// A run of the document with its own format.
struct Run {
    const char16_t *text;
    bool italic = false;
    int color = 0;
    bool underline = false;
};

// The runs one after the other, all bold at 16 points, each in its format.
QString formattedRtf(const std::vector<Run> &runs) {
    // A box of the program's own builds the expected RTF, so it is compared with RTF written the
    // same way.
    RichBox box;
    QString text;
    for (const Run &r : runs)
        text += QString::fromUtf16(r.text);
    box.setText(text);
    box.selectAll();
    box.setSelBold(true);
    box.setSelFontSize(16);
    int at = 0;
    for (const Run &r : runs) {
        // Run lengths in UTF-16 units, matching the offsets that select uses.
        const int n = int(QString::fromUtf16(r.text).size());
        box.select(at, n);
        box.setSelItalic(r.italic);
        box.setSelColor(r.color);
        box.setSelUnderline(r.underline);
        at += n;
    }
    // Taken after every run has been formatted, so runs without a format keep the defaults of the
    // Run fields.
    return box.TextRTF();
}

// The document as a box of the program's own writes it.
QString normalized(const QString &rtf) {
    RichBox box;
    box.setTextRTF(rtf);
    // A round trip through a fresh box, so that the result can be compared with formattedRtf's
    // output rather than with a form the editor happens to keep.
    return box.TextRTF();
}

// The word the dialog marks in its sentence (red and bold).
QString markedWord(const frmSpell &d) {
    QString word;
    for (QTextBlock b = test::child<QTextEdit>(&d, "txtSentence")->document()->begin(); b.isValid();
         b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() == QFont::Bold)
                word += it.fragment().text();
    return word;
}

// The spell check as the user gives it: Ctrl+P to the editor of the active
// main window, the dialog running its own modal loop, answered from a timer.
class SpellWindow : public test::DocumentCommandTest {
  protected:
    void SetUp() override {
        if (!haveGermanDictionary())
            GTEST_SKIP() << "hunspell-de-de not installed";
        // Runs the base SetUp after the dictionary check, so a skipped test creates no window.
        DocumentCommandTest::SetUp(); // the spelling engine is a fresh one, with this test's config
                                      // folder
        showMain();
        // Ctrl+P goes to the focused editor, so focus is set and its events processed first.
        box->setFocus();
        QApplication::processEvents();
    }
    void formattedText(const QString &text) { savedFormattedText(text, 16, false); }
    // Ctrl+P with the dialog's steps run on the real dialog.
    void check(std::function<void(frmSpell &)> steps) {
        // The steps run when the dialog shows; any other window, such as a message box, fails the
        // assertion.
        modals.then([steps](QWidget *m) {
            auto *d = qobject_cast<frmSpell *>(m);
            ASSERT_NE(d, nullptr) << m->metaObject()->className();
            steps(*d);
        });
        checkByKey();
    }
    void checkByKey() {
        key(Qt::Key_P, Qt::ControlModifier);
        // Lets the modal loops finish before the checks that every window was answered and none
        // was left open.
        modals.settle();
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(",").toStdString();
        EXPECT_TRUE(modals.leftOpen().isEmpty());
    }
    void expectUnchanged() { expectDocumentUnchanged(); }

    test::RealModals modals;
};

TEST_F(SpellWindow, CorrectionsKeepTheFormattingAndOneUndoTakesTheCheckBack) {
    settings().CountBlanks = 1;
    const int red = 255, blue = 16711680;
    // Runs with their own italic, colour and underline, so the check is seen to keep each word's
    // format when it replaces it.
    box->setTextRTF(formattedRtf({{u"Die "},
                                  {u"Beschriftng", true, red},
                                  {u" ist "},
                                  {u"fertig", false, 0, true},
                                  {u".\r\nZweite Zeile mit "},
                                  {u"Fehlr", false, blue},
                                  {u" und "},
                                  {u"Fehlr"},
                                  {u".\r\nDer Name Brivexfolie bleibt, WERBUNG ohnehin."}}));
    // The caret at the start of the text.
    box->setSelStart(0);
    document().DocumentSaved = 1;
    // A value other than "0.00", so that resetting it is seen after the check.
    test::child<NumberEdit>(w, "txtProzentDM")->setText(QStringLiteral("5.00"));
    // Kept for the single undo at the end.
    const QString before = box->TextRTF();
    // No warning first: the dialog is the first window to come up.
    check([](frmSpell &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Rechtschreibprüfung"));
        EXPECT_EQ(test::child<QTextEdit>(&d, "txtSentence")->toPlainText(),
                  QStringLiteral("Die Beschriftng ist fertig."));
        const auto found = test::child<QListWidget>(&d, "lstSuggestions")
                               ->findItems(QStringLiteral("Beschriftung"), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        test::child<QListWidget>(&d, "lstSuggestions")->setCurrentItem(found.first());
        EXPECT_EQ(test::child<QLineEdit>(&d, "txtChangeTo")->text(),
                  QStringLiteral("Beschriftung"));
        // The change moves on to the next sentence with a misspelt word.
        QTest::mouseClick(test::child<QPushButton>(&d, "cmdChange"), Qt::LeftButton);

        EXPECT_EQ(test::child<QTextEdit>(&d, "txtSentence")->toPlainText(),
                  QStringLiteral("Zweite Zeile mit Fehlr und Fehlr."));
        test::child<QLineEdit>(&d, "txtChangeTo")->setText(QStringLiteral("Fehler"));
        // Changes both "Fehlr" in the sentence; WERBUNG is in capitals only and is never looked
        // at.
        QTest::mouseClick(test::child<QPushButton>(&d, "cmdChangeAll"), Qt::LeftButton);

        EXPECT_EQ(markedWord(d), QStringLiteral("Brivexfolie"));
        QTest::mouseClick(test::child<QPushButton>(&d, "cmdAdd"), Qt::LeftButton);
        // The last answer ends the check without closing the dialog by hand.
        EXPECT_TRUE(d.finished());
    });
    // The dialog is the only window that came up: no warning or box before or after it.
    ASSERT_EQ(modals.seen().size(), 1);
    // Each corrected word in its own format, everything else as it was.
    const QString checked = formattedRtf({{u"Die "},
                                          {u"Beschriftung", true, red},
                                          {u" ist "},
                                          {u"fertig", false, 0, true},
                                          {u".\r\nZweite Zeile mit "},
                                          {u"Fehler", false, blue},
                                          {u" und "},
                                          {u"Fehler"},
                                          {u".\r\nDer Name Brivexfolie bleibt, WERBUNG ohnehin."}});
    EXPECT_EQ(normalized(box->TextRTF()), checked);
    EXPECT_EQ(document().DocumentSaved, 0);
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("0.00"));
    // Adding the word writes it to the user's word list file.
    EXPECT_TRUE(test::readBytes(HunspellEngine::defaultPersonalFile()).contains("Brivexfolie"));
    // The totals are those of the corrected text.
    EXPECT_EQ(lastCalculation().TextLength, box->Text().remove(QStringLiteral("\r\n")).size());
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(),
              QString::number(lastCalculation().TextLength));
    // Focus goes back to the editor after the dialog.
    EXPECT_TRUE(box->hasFocus());

    // One undo takes back the whole check, one redo brings it again.
    key(Qt::Key_U, Qt::ControlModifier);
    // The RTF exactly as before the check, so all corrections are one undo step.
    EXPECT_EQ(box->TextRTF(), before);
    key(Qt::Key_F2);
    // Normalized because redo may give RTF that differs in form from the box's own writing but not
    // in content.
    EXPECT_EQ(normalized(box->TextRTF()), checked);
}

TEST_F(SpellWindow, ALetterStopsOnItsMisspellingsAndOnNoAbbreviation) {
    // 312 words, 15 of them misspelt, and "usw.", "bzw.", "ca.", "zzgl.",
    // "inkl.", "Nr." and "Dr." written as they should be.
    QFile f(QStringLiteral(SPELL_FIXTURES "/geschaeftsbrief.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString letter = QString::fromUtf8(f.readAll());
    // Confirms the letter's word count, so a changed letter shows up here rather than as a
    // puzzling list of stops.
    ASSERT_EQ(letter.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size(),
              312);
    formattedText(letter);
    const QString original = box->Text();
    QStringList stops;
    check([&](frmSpell &d) {
        // Every suggestion taken as the dialog offers it.
        for (int guard = 0; !d.finished() && guard < 40; ++guard) {
            // Taken before the click, since the click moves the mark to the next word.
            stops << markedWord(d);
            QTest::mouseClick(test::child<QPushButton>(&d, "cmdChange"), Qt::LeftButton);
        }
    });
    const QStringList misspelt = {"Anfrge", "Agebot",    "Beschriftng", "Schaufenstr",
                                  "Folei",  "Werbetafl", "Montge",      "Lieferng",
                                  "Auftrg", "Entwruf",   "Rechnug",     "Zahlng",
                                  "Wier",   "bestätign", "freundlichn"};
    // Every misspelt word stops exactly once, in text order, and no abbreviation stops.
    EXPECT_EQ(stops, misspelt);
    // What Hunspell's own list command finds in the letter (a period that
    // ends a sentence it keeps with the word).
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
    // Without the hunspell program on the path this cross-check is left out.
    if (!cli.isEmpty()) {
        QProcess p;
        p.start(cli, {QStringLiteral("-d"), QStringLiteral("de_DE"), QStringLiteral("-l"),
                      QStringLiteral(SPELL_FIXTURES "/geschaeftsbrief.txt")});
        ASSERT_TRUE(p.waitForFinished());
        QStringList listed = QString::fromUtf8(p.readAllStandardOutput())
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &word : listed)
            if (word.endsWith(QLatin1Char('.')))
                word.chop(1);
        EXPECT_EQ(listed, misspelt);
    }
    // The abbreviations are as they were, none with a second period.
    const QString text = box->Text();
    for (const char *a : {"usw.,", "bzw. ", "ca. ", "zzgl. ", "inkl. ", "Nr. ", "Dr. "})
        EXPECT_EQ(text.count(QString::fromUtf8(a)), original.count(QString::fromUtf8(a))) << a;
    // No correction added a second period anywhere.
    EXPECT_FALSE(text.contains(QStringLiteral("..")));
    // A corrected word at a sentence end keeps its one period.
    EXPECT_TRUE(text.contains(QStringLiteral("Auftrag. Vor der Fertigung")));
}

// Every button shows its whole caption ("Zum Wörterbuch hinzufügen" the
// longest) inside the window.
TEST_F(SpellWindow, EveryButtonShowsItsWholeCaption) {
    formattedText(QStringLiteral("Ein Fehlr."));
    bool shown = false;
    check([&](frmSpell &d) {
        shown = true;
        for (QPushButton *b :
             {test::child<QPushButton>(&d, "cmdChange"),
              test::child<QPushButton>(&d, "cmdChangeAll"),
              test::child<QPushButton>(&d, "cmdIgnore"),
              test::child<QPushButton>(&d, "cmdIgnoreAll"), test::child<QPushButton>(&d, "cmdAdd"),
              test::child<QPushButton>(&d, "cmdCancel")}) {
            SCOPED_TRACE(b->text().toStdString());
            // The button is at least as wide as its caption needs.
            EXPECT_GE(b->width(), b->sizeHint().width());
            EXPECT_TRUE(d.rect().contains(b->geometry()));
        }
        // The add button sits to the right of the suggestion list, not over it.
        EXPECT_GT(test::child<QPushButton>(&d, "cmdAdd")->x(),
                  test::child<QListWidget>(&d, "lstSuggestions")->geometry().right());
        QTest::mouseClick(test::child<QPushButton>(&d, "cmdCancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(shown);
}

// Every button and field label has an access key of its own, and Alt with
// it presses the button.
TEST_F(SpellWindow, EveryButtonHasAnAccessKeyOfItsOwn) {
    formattedText(QStringLiteral("Fehlr hier und Quatschwortx."));
    check([&](frmSpell &d) {
        QStringList keys;
        for (QWidget *c : std::initializer_list<QWidget *>{
                 test::child<QPushButton>(&d, "cmdChange"),
                 test::child<QPushButton>(&d, "cmdChangeAll"),
                 test::child<QPushButton>(&d, "cmdIgnore"),
                 test::child<QPushButton>(&d, "cmdIgnoreAll"),
                 test::child<QPushButton>(&d, "cmdAdd"), test::child<QPushButton>(&d, "cmdCancel"),
                 test::child<QLabel>(&d, "lblChangeTo"),
                 test::child<QLabel>(&d, "lblSuggestions")}) {
            const QString text = qobject_cast<QPushButton *>(c)
                                     ? static_cast<QPushButton *>(c)->text()
                                     : static_cast<QLabel *>(c)->text();
            // The key marked with "&" in the caption; an empty sequence means the caption has
            // none.
            const QKeySequence key = QKeySequence::mnemonic(text);
            EXPECT_FALSE(key.isEmpty()) << text.toStdString();
            // No two captions share an access key.
            EXPECT_FALSE(keys.contains(key.toString())) << text.toStdString();
            keys << key.toString();
        }
        QTest::keyClick(&d, Qt::Key_I, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return markedWord(d) == QStringLiteral("Quatschwortx"); },
                                    30000));
        QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
        // Alt+A cancels; nothing was changed before, so the document stays as it was.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.cancelled(); }, 30000));
    });
    expectUnchanged();
}

TEST_F(SpellWindow, IgnoreAndIgnoreAllLeaveTheWords) {
    formattedText(QStringLiteral("Fehlr hier, Quatschwortx und Quatschwortx."));
    int stops = 0;
    // Registered directly instead of through check(), because the check is started from the menu
    // here.
    modals.then([&](QWidget *m) {
        auto *d = qobject_cast<frmSpell *>(m);
        ASSERT_NE(d, nullptr);
        ++stops;
        QTest::mouseClick(test::child<QPushButton>(d, "cmdIgnore"), Qt::LeftButton);
        // Ignore leaves "Fehlr" and moves to the next unknown word.
        EXPECT_EQ(markedWord(*d), QStringLiteral("Quatschwortx"));
        QTest::mouseClick(test::child<QPushButton>(d, "cmdIgnoreAll"), Qt::LeftButton);
        // Ignoring all skips the second "Quatschwortx" as well, so the check ends.
        EXPECT_TRUE(d->finished());
    });
    triggerAction("mnuSpelling");
    modals.settle();
    EXPECT_TRUE(modals.allAnswered());
    // The dialog came up once for the whole check.
    EXPECT_EQ(stops, 1);
    expectUnchanged(); // nothing changed: formatting and saved state stay
}

// "Abbrechen" ends the check early: what was corrected up to then stays in
// the document, in the word's own format, and one undo takes it all back.
// Cancelled before any correction, the document stays as it was.
TEST_F(SpellWindow, CancelKeepsTheCorrectionsMadeSoFarAndOneUndoTakesThemBack) {
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Esc" : "Abbrechen");
        formattedText(QStringLiteral("Die Beschriftng und Fehlr und Montge."));
        check([byEscape](frmSpell &d) {
            EXPECT_EQ(markedWord(d), QStringLiteral("Beschriftng"));
            test::child<QLineEdit>(&d, "txtChangeTo")->setText(QStringLiteral("Beschriftung"));
            QTest::mouseClick(test::child<QPushButton>(&d, "cmdChange"),
                              Qt::LeftButton); // one change made ...
            EXPECT_EQ(markedWord(d), QStringLiteral("Fehlr"));
            test::child<QLineEdit>(&d, "txtChangeTo")->setText(QStringLiteral("Fehler"));
            QTest::mouseClick(test::child<QPushButton>(&d, "cmdChange"),
                              Qt::LeftButton); // ... a second one ...
            EXPECT_EQ(markedWord(d), QStringLiteral("Montge"));
            if (byEscape) // ... then cancelled
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(test::child<QPushButton>(&d, "cmdCancel"), Qt::LeftButton);
            EXPECT_TRUE(d.cancelled());
        });
        // The two corrections made before the cancel stay; the third word is left as it was.
        EXPECT_EQ(box->Text(), QStringLiteral("Die Beschriftung und Fehler und Montge."));
        box->selectAll();
        // Both corrected words keep the bold 16-point format of the document around them.
        EXPECT_EQ(box->SelBold(), std::optional<bool>(true)) << "the words keep their format";
        EXPECT_EQ(box->SelFontSize(), std::optional<double>(16));
        EXPECT_EQ(document().DocumentSaved, 0);
        EXPECT_TRUE(box->hasFocus());
        // One undo takes back both corrections.
        key(Qt::Key_U, Qt::ControlModifier);
        // One undo brings back the RTF the fixture held before the check.
        EXPECT_EQ(box->TextRTF(), rtfBefore);
    }

    formattedText(QStringLiteral("Die Beschriftng."));
    // Cancelled at the first stop, nothing was changed, so the document and its saved state stay.
    check([](frmSpell &d) {
        QTest::mouseClick(test::child<QPushButton>(&d, "cmdCancel"), Qt::LeftButton);
    });
    expectUnchanged();
}

TEST_F(SpellWindow, ACorrectTextOpensNoDialogAndChangesNothing) {
    formattedText(QStringLiteral("Das Schild ist fertig und die Größe stimmt, usw."));
    click("cmdSpellcheck");
    // A text with no unknown word brings up no window at all.
    EXPECT_TRUE(modals.seen().isEmpty());
    EXPECT_TRUE(modals.unexpected().isEmpty());
    EXPECT_FALSE(modal::shownWindows().contains(QStringLiteral("frmSpell")));
    expectUnchanged();
}

TEST_F(SpellWindow, WithoutTheDictionaryOnlyTheMessage) {
    // An empty folder has no dictionary, so the engine is not available.
    QTemporaryDir empty;
    spell::setEngine(std::make_unique<HunspellEngine>(empty.path(), QStringLiteral("de_DE"),
                                                      HunspellEngine::defaultPersonalFile()));
    formattedText(QStringLiteral("Die Beschriftng."));
    // The error box is answered with OK; no spell dialog comes up.
    modals.thenClick(QStringLiteral("OK"));
    checkByKey();
    ASSERT_EQ(modals.boxes().size(), 1u);
    const test::RealModals::Box &b = modals.boxes().front();
    EXPECT_EQ(b.title, QStringLiteral("Fehler"));
    EXPECT_EQ(b.icon, QMessageBox::Critical);
    EXPECT_TRUE(b.text.contains(QStringLiteral("hunspell-de-de")));
    EXPECT_TRUE(b.text.startsWith(
        QStringLiteral("Um die Rechtschreibprüfung nutzen zu können müssen Sie\n")));
    // Only the message box was shown; no window of the program's own.
    EXPECT_TRUE(modal::shownWindows().isEmpty());
    expectUnchanged();
}

} // namespace
