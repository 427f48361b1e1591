// The spell check: which words are looked at, the Hunspell engine with the
// German dictionary, the user's word list, and the dialog driven through its
// buttons from the main window.
#include "TestEnv.h"
#include "editor/SpellSession.h"
#include "editor/frmSpell.h"
#include "foundation/AppState.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/HunspellEngine.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

using namespace brivex;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Knows only the words it is given.
class ListEngine : public SpellEngine {
  public:
    explicit ListEngine(QStringList known) : known(known.begin(), known.end()) {}
    bool available() override { return true; }
    bool isCorrect(const QString &w) override { return known.contains(w); }
    QStringList suggestions(const QString &) override { return {}; }
    bool addToPersonal(const QString &w, QString *) override {
        added.append(w);
        return true;
    }
    QSet<QString> known;
    QStringList added;
};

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
    EXPECT_EQ(at, 9);
    const spell::WordSpan n{t.indexOf(QStringLiteral("neue")), 4};
    EXPECT_EQ(spell::sentenceAround(t, n, &at), QStringLiteral("neue Zeile"));
}

TEST(SpellSession, AnswersChangeTheText) {
    ListEngine e({"gut", "Text"});
    spell::Session s(QStringLiteral("Text mit Fehlr und Fehlr und Quatsch und Quatsch gut"), e);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), QStringLiteral("mit"));
    s.ignoreAll();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), QStringLiteral("Fehlr"));
    s.changeAll(QStringLiteral("Fehler"));
    ASSERT_TRUE(s.next()); // the second Fehlr is changed on the way
    EXPECT_EQ(s.word(), QStringLiteral("und"));
    s.addToDictionary();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), QStringLiteral("Quatsch"));
    s.change(QStringLiteral("Unsinn"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.word(), QStringLiteral("Quatsch")); // changed once only
    s.ignore();
    EXPECT_FALSE(s.next());
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(s.text(), QStringLiteral("Text mit Fehler und Fehler und Unsinn und Quatsch gut"));
    EXPECT_EQ(e.added, QStringList{"und"});
}

bool haveGermanDictionary() {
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
    EXPECT_TRUE(file.startsWith(env.config()));
    {
        HunspellEngine e(HunspellEngine::defaultFolder(), QStringLiteral("de_DE"), file);
        EXPECT_FALSE(e.isCorrect(QStringLiteral("Brivexfolie")));
        QString error;
        EXPECT_TRUE(e.addToPersonal(QStringLiteral("Brivexfolie"), &error)) << error.toStdString();
        EXPECT_TRUE(e.addToPersonal(QStringLiteral("Größenwahlschild"), &error));
        EXPECT_TRUE(e.isCorrect(QStringLiteral("Brivexfolie")));
    }
    EXPECT_EQ(test::readBytes(file), QByteArray("Brivexfolie\nGr\xc3\xb6\xc3\x9f"
                                                "enwahlschild\n"));
    HunspellEngine again(HunspellEngine::defaultFolder(), QStringLiteral("de_DE"), file);
    EXPECT_TRUE(again.isCorrect(QStringLiteral("Brivexfolie")));
    EXPECT_TRUE(again.isCorrect(QStringLiteral("Größenwahlschild")));
}

