/*
 * Keeps the program's print settings in one shared State that every static method of Printer reads
 * and writes, and that reset() replaces whole. current() picks the printer: the chosen one while
 * it is still installed, then the system default, then the first installed printer. open() turns
 * that printer, or the PDF path, into a QPrinter with the document name and copy count, and
 * numbers the PDF files of a run per path. showSetupDialog, or its scripted answers in test mode,
 * writes its choice back through setOutputPdf or setCurrent.
 */
#include "platform/Printer.h"

#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <deque>

namespace brivex {

namespace {
// pdfSet tells an explicit empty path, which prints on the printer even when BRIVEX_PRINT_PDF is
// set, apart from no path at all; pdfJobs counts jobs per path string exactly as given.
struct State {
    QString chosen; // printer picked in the set-up dialog
    int copies = 1;
    bool pdfSet = false; // program's own choice overrides BRIVEX_PRINT_PDF
    QString pdf;
    QHash<QString, int> pdfJobs; // printouts of the run by PDF file
    QString lastPdf;
    bool noPrinter = false; // test seam
    std::deque<QString> setupAnswers;
};

// A function-local static, made on first use and shared for the whole run.
State &st() {
    static State s;
    return s;
}
} // namespace

QStringList Printer::installed() {
    if (st().noPrinter)
        return {};
    return QPrinterInfo::availablePrinterNames();
}

bool Printer::available() {
    if (st().noPrinter)
        return false;
    // A PDF path counts as something to print on even when no printer is installed.
    return !outputPdf().isEmpty() || !installed().isEmpty();
}

QString Printer::systemDefault() {
    if (st().noPrinter)
        return {};
    return QPrinterInfo::defaultPrinterName();
}

QString Printer::current() {
    const QStringList names = installed();
    if (names.isEmpty())
        return {};
    // A chosen printer that has since been removed falls through to the default rather than
    // failing.
    if (!st().chosen.isEmpty() && names.contains(st().chosen))
        return st().chosen;
    const QString def = systemDefault();
    if (!def.isEmpty() && names.contains(def))
        return def;
    return names.first();
}

void Printer::setCurrent(const QString &name) {
    if (name.isEmpty() || !installed().contains(name))
        throw AppError(err::PrinterError);
    st().chosen = name;
}

PrinterEntry Printer::currentEntry() {
    PrinterEntry e;
    e.name = current();
    if (e.name.isEmpty())
        return e;
    const QPrinterInfo info = QPrinterInfo::printerInfo(e.name);
    e.driver = info.makeAndModel();
    e.port = info.location();
    return e;
}

int Printer::copies() { return st().copies; }

void Printer::setCopies(int n) {
    if (n > 32767 || n < -32768)
        throw AppError(err::Overflow);
    // Example: 0 or -5 is kept as 1; 40000 throws Overflow and leaves the old count.
    st().copies = n < 1 ? 1 : n;
}

void Printer::setOutputPdf(const QString &path) {
    st().pdfSet = true;
    st().pdf = path;
}

void Printer::clearOutputPdf() {
    st().pdfSet = false;
    st().pdf.clear();
}

QString Printer::outputPdf() {
    if (st().pdfSet)
        return st().pdf;
    // The environment is read at each call, so a change to it takes effect at the next open().
    return qEnvironmentVariable("BRIVEX_PRINT_PDF");
}

QString Printer::numberedPdf(const QString &pdf, int n) {
    if (n <= 1)
        return pdf;
    const QString number = QLatin1Char('-') + QString::number(n);
    const QString name = QFileInfo(pdf).fileName();
    // Example: ("Angebot.PDF", 3) gives "Angebot-3.PDF", keeping the extension's case; ("out", 2)
    // gives "out-2"; a file named only ".pdf" fails the size test and gets "-2" appended.
    if (name.size() > 4 && name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return pdf.left(pdf.size() - 4) + number + pdf.right(4);
    return pdf + number;
}

QString Printer::lastPdf() { return st().lastPdf; }

std::unique_ptr<QPrinter> Printer::open(const QString &documentName) {
    if (st().noPrinter)
        throw AppError(err::PrinterError);
    std::unique_ptr<QPrinter> p;
    const QString pdf = outputPdf();
    if (!pdf.isEmpty()) {
        p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        // A reference into the hash: the first job for a path creates its count at 0.
        int &jobs = st().pdfJobs[pdf];
        // The file of a printout that failed was removed: the next one takes its name.
        if (jobs > 0 && !QFileInfo::exists(numberedPdf(pdf, jobs)))
            --jobs;
        // Example: after two jobs the count is 2; if "Angebot-2.pdf" was removed, the count drops
        // to 1 and this job writes "Angebot-2.pdf" again. Only the last number is checked.
        st().lastPdf = numberedPdf(pdf, ++jobs);
        p->setOutputFileName(st().lastPdf);
        // PDF jobs are A4; a printer job keeps the page size the printer gives it.
        p->setPageSize(QPageSize(QPageSize::A4));
    } else {
        const QString name = current();
        if (name.isEmpty())
            throw AppError(err::PrinterError);
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            throw AppError(err::PrinterError);
        p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (!p->isValid())
            throw AppError(err::PrinterError);
    }
    p->setDocName(documentName);
    // PrintRichText repeats the pages itself only when the printer cannot make copies.
    p->setCopyCount(st().copies);
    return p;
}

void Printer::showSetupDialog(QWidget *parent) {
    // In test mode the answers are used in the order they were scripted, one per call; an empty
    // queue answers Cancel.
    if (dlg::testMode()) {
        QString answer;
        if (!st().setupAnswers.empty()) {
            answer = st().setupAnswers.front();
            st().setupAnswers.pop_front();
        }
        if (answer.isEmpty())
            throw AppError(err::DialogCancelled);
        if (answer.startsWith(QLatin1String("pdf:")))
            setOutputPdf(answer.mid(4));
        else {
            setCurrent(answer);
            // Unlike the real dialog, this clears the PDF output only when the program had set a
            // path, so a PDF path from BRIVEX_PRINT_PDF stays in effect.
            if (st().pdfSet)
                setOutputPdf(QString());
        }
        return;
    }
    const QString name = current();
    std::unique_ptr<QPrinter> p =
        name.isEmpty()
            ? std::make_unique<QPrinter>(QPrinter::HighResolution)
            : std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    // The dialog opens showing the PDF file when output goes there.
    if (!outputPdf().isEmpty()) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(outputPdf());
    }
    QPrintDialog d(p.get(), parent);
    d.setWindowTitle(QStringLiteral("Drucker einrichten"));
    d.setOption(QAbstractPrintDialog::PrintToFile, true);
    d.setOption(QAbstractPrintDialog::PrintSelection, false);
    d.setOption(QAbstractPrintDialog::PrintPageRange, false);
    d.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // A set-up dialog: its accept button chooses the printer, it prints nothing.
    for (QDialogButtonBox *box : d.findChildren<QDialogButtonBox *>())
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
            ok->setIcon(QIcon());
        }
    // Cancel leaves every setting as it was.
    if (d.exec() != QDialog::Accepted)
        throw AppError(err::DialogCancelled);
    // The dialog writes its choice into p: print to file with a name wins; otherwise the named
    // printer becomes current and the empty path makes it win over BRIVEX_PRINT_PDF. With neither,
    // nothing changes.
    if (p->outputFormat() == QPrinter::PdfFormat && !p->outputFileName().isEmpty()) {
        setOutputPdf(p->outputFileName());
    } else if (!p->printerName().isEmpty()) {
        setCurrent(p->printerName());
        setOutputPdf(QString());
    }
}

void Printer::setPretendNoPrinter(bool on) { st().noPrinter = on; }

void Printer::scriptSetupDialog(const QString &answer) { st().setupAnswers.push_back(answer); }

void Printer::reset() { st() = State(); }

} // namespace brivex
