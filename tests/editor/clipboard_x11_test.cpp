// The editor's clipboard commands against the desktop's clipboard: an X
// server of the tests' own (Xvfb, started by the test main) and xclip as the
// other program that reads what the editor copies and offers what it pastes.
// Skipped when Xvfb or xclip is not installed.
#include "TestEnv.h"
#include "TestMain.h"
#include "core/foundation/AppState.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brivex;

namespace {

// Runs a short-lived command while the event loop keeps serving the
// clipboard; returns its standard output.
QByteArray run(const QStringList &args, const QByteArray &input = QByteArray()) {
    QProcess p;
    p.start(QStringLiteral("xclip"), args);
    if (!p.waitForStarted(30000))
        return "<not started>";
    if (!input.isNull()) {
        p.write(input);
        p.closeWriteChannel();
    }
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        p.waitForFinished(5);
    }
    return p.readAllStandardOutput();
}

// Another program offers data on the clipboard and keeps serving it until
// the test ends (xclip in the foreground, ended by the test).
class Offer {
  public:
    Offer(const QString &target, const QByteArray &data,
          const QString &selection = QStringLiteral("clipboard")) {
        m_p.start(QStringLiteral("xclip"),
                  {QStringLiteral("-quiet"), QStringLiteral("-selection"), selection,
                   QStringLiteral("-t"), target, QStringLiteral("-i")});
        m_p.waitForStarted(30000);
        m_p.write(data);
        m_p.closeWriteChannel();
        // Owned as soon as another client sees the target.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            if (run({QStringLiteral("-selection"), selection, QStringLiteral("-o"),
                     QStringLiteral("-t"), QStringLiteral("TARGETS")})
                    .contains(target.toUtf8()))
                break;
            QThread::msleep(20);
        }
    }
    ~Offer() {
        m_p.kill();
        m_p.waitForFinished(2000);
    }

  private:
    QProcess m_p;
};

class X11Clipboard : public test::MainWindowTest {
  protected:
    void SetUp() override {
        if (!test::ownXServer() ||
            QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "needs Xvfb and xclip";
        createMain();
        settings().CountBlanks = 1;
        showMain(false);
    }

    QByteArray read(const char *target, const char *selection = "clipboard") {
        return run({QStringLiteral("-selection"), QString::fromLatin1(selection),
                    QStringLiteral("-o"), QStringLiteral("-t"), QString::fromLatin1(target)});
    }
    QString readText(const char *selection = "clipboard") {
        return QString::fromUtf8(read("UTF8_STRING", selection));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(test::child<RichBox>(w, "rtfText"), k, m);
    }
    // "Fett und grün" and a second line, "Fett" bold, the caret in the box.
    void boldStart() {
        test::child<RichBox>(w, "rtfText")
            ->setText(QStringLiteral("Fett und grün\r\nZweite Zeile"));
        test::child<RichBox>(w, "rtfText")->select(0, 4);
        test::child<RichBox>(w, "rtfText")->setSelBold(true);
        test::child<RichBox>(w, "rtfText")->setSelStart(0);
        test::child<RichBox>(w, "rtfText")->setFocus();
    }
};

// What Ctrl+C copied is what another program pastes, whatever the editor
// does with the text afterwards.
TEST_F(X11Clipboard, CopiedTextStaysWhatWasSelectedWhenTheTextIsTypedOver) {
    boldStart();
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_End, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // the selection changed and back (offered anew each time), then typed over
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    test::typeText(test::child<RichBox>(w, "rtfText"), QStringLiteral("Neu"));
    ASSERT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("Neu\r\nZweite Zeile"));

    EXPECT_EQ(readText(), QStringLiteral("Fett und grün"));
    const QByteArray rtf = read("text/rtf");
    EXPECT_TRUE(rtf.contains("\\b Fett") || rtf.contains("\\b\\")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("gr\\'fcn")) << rtf.constData();
    EXPECT_FALSE(rtf.contains("Neu")) << rtf.constData();
    const QByteArray html = read("text/html");
    EXPECT_TRUE(html.contains("font-weight") && html.contains("Fett")) << html.constData();
    EXPECT_FALSE(html.contains("Neu")) << html.constData();
}