TEST_F(Hunspell, AWordListThatCannotBeSavedIsReported) {
    const QString blocked =
        env.file(QStringLiteral("kein-ordner")) + QStringLiteral("/Benutzer.dic");
    test::writeBytes(env.file(QStringLiteral("kein-ordner")),
                     "eine Datei"); // a file where the folder would be
    HunspellEngine e(HunspellEngine::defaultFolder(), QStringLiteral("de_DE"), blocked);
    QString error;
    EXPECT_FALSE(e.addToPersonal(QStringLiteral("Brivexfolie"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(e.isCorrect(QStringLiteral("Brivexfolie"))); // known for this run
}

class SpellWindow : public test::DocumentCommandTest {
  protected:
    void SetUp() override {
        if (!haveGermanDictionary())
            GTEST_SKIP() << "hunspell-de-de not installed";
        DocumentCommandTest::SetUp(); // the spelling engine is a fresh one, with this test's config
                                      // folder
    }
    void formattedText(const QString &text) { savedFormattedText(text, 16, false); }
    void onDialog(std::function<void(frmSpell &)> steps) { onModal<frmSpell>(std::move(steps)); }
    void expectUnchanged() { expectDocumentUnchanged(); }
};

TEST_F(SpellWindow, CorrectsThroughTheDialogButtons) {
    state::CountBlanks = 1;
    formattedText(
        QStringLiteral("Die Beschriftng ist fertig.\r\nZweite Zeile mit Fehlr und Fehlr.\r\n"
                       "Der Name Brivexfolie bleibt, WERBUNG ohnehin."));
    dlg::scriptAnswer(dlg::Yes);
    onDialog([](frmSpell &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Rechtschreibprüfung"));
        EXPECT_EQ(d.txtSentence->toPlainText(), QStringLiteral("Die Beschriftng ist fertig."));
        const auto found =
            d.lstSuggestions->findItems(QStringLiteral("Beschriftung"), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        d.lstSuggestions->setCurrentItem(found.first());
        EXPECT_EQ(d.txtChangeTo->text(), QStringLiteral("Beschriftung"));
        QTest::mouseClick(d.cmdChange, Qt::LeftButton);

        EXPECT_EQ(d.txtSentence->toPlainText(),
                  QStringLiteral("Zweite Zeile mit Fehlr und Fehlr."));
        d.txtChangeTo->setText(QStringLiteral("Fehler"));
        QTest::mouseClick(d.cmdChangeAll, Qt::LeftButton);

        EXPECT_TRUE(d.txtSentence->toPlainText().contains(QStringLiteral("Brivexfolie")));
        QTest::mouseClick(d.cmdAdd, Qt::LeftButton);
        EXPECT_TRUE(d.finished());
    });
    w->cmdSpellcheck->click();
    ASSERT_GE(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes().front().title, QStringLiteral("Rechtschreibprüfung"));
    EXPECT_EQ(dlg::shownBoxes().front().style, int(dlg::YesNo) + dlg::Exclamation);
    EXPECT_TRUE(dlg::shownBoxes().front().prompt.startsWith(
        QStringLiteral("ACHTUNG: Die Rechtschreibprüfung entfernt alle Formatierung")));
    EXPECT_EQ(
        w->rtfText->Text(),
        QStringLiteral("Die Beschriftung ist fertig.\r\nZweite Zeile mit Fehler und Fehler.\r\n"
                       "Der Name Brivexfolie bleibt, WERBUNG ohnehin."));
    w->rtfText->selectAll();
    EXPECT_EQ(w->rtfText->SelBold(), false); // plain text now
    EXPECT_EQ(state::DocumentSaved, 0);
    EXPECT_EQ(w->txtProzentDM->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(test::readBytes(HunspellEngine::defaultPersonalFile()).contains("Brivexfolie"));
    // The totals are those of the corrected text.
    EXPECT_EQ(state::TextLength, w->rtfText->Text().remove(QStringLiteral("\r\n")).size());
    // The snapshot taken before brings the old text back.
    w->Undo();
    EXPECT_TRUE(w->rtfText->Text().startsWith(QStringLiteral("Die Beschriftng ist fertig.")));
}

// Every button shows its whole caption ("Zum Wörterbuch hinzufügen" the
// longest) inside the window.
TEST_F(SpellWindow, EveryButtonShowsItsWholeCaption) {
    formattedText(QStringLiteral("Ein Fehlr."));
    dlg::scriptAnswer(dlg::Yes);
    bool shown = false;
    onDialog([&](frmSpell &d) {
        shown = true;
        for (QPushButton *b :
             {d.cmdChange, d.cmdChangeAll, d.cmdIgnore, d.cmdIgnoreAll, d.cmdAdd, d.cmdCancel}) {
            SCOPED_TRACE(b->text().toStdString());
            EXPECT_GE(b->width(), b->sizeHint().width());
            EXPECT_TRUE(d.rect().contains(b->geometry()));
        }
        EXPECT_GT(d.cmdAdd->x(), d.lstSuggestions->geometry().right());
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    w->cmdSpellcheck->click();
    EXPECT_TRUE(shown);
}

TEST_F(SpellWindow, IgnoreAndIgnoreAllLeaveTheWords) {
    formattedText(QStringLiteral("Fehlr hier, Quatschwortx und Quatschwortx."));
    dlg::scriptAnswer(dlg::Yes);
    int stops = 0;
    onDialog([&](frmSpell &d) {
        ++stops;
        QTest::mouseClick(d.cmdIgnore, Qt::LeftButton);
        EXPECT_TRUE(d.txtSentence->toPlainText().contains(QStringLiteral("Quatschwortx")));
        QTest::mouseClick(d.cmdIgnoreAll, Qt::LeftButton);
        EXPECT_TRUE(d.finished());
    });
    w->mnuSpelling->trigger();
    EXPECT_EQ(stops, 1);
    expectUnchanged(); // nothing changed: formatting and saved state stay
}

TEST_F(SpellWindow, CancelLeavesTheDocumentUntouched) {
    formattedText(QStringLiteral("Die Beschriftng und Fehlr."));
    dlg::scriptAnswer(dlg::Yes);
    onDialog([](frmSpell &d) {
        QTest::mouseClick(d.cmdChange, Qt::LeftButton); // one change made ...
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton); // ... then cancelled
        EXPECT_TRUE(d.cancelled());
    });
    w->cmdSpellcheck->click();
    expectUnchanged();
}

TEST_F(SpellWindow, ACorrectTextOpensNoDialogAndChangesNothing) {
    formattedText(QStringLiteral("Das Schild ist fertig und die Größe stimmt."));
    dlg::scriptAnswer(dlg::Yes);
    w->cmdSpellcheck->click();
    EXPECT_FALSE(frmMain::shownWindows().contains(QStringLiteral("frmSpell")));
    expectUnchanged();
}

TEST_F(SpellWindow, NoToTheWarningDoesNothing) {
    formattedText(QStringLiteral("Die Beschriftng."));
    dlg::scriptAnswer(dlg::No);
    w->cmdSpellcheck->click();
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_TRUE(frmMain::shownWindows().isEmpty());
    expectUnchanged();
}

TEST_F(SpellWindow, WithoutTheDictionaryOnlyTheMessage) {
    QTemporaryDir empty;
    spell::setEngine(std::make_unique<HunspellEngine>(empty.path(), QStringLiteral("de_DE"),
                                                      HunspellEngine::defaultPersonalFile()));
    formattedText(QStringLiteral("Die Beschriftng."));
    dlg::scriptAnswer(dlg::Yes);
    w->cmdSpellcheck->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 2u);
    const dlg::ShownBox &b = dlg::shownBoxes()[1];
    EXPECT_EQ(b.title, QStringLiteral("Fehler"));
    EXPECT_EQ(b.style, int(dlg::OkOnly) + dlg::Critical);
    EXPECT_TRUE(b.prompt.contains(QStringLiteral("hunspell-de-de")));
    EXPECT_TRUE(b.prompt.startsWith(
        QStringLiteral("Um die Rechtschreibprüfung nutzen zu können müssen Sie\r")));
    EXPECT_TRUE(frmMain::shownWindows().isEmpty());
    expectUnchanged();
}

} // namespace
