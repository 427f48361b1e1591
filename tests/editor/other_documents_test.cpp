// Documents of other programs opened, edited and saved through the main
// window's commands keep what the editor does not edit: pictures (shown at
// their size), headers, footers and footnotes; an object shows its text; a
// Mac document's code pages are read. The documents are the ones
// make_documents.py writes (tests/fixtures/documents), made afresh for the
// tests, byte for byte.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/platform/Dialogs.h"
#include "foundation/CommonControls.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <memory>
#include <ostream>

using namespace brivex;

namespace {

const char *const kScript = DOCUMENTS_SCRIPT;

// Writes the documents into the folder.
void makeDocuments(const QString &folder) {
    QProcess p;
    p.start(QStringLiteral("python3"), {QString::fromUtf8(kScript), folder});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The text length and the prices the main window shows.
struct Shown {
    QString length, lengthTip, net, piece;
    bool operator==(const Shown &) const = default;
    friend std::ostream &operator<<(std::ostream &o, const Shown &v) {
        return o << (QStringList{v.length, v.lengthTip, v.net, v.piece}.join(u" | ")).toStdString();
    }
};

class OtherDocuments : public test::MainWindowTest {
  protected:
    void SetUp() override {
        createMain();
        settings().VersionText = QStringLiteral("1.4");
        showMain();
        dir = env.home() + QStringLiteral("/Dokumente");
        QDir().mkpath(dir);
        made = env.home() + QStringLiteral("/documents");
        makeDocuments(made);
    }
    QString path(const QString &name) const { return dir + QLatin1Char('/') + name; }
    // A document make_documents.py wrote.
    QString document(const char *name) const {
        return made + QLatin1Char('/') + QString::fromUtf8(name);
    }

    // Datei > Öffnen with the file chosen in the dialog.
    void open(const QString &file) {
        dlg::resetSeams();
        dlg::scriptFileName(file);
        triggerAction("mnuOpen");
        ASSERT_EQ(w->document().DocumentPath, file);
    }
    // Datei > Speichern under a new name.
    QByteArray save(const QString &name) {
        dlg::scriptFileName(path(name));
        triggerAction("mnuSave");
        return test::readBytes(path(name));
    }
    // One key typed at the end of the text.
    void typeAtEnd(const QString &text) {
        box->setFocus();
        key(Qt::Key_End, Qt::ControlModifier);
        typeText(text);
    }
    // The pictures and notes the editor shows: their characters' formats.
    std::vector<QTextImageFormat> shownObjects() const {
        std::vector<QTextImageFormat> out;
        for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    for (int i = 0; i < it.fragment().length(); ++i)
                        out.push_back(it.fragment().charFormat().toImageFormat());
        return out;
    }

    QString dir, made;
};

// The logo, the header, the footer and the footnote of a customer's letter
// are there after one key and a save, and the file saved opens and saves
// again to the same bytes. The picture shows in the editor at its size.
TEST_F(OtherDocuments, PicturesHeadersFootersAndFootnotesSurviveAKeyAndASave) {
    const QString file = document("picture_header_footer_footnote.rtf");
    const QByteArray original = test::readBytes(file);
    ASSERT_FALSE(original.isEmpty());
    open(file);
    EXPECT_TRUE(dlg::shownBoxes().empty()) << dlg::shownBoxes()[0].prompt.toStdString();
    EXPECT_TRUE(box->Text().startsWith(QStringLiteral("Vor dem Bild \uFFFC nach dem Bild\uFFFC")))
        << box->Text().toStdString();

    // the picture: the red 4 x 4 PNG, shown 600 twips wide and high
    const std::vector<QTextImageFormat> objects = shownObjects();
    ASSERT_EQ(objects.size(), 2u); // the picture and the note's mark
    EXPECT_DOUBLE_EQ(objects[0].width(), 600 * box->logicalDpiX() / 1440.0);
    EXPECT_DOUBLE_EQ(objects[0].height(), 600 * box->logicalDpiY() / 1440.0);
    const QImage shown = box->document()
                             ->resource(QTextDocument::ImageResource, QUrl(objects[0].name()))
                             .value<QImage>();
    ASSERT_EQ(shown.size(), QSize(4, 4));
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(255, 0, 0));

    // a key taken back by undo leaves the picture and the note where they were
    const QString before = box->Text();
    typeAtEnd(QStringLiteral("Y"));
    triggerAction("mnuUndo");
    EXPECT_EQ(box->Text(), before);
    ASSERT_EQ(shownObjects().size(), 2u);
    EXPECT_EQ(shownObjects()[0].name(), objects[0].name());
    EXPECT_FALSE(box->document()
                     ->resource(QTextDocument::ImageResource, QUrl(objects[0].name()))
                     .value<QImage>()
                     .isNull());

    typeAtEnd(QStringLiteral("X"));
    EXPECT_TRUE(box->Text().endsWith(QStringLiteral("X")));
    const QByteArray saved = save(QStringLiteral("Angebot.rtf"));
    ASSERT_FALSE(saved.isEmpty());
    // the picture's bytes, as the file has them in hex
    const qsizetype hexAt = original.indexOf("\\pichgoal600 ") + 13;
    const QByteArray pictureHex = original.mid(hexAt, original.indexOf('}', hexAt) - hexAt);
    ASSERT_GT(pictureHex.size(), 100);
    for (const QByteArray &kept :
         {QByteArray("{\\pict\\pngblip\\picw4\\pich4\\picwgoal600\\pichgoal600 ") + pictureHex +
              '}',
          QByteArray("{\\header \\pard Firma Kopfzeile\\par}"),
          QByteArray("{\\footer \\pard Fusszeile Seite\\par}"),
          QByteArray("{\\super\\chftn}{\\footnote\\pard\\super\\chftn Wichtige Fussnote}")})
        EXPECT_TRUE(saved.contains(kept)) << kept.left(80).constData() << "\nin\n"
                                          << saved.constData();
    EXPECT_LT(saved.indexOf("Vor dem Bild"), saved.indexOf("{\\pict"));
    EXPECT_LT(saved.indexOf("{\\pict"), saved.indexOf("nach dem Bild"));
    EXPECT_LT(saved.indexOf("nach dem Bild"), saved.indexOf("{\\footnote"));

    // opened again and saved again: the same bytes
    const QString text = box->Text();
    open(path(QStringLiteral("Angebot.rtf")));
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_EQ(box->Text(), text);
    EXPECT_EQ(save(QStringLiteral("Angebot2.rtf")), saved);
}

// The logo and the footnote mark of the customer's letter are no lettering:
// the text length and the price are those of the same letter without them,
// for the whole text and for a selection that holds the logo.
TEST_F(OtherDocuments, APictureAndAFootnoteMarkAreNotPriced) {
    settings().CountBlanks = 0;
    test::writeBytes(env.file(QStringLiteral("Brivex.pdb")),
                     "[Versalien]\r\n0=50\r\n[Preise]\r\n0=1.40 EUR\r\n");
    ASSERT_TRUE(probe(w).LoadLetterHeights(QStringLiteral("TEST")));
    QListWidget *heights = test::child<LetterHeightList>(w, "cboBuchstabenhöhe");
    QTest::mouseClick(heights->viewport(), Qt::LeftButton, {},
                      heights->visualItemRect(heights->item(0)).center());
    // what is shown for the whole text, then for its first `chars` characters
    // selected with the keys
    auto shown = [this] {
        return Shown{test::child<QLabel>(w, "lblTextlenBox")->text(),
                     test::child<QLabel>(w, "lblTextlenBox")->toolTip(),
                     test::child<QLabel>(w, "lblPreisNetto")->text(),
                     test::child<QLabel>(w, "lblStückp")->text()};
    };
    auto shownFor = [&](int chars) {
        std::pair<Shown, Shown> out{shown(), {}};
        box->setFocus();
        key(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < chars; ++i)
            key(Qt::Key_Right, Qt::ShiftModifier);
        out.second = shown();
        return out;
    };

    const QString plain = path(QStringLiteral("ohne_Bild.rtf"));
    test::writeBytes(plain, "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\n"
                            "\\pard\\f0\\fs24 Vor dem Bild  nach dem Bild\\par\n}");
    open(plain);
    const QString plainText = box->Text();
    const auto [plainWhole, plainSelected] = shownFor(18); // "Vor dem Bild  nach"
    EXPECT_EQ(box->SelText(), QStringLiteral("Vor dem Bild  nach"));
    EXPECT_EQ(plainWhole.length, QStringLiteral("21"));
    EXPECT_EQ(plainWhole.net, QStringLiteral("29,40 EUR"));
    EXPECT_EQ(plainSelected.length, QStringLiteral("14"));

    open(document("picture_header_footer_footnote.rtf"));
    ASSERT_EQ(QString(box->Text()).remove(QChar(0xFFFC)), plainText);
    const auto [whole, selected] = shownFor(19); // the logo too
    EXPECT_EQ(box->SelText(), QStringLiteral("Vor dem Bild \uFFFC nach"));
    EXPECT_EQ(whole, plainWhole);
    EXPECT_EQ(selected, plainSelected);
    EXPECT_EQ(lastCalculation().TextLength, 14);
}

// A document of the logo alone has nothing to price, yet it is a document:
// it can be saved, and a change to it is asked about before it is replaced.
TEST_F(OtherDocuments, ADocumentOfAPictureAloneIsSavedAndAskedAbout) {
    const QByteArray letter = test::readBytes(document("picture_header_footer_footnote.rtf"));
    const qsizetype at = letter.indexOf("{\\pict");
    ASSERT_GE(at, 0);
    const QByteArray picture = letter.mid(at, letter.indexOf('}', at) + 1 - at);
    const QString file = path(QStringLiteral("Logo.rtf"));
    test::writeBytes(
        file, "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\n\\pard\\f0\\fs24 " +
                  picture + "\\par\n}");
    open(file);
    ASSERT_EQ(box->Text(), QStringLiteral("\uFFFC\r\n"));
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("0"));
    for (const char *name : {"mnuSave", "mnuMarkAll", "mnuCopy", "mnuPrint"})
        EXPECT_TRUE(test::findAction(w.get(), name)->isEnabled()) << name;
    EXPECT_TRUE(test::child<QPushButton>(w, "cmdSave")->isEnabled());

