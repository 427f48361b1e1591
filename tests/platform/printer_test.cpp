// The printer service, and one printout through a real CUPS queue.
#include "TestEnv.h"
#include "core/foundation/SystemReport.h"
#include "core/platform/AppError.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "platform/PrintRichText.h"
#include "platform/Printer.h"
#include "support/CupsQueue.h"
#include "support/PdfTools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace brivex;
using namespace brivex::test;

namespace {

class PrinterTest : public BrivexTest {
  protected:
};

} // namespace

TEST_F(PrinterTest, CopyCountStaysSetAndKeepsTo16Bits) {
    EXPECT_EQ(Printer::copies(), 1);
    Printer::setCopies(3);
    EXPECT_EQ(Printer::copies(), 3);
    // Opening a printer copies the stored count into QPrinter's copyCount, and opening does not
    // reset it: the next line still reads 3.
    EXPECT_EQ(Printer::open(QStringLiteral("x"))->copyCount(), 3);
    EXPECT_EQ(Printer::copies(), 3);
    // The 0 is not kept as it was given; copies() reads back 1.
    Printer::setCopies(0); // an empty copies box: one copy
    EXPECT_EQ(Printer::copies(), 1);
    // 32768 is one past 32767, the largest signed 16-bit value; the setter raises err::Overflow
    // and, as the next line shows, the count keeps its previous value of 1.
    EXPECT_EQ(errorOf([] { Printer::setCopies(32768); }), err::Overflow);
    EXPECT_EQ(Printer::copies(), 1);
}

