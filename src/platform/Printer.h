#pragma once
// The program's printer: the printers installed on the system (CUPS), the
// printer this program prints on, the copy count and print-to-PDF.
//
// The current printer is the program's own choice: the printer set-up dialog
// changes it for this program only, never the system default. Until a
// printer is chosen it is the system default printer.
//
// Printing to a PDF file instead of a printer: Printer::setOutputPdf(path),
// or the environment variable BRIVEX_PRINT_PDF=path (read when no path was
// set in the program). Every printout of a run is kept, one file each: the
// first goes to the file itself, the second to the name with "-2" before
// its ".pdf" ("Angebot.pdf", "Angebot-2.pdf", "Angebot-3.pdf" ...), each
// (over)writing that file. A printout that failed leaves no file, and the
// next one takes its name.
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;
class QWidget;

namespace brivex {

// A printer as "name,driver,port" names it.
struct PrinterEntry {
    QString name;
    QString driver;
    QString port;
};

class Printer {
  public:
    // Names of the installed printers, in the system's order.
    static QStringList installed();
    // True when there is something to print on: an installed printer or a PDF file.
    static bool available();
    // The system's default printer ("" when none).
    static QString systemDefault();

    // The printer this program prints on: the one chosen in the set-up
    // dialog while it is still installed, else the system default, else the
    // first installed printer; "" when no printer is installed.
    static QString current();
    // Makes an installed printer the current one; AppError 482 when no
    // printer of that name is installed.
    static void setCurrent(const QString &name);
    // Name, driver (make and model) and port (device location) of the current printer;
    // all empty when there is none.
    static PrinterEntry currentEntry();

    // Copies each print job makes. Stays set until changed. Counts below 1
    // print one copy; above 32767 is an overflow (AppError 6).
    static int copies();
    static void setCopies(int n);

    // Print to a PDF file instead of the printer. An empty path prints on the
    // printer again (even when BRIVEX_PRINT_PDF is set).
    static void setOutputPdf(const QString &path);
    // Back to the default: BRIVEX_PRINT_PDF when set, else the printer.
    static void clearOutputPdf();
    // The PDF file jobs go to ("" when they go to the printer).
    static QString outputPdf();
    // The file of the n-th printout (from 1) to a PDF file.
    static QString numberedPdf(const QString &pdf, int n);
    // The file the last job of the run was printed to ("" when none went to a file).
    static QString lastPdf();

    // A QPrinter set up for one job on the current printer (or the PDF file),
    // with the copy count. AppError 482 when no printer is installed.
    static std::unique_ptr<QPrinter> open(const QString &documentName);

    // The printer set-up dialog: the printer chosen there becomes the current
    // printer of this program (or, when the dialog's "print to file" is
    // chosen, its PDF file). Cancel raises AppError 32755.
    static void showSetupDialog(QWidget *parent = nullptr);

    // --- test seams -----------------------------------------------------
    // Behave as if no printer were installed (open() raises 482 even with a PDF file set).
    static void setPretendNoPrinter(bool on);
    // Answers of the set-up dialog while the dialogs are in test mode, in
    // order: a printer name, "pdf:" + a path, or "" for Cancel. With none
    // left the dialog answers Cancel.
    static void scriptSetupDialog(const QString &answer);
    // Forgets the chosen printer, the copy count, the PDF file and the seams.
    static void reset();
};

} // namespace brivex