    // a letter typed after the logo and taken back, then Datei > Neu: the
    // question, cancelled
    typeAtEnd(QStringLiteral("X"));
    key(Qt::Key_Backspace);
    EXPECT_EQ(box->Text(), QStringLiteral("\uFFFC\r\n"));
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("0"));
    EXPECT_EQ(w->document().DocumentSaved, 0);
    dlg::resetSeams();
    dlg::scriptAnswer(dlg::Cancel);
    triggerAction("mnuNeu");
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Möchten Sie die Änderungen speichern?"));
    EXPECT_EQ(box->Text(), QStringLiteral("\uFFFC\r\n"));

    const QByteArray saved = save(QStringLiteral("Logo2.rtf"));
    EXPECT_TRUE(saved.contains(picture)) << saved.constData();
    EXPECT_EQ(w->document().DocumentSaved, 1);
}

// An object shows the text it stands for; that its data cannot be kept is
// said as the file opens, naming the file.
TEST_F(OtherDocuments, AnObjectShowsItsTextAndWhatIsLostIsSaidAtTheOpen) {
    const QString file = document("object_results.rtf");
    open(file);
    EXPECT_EQ(box->Text(), QStringLiteral("Vorher\r\nObjekt\r\nverlinkt\r\nNachher\r\n"));
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    const dlg::ShownBox warning = dlg::shownBoxes()[0];
    EXPECT_EQ(warning.title, QStringLiteral("Brivex"));
    EXPECT_TRUE(warning.prompt.contains(QDir::toNativeSeparators(file)));
    EXPECT_TRUE(warning.prompt.contains(QStringLiteral("Objekte"))) << warning.prompt.toStdString();
    EXPECT_EQ(warning.style, int(dlg::OkOnly) + dlg::Exclamation);

    typeAtEnd(QStringLiteral("!"));
    save(QStringLiteral("Objekte.rtf"));
    open(path(QStringLiteral("Objekte.rtf")));
    EXPECT_EQ(box->Text(), QStringLiteral("Vorher\r\nObjekt\r\nverlinkt\r\nNachher\r\n!"));
    EXPECT_TRUE(dlg::shownBoxes().empty()); // what the file holds now is all kept
}

// A Mac document's Japanese text, in the code pages of its fonts, reads as
// it was written, and its save keeps it.
TEST_F(OtherDocuments, AMacDocumentReadsInItsCodePages) {
    open(document("mac_japanese.rtf"));
    const QString text = QStringLiteral("A はじめに\r\nB はじ\r\n");
    EXPECT_EQ(box->Text(), text);
    EXPECT_TRUE(dlg::shownBoxes().empty());
    typeAtEnd(QStringLiteral("C"));
    const QByteArray saved = save(QStringLiteral("Mac.rtf"));
    EXPECT_TRUE(saved.contains("\\u12399?")) << saved.constData(); // は
    open(path(QStringLiteral("Mac.rtf")));
    EXPECT_EQ(box->Text(), text + QStringLiteral("C"));
}

} // namespace