// A PDF path chosen by the program outranks BRIVEX_PRINT_PDF. An empty choice also outranks it and
// means "print to the printer". Only clearOutputPdf lets the variable count again.
TEST_F(PrinterTest, PdfOutputFromTheProgramOrTheEnvironment) {
    // With no choice made by the program, outputPdf() reads this variable.
    qputenv("BRIVEX_PRINT_PDF", env.file(QStringLiteral("env.pdf")).toLocal8Bit());
    EXPECT_EQ(Printer::outputPdf(), env.file(QStringLiteral("env.pdf")));
    Printer::setOutputPdf(env.file(QStringLiteral("own.pdf")));
    EXPECT_EQ(Printer::outputPdf(), env.file(QStringLiteral("own.pdf")));
    // A printer opened while a PDF path is set writes PDF to that path and carries the name given
    // to open() as its document name.
    auto p = Printer::open(QStringLiteral("Dokument"));
    EXPECT_EQ(p->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(p->outputFileName(), env.file(QStringLiteral("own.pdf")));
    EXPECT_EQ(p->docName(), QStringLiteral("Dokument"));
    Printer::setOutputPdf(QString()); // the program chose the printer again
    // The empty choice is still a choice, so outputPdf() stays empty even though BRIVEX_PRINT_PDF
    // is still set.
    EXPECT_TRUE(Printer::outputPdf().isEmpty());
    // clearOutputPdf forgets the choice itself, unlike setOutputPdf(QString()), so the
    // environment's path comes back.
    Printer::clearOutputPdf();
    EXPECT_EQ(Printer::outputPdf(), env.file(QStringLiteral("env.pdf")));
}

// Each printout of a run to a PDF file has a file of its own; one that left
// no file (it failed) gives its name to the next.
TEST_F(PrinterTest, EachPrintoutToAPdfFileHasItsOwnFile) {
    // Printout 1 keeps the name as given; printout n from 2 on gets "-n" before the extension,
    // whose case is kept (ANGEBOT-12.PDF).
    EXPECT_EQ(Printer::numberedPdf(QStringLiteral("/a.b/Angebot.pdf"), 1),
              QStringLiteral("/a.b/Angebot.pdf"));
    EXPECT_EQ(Printer::numberedPdf(QStringLiteral("/a.b/Angebot.pdf"), 2),
              QStringLiteral("/a.b/Angebot-2.pdf"));
    EXPECT_EQ(Printer::numberedPdf(QStringLiteral("/a.b/ANGEBOT.PDF"), 12),
              QStringLiteral("/a.b/ANGEBOT-12.PDF"));
    // The dot in the folder "/a.b" is not an extension, so the number goes at the end of "druck".
    // A name that is only ".pdf" is likewise treated as having no extension.
    EXPECT_EQ(Printer::numberedPdf(QStringLiteral("/a.b/druck"), 3),
              QStringLiteral("/a.b/druck-3"));
    EXPECT_EQ(Printer::numberedPdf(QStringLiteral("/a/.pdf"), 2), QStringLiteral("/a/.pdf-2"));

    qputenv("BRIVEX_PRINT_PDF", QFile::encodeName(env.file(QStringLiteral("env.pdf"))));
    // Opens one printout and checks that lastPdf() names the file it was given. Writing bytes
    // there stands for a printout that finished; not writing stands for one that failed. Returns
    // the bare file name.
    auto job = [](bool leavesAFile) {
        const QString file = Printer::open(QStringLiteral("x"))->outputFileName();
        EXPECT_EQ(file, Printer::lastPdf());
        if (leavesAFile)
            test::writeBytes(file, "%PDF");
        return QFileInfo(file).fileName();
    };
    // Before any printout in the run there is no last PDF.
    EXPECT_TRUE(Printer::lastPdf().isEmpty());
    // Trace: env.pdf is written; env-2.pdf is handed out but never written, so the next job gets
    // env-2.pdf again; after that one is written, the next job gets env-3.pdf.
    EXPECT_EQ(job(true), QStringLiteral("env.pdf"));
    EXPECT_EQ(job(false), QStringLiteral("env-2.pdf"));
    EXPECT_EQ(job(true), QStringLiteral("env-2.pdf"));
    EXPECT_EQ(job(true), QStringLiteral("env-3.pdf"));
    // A file of the program's own choice counts on its own.
    Printer::setOutputPdf(env.file(QStringLiteral("own.pdf")));
    // The program's own file is numbered from 1 on its own, independent of the env.pdf count.
    EXPECT_EQ(job(true), QStringLiteral("own.pdf"));
    EXPECT_EQ(job(true), QStringLiteral("own-2.pdf"));
    Printer::clearOutputPdf();
    // After clearing, the environment's numbering resumes at 4, so its count was kept while
    // own.pdf was in use.
    EXPECT_EQ(job(true), QStringLiteral("env-4.pdf"));
}

// With no printer pretended, opening and choosing a printer both raise PrinterError, even though a
// PDF output is set: the PDF path does not stand in for a printer.
TEST_F(PrinterTest, NoPrinterIsError482) {
    Printer::setPretendNoPrinter(true);
    Printer::setOutputPdf(env.file(QStringLiteral("x.pdf")));
    EXPECT_FALSE(Printer::available());
    EXPECT_TRUE(Printer::current().isEmpty());
    EXPECT_TRUE(Printer::currentEntry().name.isEmpty());
    EXPECT_EQ(errorOf([] { Printer::open(QStringLiteral("x")); }), err::PrinterError);
    EXPECT_EQ(errorOf([] { Printer::setCurrent(QStringLiteral("BrivexPDF")); }), err::PrinterError);
}

// The set-up dialog changes this program's printer, not the system default;
// Cancel is error 32755 and changes nothing.
TEST_F(PrinterTest, SetupDialogChoosesTheProgramsPrinter) {
    // Without a scripted answer the dialog counts as cancelled, and an empty scripted answer does
    // too; in both cases the current printer is unchanged.
    const QString before = Printer::current();
    EXPECT_EQ(errorOf([] { Printer::showSetupDialog(); }), err::DialogCancelled);
    Printer::scriptSetupDialog(QString());
    EXPECT_EQ(errorOf([] { Printer::showSetupDialog(); }), err::DialogCancelled);
    EXPECT_EQ(Printer::current(), before);

    // An answer with the "pdf:" prefix chooses a PDF file as the output.
    Printer::scriptSetupDialog(QStringLiteral("pdf:") + env.file(QStringLiteral("wahl.pdf")));
    Printer::showSetupDialog();
    EXPECT_EQ(Printer::outputPdf(), env.file(QStringLiteral("wahl.pdf")));

    // A printer name that is not installed raises PrinterError rather than being accepted.
    Printer::scriptSetupDialog(QStringLiteral("Gibt es nicht"));
    EXPECT_EQ(errorOf([] { Printer::showSetupDialog(); }), err::PrinterError);

    const QStringList names = Printer::installed();
    if (names.isEmpty())
        return; // the rest needs installed printers
    const QString systemDefault = Printer::systemDefault();
    // The last installed printer is chosen; the test then checks that the system default is still
    // the same after the choice.
    const QString other = names.last();
    Printer::scriptSetupDialog(other);
    Printer::showSetupDialog();
    EXPECT_EQ(Printer::current(), other);
    // Choosing a printer drops the PDF file chosen earlier in this test.
    EXPECT_TRUE(Printer::outputPdf().isEmpty()); // the printer again, not the file
    EXPECT_EQ(Printer::systemDefault(), systemDefault);
    EXPECT_EQ(Printer::currentEntry().name, other);
    // The system report names the program's printer.
    QString name, driver, port;
    // ReadDefaultPrinter fills all three values from the program's printer, here `other`, not from
    // the system default.
    ReadDefaultPrinter(name, driver, port);
    EXPECT_EQ(name, other);
    EXPECT_FALSE(driver.isEmpty());
    EXPECT_FALSE(port.isEmpty());
    Printer::setPretendNoPrinter(true);
    ReadDefaultPrinter(name, driver, port);
    // With no printer pretended, all three values come back empty.
    EXPECT_TRUE(name.isEmpty() && driver.isEmpty() && port.isEmpty());
}

// ---------------------------------------------------------------------------
// The real queue: CUPS with a cups-pdf printer (scripts/start-cups.sh sets one up).

TEST_F(PrinterTest, PrintsThreePagesThroughTheCupsPdfQueue) {
    QString why;
    // When no usable cups-pdf queue is found, this returns empty and sets `why`, which the skip
    // message shows.
    const QString queue = cupsPdfQueue(&why);
    if (queue.isEmpty())
        GTEST_SKIP() << "Skipped: " << why.toStdString();
    Printer::setCurrent(queue);
    Printer::setOutputPdf(QString()); // the queue, whatever BRIVEX_PRINT_PDF says

    // Header and footer use 9.75 pt; the body uses 10 pt.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    QFont bodyFont(QStringLiteral("Arial"));
    bodyFont.setPointSizeF(10);
    // Two and a half pages on this queue's paper.
    int lines = 0;
    {
        // The block limits the probe printer to measuring the page and keeps it apart from the
        // real printout.
        auto p = Printer::open(QStringLiteral("probe"));
        // Device pixels per twip. At 600 dpi, for example, that is 600/1440 ≈ 0.417.
        const double twip = p->resolution() / 1440.0;
        // Body height is the page height minus two 1440-twip margins (the same 1440 that
        // PrintRichText gets below) and one header and one footer line in the 9.75 pt font.
        const double body = p->pageRect(QPrinter::DevicePixel).height() - 2 * 1440 * twip -
                            2 * QFontMetricsF(font, p.get()).height();
        // Enough lines for 2.5 pages. For example, a 5000 px body with 50 px line spacing gives
        // 250 lines, which must spill onto a third page without filling it.
        lines = int(2.5 * body / QFontMetricsF(bodyFont, p.get()).lineSpacing());
    }
    // Guards the measurement itself, since a page that gives only a few lines cannot show the page
    // breaks.
    ASSERT_GT(lines, 10);
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("Zeile %1").arg(i);
    QTextEdit box;
    box.document()->setDefaultFont(bodyFont);
    box.setPlainText(text.join(QLatin1Char('\n')));

    // The millisecond stamp lets waitForCupsPdf tell this printout's PDF from older ones in the
    // cups-pdf folders.
    const QString token = QStringLiteral("Probe%1").arg(QDateTime::currentMSecsSinceEpoch());
    const QString header = QStringLiteral("Brivex Kopfzeile ") + token;
    const QString footer = QStringLiteral("Brivex 1.4");
    // The start time is set two seconds early and is passed to waitForCupsPdf as the time to look
    // from.
    const QDateTime since = brivex::clock::now().addSecs(-2);
    PrintRichText(*box.document(), 1440, header, footer, font);
    // Any message box that PrintRichText raised fails the test and shows the first prompt.
    ASSERT_TRUE(dlg::shownBoxes().empty()) << dlg::shownBoxes().front().prompt.toStdString();

    // The folders are only used to make the failure message useful.
    const QStringList dirs = cupsPdfFolders(queue);
    int unreadable = 0;
    // Waits for a new PDF from the queue that contains the token; `unreadable` counts new PDFs
    // that lack it.
    const QString found = waitForCupsPdf(queue, since, token, &unreadable);
    ASSERT_FALSE(found.isEmpty())
        << "no PDF with the printout's text from queue " << queue.toStdString() << " in "
        << dirs.join(QStringLiteral(", ")).toStdString() << " (" << unreadable
        << " new PDF files without it: a queue not set up by "
        << "scripts/start-cups.sh loses the text on its way through PostScript)";
    // pdfPages gives the text of each page, one string per page.
    const QStringList pages = pdfPages(found);
    std::cout << "[ CUPS     ] queue " << queue.toStdString() << ", " << lines << " lines -> "
              << found.toStdString() << ", " << pages.size() << " pages" << std::endl;
    // 2.5 pages of lines must give exactly three pages: no more and no fewer page breaks.
    ASSERT_EQ(pages.size(), 3);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QString &page = pages[p - 1];
        EXPECT_TRUE(page.contains(header));
        EXPECT_TRUE(page.contains(QStringLiteral("Seite: %1").arg(p)));
        EXPECT_TRUE(page.contains(footer));
        // The first and last body lines of each page are only logged, so page breaks can be judged
        // from the output.
        QString firstLine, lastLine;
        for (const QString &l : page.split(QLatin1Char('\n')))
            if (l.trimmed().startsWith(QLatin1String("Zeile "))) {
                if (firstLine.isEmpty())
                    firstLine = l.trimmed();
                lastLine = l.trimmed();
            }
        std::cout << "[ CUPS     ] page " << p << ": \"" << header.toStdString() << "\", "
                  << firstLine.toStdString() << " .. " << lastLine.toStdString()
                  << ", \"Seite: " << p << "\", \"" << footer.toStdString() << "\"" << std::endl;
    }
    // The last numbered line is on page 3, so no line was lost at the end.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Zeile %1").arg(lines)));
    // Removes the PDF so the queue's output folder does not grow with every run.
    QFile::remove(found);
}