// The selection made with the keys is offered to other programs as X11's
// primary selection, in every format a copy has, and stays what was
// selected: through a change of the text before it and after it was typed
// over; the middle button pastes it into the editor itself too.
TEST_F(X11Clipboard, PrimarySelectionGivesWhatWasSelectedThroughLaterChanges) {
    boldStart();
    RichBox *r = test::child<RichBox>(w, "rtfText");
    key(Qt::Key_End, Qt::ShiftModifier);
    const QByteArray targets = read("TARGETS", "primary");
    EXPECT_TRUE(targets.contains("text/rtf")) << targets.constData();
    EXPECT_TRUE(targets.contains("text/html")) << targets.constData();
    EXPECT_TRUE(targets.contains("UTF8_STRING")) << targets.constData();
    EXPECT_EQ(readText("primary"), QStringLiteral("Fett und grün"));
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(readText("primary"), QStringLiteral("Fett und grü"));
    const QByteArray rtf = read("text/rtf", "primary");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\b Fett") || rtf.contains("\\b\\")) << rtf.constData();
    EXPECT_TRUE(read("text/html", "primary").contains("font-weight"));

    // the second line's first word, then text put in before it by the program
    key(Qt::Key_Down);
    key(Qt::Key_Home);
    key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(readText("primary"), QStringLiteral("Zweite "));
    r->setSelStart(0);
    r->setSelText(QStringLiteral("Vorher "));
    ASSERT_EQ(r->Text(), QStringLiteral("Vorher Fett und grün\r\nZweite Zeile"));
    EXPECT_EQ(readText("primary"), QStringLiteral("Zweite "));

    // "Vorher" selected, then typed over
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    test::typeText(r, QStringLiteral("Neu "));
    ASSERT_EQ(r->Text(), QStringLiteral("Neu Fett und grün\r\nZweite Zeile"));
    EXPECT_EQ(readText("primary"), QStringLiteral("Vorher "));
    EXPECT_TRUE(read("text/html", "primary").contains("Vorher"));

    // "Fett" selected and made plain: the offer still has it bold
    key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(readText("primary"), QStringLiteral("Fett "));
    r->setSelBold(false);
    const QByteArray bold = read("text/rtf", "primary");
    EXPECT_TRUE(bold.contains("\\b Fett") || bold.contains("\\b\\")) << bold.constData();

    // pasted at the end with the middle button, bold as it was selected
    key(Qt::Key_End, Qt::ControlModifier);
    const QPoint end = r->cursorRect().center() + QPoint(30, 0);
    QTest::mouseClick(r->viewport(), Qt::MiddleButton, {}, end);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return r->Text() == QStringLiteral("Neu Fett und grün\r\nZweite ZeileFett "); },
        30000))
        << r->Text().toStdString();
    r->select(int(r->Text().size()) - 5, 4);
    EXPECT_EQ(r->SelBold().value_or(false), true);

    // everything selected: the same RTF as a copy of everything
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    const QByteArray all = read("text/rtf", "primary");
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(read("text/rtf"), all);
    EXPECT_TRUE(all.contains("Fett")) << all.constData();
}

TEST_F(X11Clipboard, CopyOffersRichTextAndPlainTextToOtherPrograms) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("Fett und grün\r\nZweite Zeile"));
    test::child<RichBox>(w, "rtfText")->select(0, 4);
    test::child<RichBox>(w, "rtfText")->setSelBold(true);
    probe(w).Calc(); // priced: the commands of a document with text are on
    test::child<QAction>(w, "mnuMarkAll")->trigger();
    test::child<QAction>(w, "mnuCopy")->trigger();

    const QByteArray targets = read("TARGETS");
    EXPECT_TRUE(targets.contains("text/rtf")) << targets.constData();
    EXPECT_TRUE(targets.contains("UTF8_STRING")) << targets.constData();
    EXPECT_TRUE(targets.contains("text/html")) << targets.constData();
    EXPECT_TRUE(read("text/html").contains("font-weight")) << read("text/html").constData();
    const QByteArray rtf = read("text/rtf");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\b Fett") || rtf.contains("\\b\\")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("gr\\'fcn")) << rtf.constData();
    EXPECT_EQ(QString::fromUtf8(read("UTF8_STRING"))
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("Fett und grün\nZweite Zeile"));

    // Copy all: plain text only.
    test::child<QPushButton>(w, "cmdCopyAllToClipboard")->click();
    EXPECT_FALSE(read("TARGETS").contains("text/rtf"));
    EXPECT_EQ(QString::fromUtf8(read("UTF8_STRING")),
              QStringLiteral("Fett und grün\r\nZweite Zeile"));
}

TEST_F(X11Clipboard, PasteTakesRichTextFromAnotherProgramInTheEditorsFormats) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("[]"));
    test::child<RichBox>(w, "rtfText")->setSelStart(1);
    {
        const Offer offer(
            QStringLiteral("text/rtf"),
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
            "\\f0\\fs24 Gro\\'df {\\b fett}{\\cf1 rot}\\par zwei}");
        test::child<QAction>(w, "mnuPaste")->trigger();
    }
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("[Groß fettrot\r\nzwei]"));
    const int bold =
        int(test::child<RichBox>(w, "rtfText")->Text().indexOf(QStringLiteral("fett")));
    test::child<RichBox>(w, "rtfText")->select(bold, 4);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelBold().value_or(false), true);
    test::child<RichBox>(w, "rtfText")->select(bold + 4, 3);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelColor().value_or(0), 255);
    EXPECT_EQ(document().DocumentSaved, 0);
    EXPECT_EQ(lastCalculation().TextLength, test::child<RichBox>(w, "rtfText")->Text().size() - 2);
}

TEST_F(X11Clipboard, PasteTakesPlainTextFromAnotherProgram) {
    const Offer offer(QStringLiteral("UTF8_STRING"), QStringLiteral("Zeile äöü\nZweite").toUtf8());
    test::child<QPushButton>(w, "cmdPaste")->click();
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("Zeile äöü\r\nZweite"));
}

TEST_F(X11Clipboard, PastedHtmlIsCutDownAtOnceToTheEditorsFormats) {
    {
        const Offer offer(
            QStringLiteral("text/html"),
            "<html><body><p style='text-align:center'><b>Fett</b> <span style='color:#ff0000;"
            "font-size:20pt;letter-spacing:3px;background:yellow'>rot</span><br>zwei "
            "<img src='bild.png'><a href='http://x'>Link</a></p>"
            "<table><tr><td>A</td><td>B</td></tr></table></body></html>");
        test::child<QAction>(w, "mnuPaste")->trigger();
    }
    RichBox *r = test::child<RichBox>(w, "rtfText");
    EXPECT_EQ(r->Text(), QStringLiteral("Fett rot\r\nzwei Link\r\nA\r\nB\r\n"));
    r->select(0, 4);
    EXPECT_EQ(r->SelBold().value_or(false), true);
    EXPECT_EQ(r->SelAlignment().value_or(0), int(RichBox::alignCenter));
    r->select(5, 3);
    EXPECT_EQ(r->SelColor().value_or(0), 255);
    EXPECT_EQ(r->SelFontSize().value_or(0), 20);
    // What is shown is what a save keeps: writing and reading it again
    // changes nothing.
    const QByteArray saved = r->TextRTFBytes();
    const QString shown = r->Text();
    r->setTextRTF(saved);
    EXPECT_EQ(r->TextRTFBytes(), saved);
    EXPECT_EQ(r->Text(), shown);
}

// Files that HTML on the clipboard names (a style sheet it imports, one it
// links, a picture), as a web page can put there: the paste opens none of
// them. Each is a FIFO that nobody writes, so an open of it would wait for
// ever; a watchdog opens the other end of any FIFO someone reads, so that
// such an open ends (and the test fails) instead of stopping the suite.
TEST_F(X11Clipboard, APasteOfHtmlOpensNothingTheHtmlNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList names{QStringLiteral("import.css"), QStringLiteral("link.css"),
                            QStringLiteral("bild.png")};
    std::vector<QByteArray> fifos;
    for (const QString &name : names) {
        fifos.push_back(QFile::encodeName(dir.filePath(name)));
        ASSERT_EQ(::mkfifo(fifos.back().constData(), 0600), 0);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> opened{0};
    std::thread watchdog([&] {
        while (!stop) {
            for (const QByteArray &f : fifos) {
                // succeeds only while someone has the FIFO open for reading
                const int fd = ::open(f.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ++opened;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const QByteArray url = "file://" + QFile::encodeName(dir.path()) + "/";
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("[]"));
    test::child<RichBox>(w, "rtfText")->setSelStart(1);
    {
        const Offer offer(QStringLiteral("text/html"),
                          "<html><head><style>@import url(" + url +
                              "import.css);</style><link rel=\"stylesheet\" href=\"" + url +
                              "link.css\"></head><body><p>Vor <img src=\"" + url +
                              "bild.png\"><b>fett</b> nach</p></body></html>");
        test::child<QAction>(w, "mnuPaste")->trigger();
    }
    stop = true;
    watchdog.join();
    EXPECT_EQ(opened, 0) << "the paste opened a file the HTML named";
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("[Vor fett nach]"));
    test::child<RichBox>(w, "rtfText")->select(5, 4);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelBold().value_or(false), true);
}

// The middle button pastes what another program selected; one undo takes
// it back.
TEST_F(X11Clipboard, MiddleButtonPasteIsUndoneInOneStep) {
    test::child<RichBox>(w, "rtfText")->setFocus();
    QTest::keyClicks(test::child<RichBox>(w, "rtfText"), QStringLiteral("ABC"));
    {
        const Offer offer(QStringLiteral("UTF8_STRING"), "DE", QStringLiteral("primary"));
        const QPoint end =
            test::child<RichBox>(w, "rtfText")->cursorRect().center() + QPoint(30, 0);
        QTest::mouseClick(test::child<RichBox>(w, "rtfText")->viewport(), Qt::MiddleButton, {},
                          end);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return test::child<RichBox>(w, "rtfText")->Text() != QStringLiteral("ABC"); },
            30000));
    }
    ASSERT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("ABCDE"));
    QApplication::processEvents();
    EXPECT_EQ(lastCalculation().TextLength, 5);
    test::child<QAction>(w, "mnuUndo")->trigger();
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("ABC"));
    test::child<QAction>(w, "mnuRedo")->trigger();
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->Text(), QStringLiteral("ABCDE"));
}

// A picture in the text travels in the RTF; the plain text another program
// gets leaves its object character out, for a copy and for the primary
// selection alike.
TEST_F(X11Clipboard, APictureIsLeftOutOfThePlainTextOnly) {
    RichBox *r = probe(w).rtfText;
    r->setTextRTF(QByteArrayLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Vor "
                                    "{\\pict\\wmetafile8\\picwgoal300\\pichgoal300 0100090000}"
                                    " nach}"));
    ASSERT_EQ(r->Text(), QStringLiteral("Vor \uFFFC nach"));
    QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->cursorRect().center());
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(readText("primary"), QStringLiteral("Vor  nach"));
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(readText(), QStringLiteral("Vor  nach"));
    for (const char *selection : {"clipboard", "primary"}) {
        const QByteArray rtf = read("text/rtf", selection);
        EXPECT_TRUE(rtf.contains("\\pict")) << selection << ": " << rtf.constData();
    }
}

} // namespace
