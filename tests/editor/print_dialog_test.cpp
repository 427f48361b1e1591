// The offer print dialog: load step, print run, stored values, error paths
// and its launch from the main window.
#include "TestEnv.h"
#include "core/editor/OfferPrintout.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/foundation/SystemReport.h"
#include "core/mainwindow/Calc.h"
#include "core/platform/Clock.h"
#include "core/platform/DateFormat.h"
#include "core/platform/Dialogs.h"
#include "core/platform/UserStore.h"
#include "editor/frmContainer.h"
#include "editor/frmPrint.h"
#include "foundation/CommonControls.h"
#include "mainwindow/MainOfferSource.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
#include "platform/Printer.h"
#include "platform/RichBox.h"
#include "support/MainWindowTest.h"
#include "support/PdfTools.h"
#include "support/RealModals.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

using namespace brivex;

namespace {

// Reads a value the print dialog keeps under the application title, section "Prog". The tests use
// it to see what a print run stored.
QString stored(const char *key) {
    return GetSetting(settings::appTitle(), QStringLiteral("Prog"), QString::fromLatin1(key));
}
// Writes into the same section, so that a test can give the dialog's load step a prepared state.
void store(const char *key, const QString &v) {
    SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QString::fromLatin1(key), v);
}

// Each test has a main window with a priced text, the letter heights of the file below and all
// printouts going to a PDF file.
class PrintDialogTest : public test::MainWindowTest {
  protected:
    void SetUp() override {
        createMain();
        // A two-line address. With chkFPrint checked, it appears in the offer below "Angebot
        // von:".
        settings().CompanyAddress = QStringLiteral("Schilder Maier\r\nHauptstr. 1");
        document().DocumentPath.clear();
        settings().VatPercent = 19;
        settings().HeightUnit = QStringLiteral("mm");
        settings().CountBlanks = 0;
        // Four heights: row 0 is named with its unit, row 1 without it, row 2 is priced at 0.25
        // for a gross under one euro, and row 3 has a price large enough for the overflow job.
        test::writeBytes(env.file(QStringLiteral("Brivex.pdb")),
                         "[Versalien]\r\n0=20 mm\r\n1=20\r\n2=klein\r\n3=Riesig\r\n"
                         "[Preise]\r\n0=1.40 EUR\r\n1=1.40 EUR\r\n2=0.25 EUR\r\n"
                         "3=999999999.00 EUR\r\n");
        // A raw pointer to the window, kept for the many test::child lookups. w still owns the
        // window.
        main = w.get();
        ASSERT_TRUE(probe(main).LoadLetterHeights(QStringLiteral("TEST")));
        // A priced text, as the print dialog finds it.
        test::child<RichBox>(main, "rtfText")->setText(QStringLiteral("ABC"));
        probe(main).Calc();
        // PrintRun sets this panel to a document path. It is cleared here so that other tests
        // start with an unnamed document.
        test::child<StatusBar>(main, "StatusBar1")->setPanelText(1, QString());
        pdf = env.file(QStringLiteral("out.pdf"));
        Printer::setOutputPdf(pdf);
        // Must run after the window is created, so the stored states overwrite whatever it left in
        // the store.
        storeDefaults();
    }
    void TearDown() override {
        // A dialog that stayed loaded after a failed run is handed over here and deleted. Without
        // this it would outlive the main window.
        delete frmPrint::takeLeftLoaded(); // before the main window it belongs to
        MainWindowTest::TearDown();
    }
    // The store as the main window leaves it on a first start.
    void storeDefaults() {
        store("Kunde", QString());
        store("Kommentar", QString());
        // The stored values for S1 to S7 in order. S1, S2, S5 and S6 are the four boxes of the
        // DisabledBoxes test, S3 is chkKPrint and S4 is chkTD.
        const char *defaults[] = {"0", "0", "0", "1", "1", "0", "0"};
        for (int i = 0; i < 7; ++i)
            store(QStringLiteral("S%1").arg(i + 1).toLatin1().constData(),
                  QString::fromLatin1(defaults[i]));
    }
    // The last printout's text (each printout of a run has its own file).
    QString pdfText() { return test::pdfPages(Printer::lastPdf()).join(QLatin1Char('\f')); }
    // Prices the editor's text at the letter height of that row: the row is
    // picked anew, and the list's change of row prices it.
    void priceAt(int row) {
        // Clearing first makes the pick a change even when the row is already current, as when
        // priceAt(0) is called twice.
        test::child<LetterHeightList>(main, "cboBuchstabenhöhe")->clearSelection();
        test::child<LetterHeightList>(main, "cboBuchstabenhöhe")->setCurrentRow(row);
    }

    frmMain *main = nullptr;
    QString pdf;
};

TEST_F(PrintDialogTest, LoadStepEnablesByTheMainWindowAndTakesStoredStates) {
    test::child<RichBox>(main, "rtfText")->setSelStart(0);
    test::child<RichBox>(main, "rtfText")->setSelLength(2);
    // Only "AB" is selected, so the price is for two letters: 2 × 1.40 = 2.80 net, and at 19 %
    // that is 3.332, shown as "3,33 EUR".
    priceAt(0);
    ASSERT_EQ(test::child<QLabel>(main, "lblBruttoGesamt")->text(), QStringLiteral("3,33 EUR"));
    store("Kunde", QStringLiteral("Frau Muster"));
    store("Kommentar", QStringLiteral("bis Freitag"));
    store("S3", QStringLiteral("1"));
    frmPrint w(offerSourceOf(main));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Drucken"));
    EXPECT_EQ(test::child<QLineEdit>(&w, "txtKunde")->text(), QStringLiteral("Frau Muster"));
    EXPECT_EQ(test::child<QPlainTextEdit>(&w, "txtComment")->toPlainText(),
              QStringLiteral("bis Freitag"));
    EXPECT_FALSE(test::child<QCheckBox>(&w, "chkCPrint")->isEnabled())
        << "the container holds no records";
    EXPECT_TRUE(test::child<QCheckBox>(&w, "chkFPrint")->isEnabled());
    EXPECT_FALSE(test::child<QCheckBox>(&w, "chkFPrint")->isChecked())
        << "the stored S2 wins over the address";
    EXPECT_TRUE(test::child<QCheckBox>(&w, "chkKPrint")->isChecked());
    EXPECT_TRUE(test::child<QPlainTextEdit>(&w, "txtComment")->isEnabled());
    EXPECT_TRUE(test::child<QLabel>(&w, "lblComment")->isEnabled());
    EXPECT_TRUE(test::child<QCheckBox>(&w, "chkCalcPrint")->isEnabled());
    EXPECT_TRUE(test::child<QCheckBox>(&w, "chkMark")->isEnabled());
    EXPECT_EQ(test::child<QLineEdit>(&w, "txtCopies")->text(), QStringLiteral("1"));
    QString name, driver, port;
    // The dialog's printer label must name the same default printer that this call reports.
    ReadDefaultPrinter(name, driver, port);
    EXPECT_EQ(test::child<QLabel>(&w, "lblStdPrinter")->text(),
              QStringLiteral("Aktueller Drucker: ") + name);
    EXPECT_TRUE(dlg::shownBoxes().empty());

    // The comment box and its label follow chkKPrint: unchecking it disables both.
    test::child<QCheckBox>(&w, "chkKPrint")->setChecked(false);
    EXPECT_FALSE(test::child<QPlainTextEdit>(&w, "txtComment")->isEnabled());
    EXPECT_FALSE(test::child<QLabel>(&w, "lblComment")->isEnabled());
}

// Every check box lies inside the border of its frame, the fifth of
// "Drucken von" included, at its own height.
TEST_F(PrintDialogTest, CheckBoxesSitInsideTheirFrames) {
    frmPrint w(offerSourceOf(main));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    for (QGroupBox *frame :
         {test::child<QGroupBox>(&w, "fraPrint"), test::child<QGroupBox>(&w, "fraZusatz")}) {
        QCheckBox *above = nullptr;
        // Each box is compared with the one found before it, so the order of findChildren must run
        // down the frame.
        for (QCheckBox *c : frame->findChildren<QCheckBox *>()) {
            SCOPED_TRACE(c->objectName().toStdString());
            EXPECT_TRUE(frame->contentsRect().contains(c->geometry()));
            EXPECT_GE(c->height(), c->fontMetrics().height());
            if (above) {
                // The top of the box must lie below the previous box's bottom row, so the boxes
                // cannot overlap.
                EXPECT_GE(c->y(), above->geometry().bottom() + 1);
            }
            above = c;
        }
    }
}

TEST_F(PrintDialogTest, DisabledBoxesCanStillBeCheckedByTheStore) {
    settings().CompanyAddress.clear();
    // "ABC" at 0.25 is 0.75 net, which at 19 % is 0.8925, shown as "0,89 EUR".
    priceAt(2);
    ASSERT_EQ(test::child<QLabel>(main, "lblBruttoGesamt")->text(),
              QStringLiteral("0,89 EUR")); // 0 at the comma
    // The container button is disabled here along with the cleared address. The loop below shows
    // that these four boxes are disabled, yet a stored 1 still checks each of them.
    test::child<QPushButton>(main, "cmdContainerLook")->setEnabled(false);
    store("S1", QStringLiteral("1"));
    store("S2", QStringLiteral("1"));
    store("S5", QStringLiteral("1"));
    store("S6", QStringLiteral("1"));
    frmPrint w(offerSourceOf(main));
    for (QCheckBox *c :
         {test::child<QCheckBox>(&w, "chkCPrint"), test::child<QCheckBox>(&w, "chkFPrint"),
          test::child<QCheckBox>(&w, "chkCalcPrint"), test::child<QCheckBox>(&w, "chkMark")}) {
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    }
    // Gives the container printout text of its own, since chkCPrint is checked from the store and
    // that job prints last.
    frmContainer::get()->rtfTextC()->setText(QStringLiteral("Containerinhalt"));
    w.cmdPrint_Click();
    // No address: "Angebot von:" and an empty address; no selection: the whole text.
    const QString text = test::child<RichBox>(&w, "rtfPrint")->Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\nAngebot von:\r\n\r\n\r\n\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"ABC\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Bruttopreis Gesamt: \t\t\t0,89 EUR")));
    // The last job is the container printout.
    const QString out = pdfText();
    EXPECT_TRUE(out.contains(QStringLiteral("Container - Ausdruck vom"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Containerinhalt")));
    EXPECT_TRUE(out.contains(QStringLiteral("Brivex 1.4")));
}

TEST_F(PrintDialogTest, MissingStoredStateIsATypeMismatchAndTheDialogStillOpens) {
    // Without S4 the read fails. The load step shows one "Fehler" box, labelled Print-FormLoad,
    // and stops there.
    DeleteSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("S4"));
    frmPrint w(offerSourceOf(main));
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(ErrorLabel, QStringLiteral("Print-FormLoad"));
    EXPECT_TRUE(test::child<QCheckBox>(&w, "chkTD")->isChecked())
        << "boxes after the failing one keep their initial state";
    // The printer label stays empty because it is filled only after all the states have been read.
    EXPECT_TRUE(test::child<QLabel>(&w, "lblStdPrinter")->text().isEmpty());
}

TEST_F(PrintDialogTest, PrintRunPrintsTheOfferStoresTheValuesAndUnloads) {
    test::child<NumberEdit>(main, "txtStück")->setText(QStringLiteral("2"));
    // Two pieces at row 0, so the offer gets a line for the net price of both pieces.
    priceAt(0);
    test::child<StatusBar>(main, "StatusBar1")
        ->setPanelText(1, QStringLiteral("/docs/angebot.rtf"));
    document().DocumentPath = QStringLiteral("/docs/angebot.rtf");
    settings().HeightUnit = QStringLiteral("mm");
    store("S2", QStringLiteral("1"));
    frmPrint w(offerSourceOf(main));
    w.show();
    test::child<QLineEdit>(&w, "txtKunde")->setText(QStringLiteral("Herr Kunde"));
    test::child<QPlainTextEdit>(&w, "txtComment")->setPlainText(QStringLiteral("Zeile 1\nZeile 2"));
    test::child<QCheckBox>(&w, "chkKPrint")->setChecked(true);
    test::child<QCheckBox>(&w, "chkTD")->setChecked(false);
    test::child<QLineEdit>(&w, "txtCopies")->setText(QStringLiteral("3"));
    test::child<QPushButton>(&w, "cmdPrint")->click();

    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(Printer::copies(), 3) << "the count stays set";
    const QString text = test::child<RichBox>(&w, "rtfPrint")->Text();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("\r\nAngebot von:\r\n\r\nSchilder Maier\r\nHauptstr. "
                                       "1\r\n\r\nfür Kunde: \t\t\t\tHerr Kunde\r\n\r\n"
                                       "Bemerkung: \t\t\t\tZeile 1\r\nZeile 2\r\n\r\nZu "
                                       "Kalkulierender Text:\r\n\r\n\"ABC\"\r\n\r\n\r\n"
                                       "Zusätzliche Informationen:\r\n\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nettopreis * 2 Stück: \t\t\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("Texthöhe in mm: ")));
    test::child<RichBox>(&w, "rtfPrint")->selectAll();
    EXPECT_EQ(test::child<RichBox>(&w, "rtfPrint")->SelFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(test::child<RichBox>(&w, "rtfPrint")->SelFontSize().value_or(0), 10.0);

    const QString out = pdfText();
    EXPECT_TRUE(out.contains(QStringLiteral("Angebot von:"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Brivex 1.4 - Datei: /docs/angebot.rtf")) ||
                out.contains(QStringLiteral("Brivex 1.4  -  Datei: /docs/angebot.rtf")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Seite: 1")));

    EXPECT_EQ(stored("Kunde"), QStringLiteral("Herr Kunde"));
    EXPECT_EQ(stored("Kommentar"), QStringLiteral("Zeile 1\nZeile 2"));
    // After the run the store holds the dialog's boxes: chkFPrint and chkKPrint on, chkTD off, and
    // the rest as shown.
    const char *expected[] = {"0", "1", "1", "0", "1", "0", "0"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(stored(QStringLiteral("S%1").arg(i + 1).toLatin1().constData()),
                  QString::fromLatin1(expected[i]))
            << i;

    // The next dialog shows the remembered values, the copy count starts at 1.
    frmPrint again(offerSourceOf(main));
    // The customer comes back from the store, while the copy count does not: it starts at "1"
    // again.
    EXPECT_EQ(test::child<QLineEdit>(&again, "txtKunde")->text(), QStringLiteral("Herr Kunde"));
    EXPECT_TRUE(test::child<QCheckBox>(&again, "chkKPrint")->isChecked());
    EXPECT_FALSE(test::child<QCheckBox>(&again, "chkTD")->isChecked());
    EXPECT_EQ(test::child<QLineEdit>(&again, "txtCopies")->text(), QStringLiteral("1"));
}

// A letter height named with its unit ("20 mm") is printed with the unit once.
TEST_F(PrintDialogTest, HeightNamedWithItsUnitIsPrintedWithTheUnitOnce) {
    store("S2", QStringLiteral("1"));
    // Row 0 is named "20 mm" and row 1 is "20". Both must print as "20 mm", so the unit is added
    // only when the name lacks it.
    for (int row : {0, 1}) {
        priceAt(row);
        const QString shown = test::child<QLabel>(main, "lbltexthöhe")->text();
        frmPrint w(offerSourceOf(main));
        w.show();
        test::child<QPushButton>(&w, "cmdPrint")->click();
        const QString text = test::child<RichBox>(&w, "rtfPrint")->Text();
        EXPECT_TRUE(text.contains(QStringLiteral("Texthöhe in mm: \t\t\t20 mm\r\n")))
            << shown.toStdString() << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("mm mm")));
        EXPECT_FALSE(pdfText().contains(QStringLiteral("mm mm")));
    }
}

// The offer as the dialog built it when it read the main window's labels,
// piece count and editor itself.
QString offerAsTheMainWindowShows(const frmPrint &w, frmMain &m) {
    // Rebuilds the offer from the same inputs the dialog reads, so the printed text can be
    // compared with OfferPrintoutText.
    OfferInput in;
    in.withCompany = test::child<QCheckBox>(&w, "chkFPrint")->isChecked();
    in.companyAddress = m.settings().CompanyAddress;
    in.customer = test::child<QLineEdit>(&w, "txtKunde")->text();
    in.withRemark = test::child<QCheckBox>(&w, "chkKPrint")->isChecked();
    in.remark = test::child<QPlainTextEdit>(&w, "txtComment")->toPlainText();
    in.withDateTime = test::child<QCheckBox>(&w, "chkTD")->isChecked();
    in.date = currentDateText();
    in.time = currentTimeText();
    const bool onlySelection = test::child<QCheckBox>(&w, "chkMark")->isChecked() &&
                               test::child<RichBox>(m, "rtfText")->SelLength() > 0;
    // Only a checked chkMark together with a real selection quotes the selection. Otherwise the
    // whole editor text is quoted.
    in.quoted = onlySelection ? test::child<RichBox>(m, "rtfText")->SelText()
                              : test::child<RichBox>(m, "rtfText")->Text();
    in.withPrices = test::child<QCheckBox>(&w, "chkCalcPrint")->isChecked();
    OfferPriceLines &p = in.prices;
    p.fontName = test::child<RichBox>(m, "rtfText")->SelFontName();
    p.textLength = test::child<QLabel>(m, "lblTextlenBox")->text();
    p.heightUnit = m.settings().HeightUnit;
    p.height = test::child<QLabel>(m, "lbltexthöhe")->text();
    p.unitNet = test::child<QLabel>(m, "lblEinzelpreisZeichen")->text();
    p.unitGross = test::child<QLabel>(m, "lblEinzelBrutto")->text();
    p.pieces = test::child<NumberEdit>(m, "txtStück")->text();
    p.pieceNet = test::child<QLabel>(m, "lblStückp")->text();
    p.netAll = test::child<QLabel>(m, "lblPreisNetto")->text();
    p.adjustment = test::child<QLabel>(m, "lblAufpreisSolo")->text();
    p.netTotal = test::child<QLabel>(m, "lblPNettoAuf")->text();
    p.vatRate = test::child<QLabel>(m, "lblMwstSatz")->text();
    p.vatShare = test::child<QLabel>(m, "lblMwstAnteil")->text();
    p.grossTotal = test::child<QLabel>(m, "lblBruttoGesamt")->text();
    return OfferPrintoutText(in);
}

// The main window's last calculation is what its labels show, so the offer
// printed from it is the offer of the labels, for every kind of job.
TEST_F(PrintDialogTest, OfferIsWhatTheMainWindowShowsAfterARealCalculation) {
    // For each calculation label, its caption in lastCalc must match the label's text. That link
    // is what lets the printout, read from the labels, match the calculation.
    auto expectLabelsAreTheLastCalc = [](frmMain &m, const char *when) {
        for (int i = 0; i < CalcLabelCount; ++i) {
            const auto l = CalcLabel(i);
            const auto *label = m.findChild<QLabel *>(calcLabelName(l));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(m.lastCalc().label(l).caption, label->text())
                << when << " " << calcLabelName(l).toStdString();
        }
    };
    expectLabelsAreTheLastCalc(*main, "after the start");

    // A fixed clock gives the dialog and offerAsTheMainWindowShows the same date and time text.
    clock::setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 41, 7)));
    struct Job {
        const char *name;
        QString text;
        int row; // letter height; -1: none picked
        QString pieces;
        QString surchargeEuro;
        int selLength;
    };
    // "overflow" is row 3's huge price times 1000 pieces. "no height" prices with no row picked.
    // selLength 5 in the third job selects "Hallo".
    const Job jobs[] = {
        {"plain", QStringLiteral("ABC"), 0, QStringLiteral("1"), QString(), 0},
        {"pieces, surcharge, two lines", QStringLiteral("Schild A\r\nZeile 2"), 1,
         QStringLiteral("3"), QStringLiteral("2.50"), 0},
        {"selection, below one euro", QStringLiteral("Hallo Welt"), 2, QStringLiteral("2"),
         QString(), 5},
        {"overflow", QStringLiteral("ABC"), 3, QStringLiteral("1000"), QString(), 0},
        {"no height", QStringLiteral("ABC"), -1, QStringLiteral("1"), QString(), 0},
    };
    store("S2", QStringLiteral("1"));
    store("S5", QStringLiteral("1"));
    store("S6", QStringLiteral("1"));
    store("Kunde", QStringLiteral("Frau Muster"));
    for (const Job &job : jobs) {
        test::child<RichBox>(main, "rtfText")->setText(job.text);
        test::child<RichBox>(main, "rtfText")->setSelStart(0);
        test::child<RichBox>(main, "rtfText")->setSelLength(job.selLength);
        test::child<NumberEdit>(main, "txtStück")->setText(job.pieces);
        test::child<NumberEdit>(main, "txtProzentDM")->setText(job.surchargeEuro);
        if (job.row < 0) {
            test::child<LetterHeightList>(main, "cboBuchstabenhöhe")
                ->clearSelection(); // prices without a height
        } else {
            priceAt(job.row);
        }
        expectLabelsAreTheLastCalc(*main, job.name);
        // The boxes are cleared before each job, so one job's messages do not count against the
        // next.
        dlg::shownBoxes().clear();
        frmPrint w(offerSourceOf(main));
        w.cmdPrint_Click();
        EXPECT_FALSE(w.isLoaded()) << job.name;
        const QString printed = test::child<RichBox>(&w, "rtfPrint")->Text();
        EXPECT_TRUE(printed.contains(QStringLiteral("Bruttopreis Gesamt: "))) << job.name;
        // The dialog's text has CR LF breaks, so the rebuilt offer goes through withCrLf before
        // the comparison.
        EXPECT_EQ(printed, withCrLf(offerAsTheMainWindowShows(w, *main))) << job.name;
    }
    // The last job, with no height picked, leaves the gross total at zero.
    EXPECT_EQ(test::child<QLabel>(main, "lblBruttoGesamt")->text(), QStringLiteral("0,00 EUR"));
}

TEST_F(PrintDialogTest, FormattedTextPrintoutPrintsTheWholeEditor) {
    test::child<RichBox>(main, "rtfText")->setText(QStringLiteral("Erste Zeile\r\nZweite Zeile"));
    test::child<RichBox>(main, "rtfText")->setSelStart(0);
    // Five characters select "Erste". With chkMark checked, only that is quoted in the offer,
    // while chkOrig's 1:1 printout has the whole editor.
    test::child<RichBox>(main, "rtfText")->setSelLength(5);
    frmPrint w(offerSourceOf(main));
    test::child<QCheckBox>(&w, "chkMark")->setChecked(true);
    test::child<QCheckBox>(&w, "chkOrig")->setChecked(true);
    w.cmdPrint_Click();
    EXPECT_TRUE(test::child<RichBox>(&w, "rtfPrint")->Text().contains(QStringLiteral("\"Erste\"")));
    const QString out = pdfText();
    EXPECT_TRUE(out.contains(QStringLiteral("Originalausdruck - Schriftart:")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Zweite Zeile")));
    EXPECT_TRUE(out.contains(QStringLiteral("Brivex 1.4")))
        << "an unnamed document: the title alone";
    // The path and status panel were cleared in SetUp, so the footer has no "Datei:" part.
    EXPECT_FALSE(out.contains(QStringLiteral("Datei:")));
}

// Printing to PDF files (BRIVEX_PRINT_PDF), every printout of a run is kept:
// an offer with "Text zusätzlich formatiert drucken (1:1)" leaves the offer
// and the 1:1 printout, and a second print run adds its two.
TEST_F(PrintDialogTest, EveryPrintoutOfARunIsKeptInItsOwnFile) {
    const QString base = env.file(QStringLiteral("Angebot.pdf"));
    // Once the environment variable names the base file, each printout takes the next free name:
    // Angebot.pdf, Angebot-2.pdf and so on.
    qputenv("BRIVEX_PRINT_PDF", QFile::encodeName(base));
    // Drops the output file set in SetUp so that the environment variable decides the names.
    Printer::clearOutputPdf();
    test::child<RichBox>(main, "rtfText")->setText(QStringLiteral("Erste Zeile\r\nZweite Zeile"));
    w->show();
    const QStringList customers = {QStringLiteral("Frau Erste"), QStringLiteral("Herr Zweiter")};
    for (const QString &customer : customers) {
        // Ctrl+D must reach the editor of the active main window, so the window is activated and
        // its editor focused before each run.
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        test::child<RichBox>(main, "rtfText")->setFocus();
        test::RealModals modals;
        modals.then([&](QWidget *m) {
            auto *d = qobject_cast<frmPrint *>(m);
            ASSERT_NE(d, nullptr) << m->metaObject()->className();
            test::child<QLineEdit>(d, "txtKunde")->setText(customer);
            // The click lands on the indicator, 4 pixels in. It is made only when the box is
            // unchecked, so a checked box is not turned off.
            if (!test::child<QCheckBox>(d, "chkOrig")->isChecked())
                QTest::mouseClick(test::child<QCheckBox>(d, "chkOrig"), Qt::LeftButton, {},
                                  QPoint(4, test::child<QCheckBox>(d, "chkOrig")->height() / 2));
            ASSERT_TRUE(test::child<QCheckBox>(d, "chkOrig")->isChecked());
            QTest::mouseClick(test::child<QPushButton>(d, "cmdPrint"), Qt::LeftButton);
        });
        // Ctrl+D opens the print dialog, and RealModals answers it with the code above.
        QTest::keyClick(test::child<RichBox>(main, "rtfText"), Qt::Key_D, Qt::ControlModifier);
        modals.settle();
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(",").toStdString();
    }
    EXPECT_TRUE(dlg::shownBoxes().empty());
    const QString files[] = {base, env.file(QStringLiteral("Angebot-2.pdf")),
                             env.file(QStringLiteral("Angebot-3.pdf")),
                             env.file(QStringLiteral("Angebot-4.pdf"))};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const QString out = test::pdfPages(files[i]).join(QLatin1Char('\f'));
        // Runs alternate: the even files are the offers, with that run's customer, and the odd
        // files are the 1:1 printouts.
        if (i % 2 == 0) {
            EXPECT_TRUE(out.contains(QStringLiteral("Angebot:"))) << out.toStdString();
            EXPECT_TRUE(out.contains(customers[i / 2])) << out.toStdString();
            EXPECT_FALSE(out.contains(QStringLiteral("Originalausdruck")));
        } else {
            EXPECT_TRUE(out.contains(QStringLiteral("Originalausdruck - Schriftart:")))
                << out.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("Zweite Zeile")));
        }
    }
    EXPECT_EQ(Printer::lastPdf(), files[3]);
    // Two runs with two printouts each make four files and no fifth.
    EXPECT_FALSE(QFile::exists(env.file(QStringLiteral("Angebot-5.pdf"))));
}

TEST_F(PrintDialogTest, CancelCloseAndEscape) {
    frmPrint w(offerSourceOf(main));
    w.show();
    test::child<QLineEdit>(&w, "txtKunde")->setText(QStringLiteral("nicht speichern"));
    // Esc leaves the dialog open and so takes nothing from what was typed.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "Esc does nothing";
    test::child<QCheckBox>(&w, "chkTD")->setFocus();
    // Return on a check box triggers the cancel button. The dialog unloads without storing the
    // customer or printing.
    QTest::keyClick(test::child<QCheckBox>(&w, "chkTD"), Qt::Key_Return);
    EXPECT_FALSE(w.isVisible()) << "Enter on a check box presses Abbrechen";
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(stored("Kunde"), QString());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintDialogTest, EnterInTheCustomerBoxDoesNotClose) {
    frmPrint w(offerSourceOf(main));
    w.show();
    w.activateWindow();
    test::child<QLineEdit>(&w, "txtKunde")->setFocus();
    QApplication::processEvents();
    // While the customer box has focus, Cancel is not the default button, so Return there does not
    // close the dialog.
    EXPECT_FALSE(test::child<QPushButton>(&w, "cmdCancel")->isDefault());
    QTest::keyClick(test::child<QLineEdit>(&w, "txtKunde"), Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    test::child<QCheckBox>(&w, "chkTD")->setFocus();
    QApplication::processEvents();
    // processEvents lets the focus change take effect. After it, Cancel is the default again.
    EXPECT_TRUE(test::child<QPushButton>(&w, "cmdCancel")->isDefault());
}

TEST_F(PrintDialogTest, CopiesBoxTakesOnlyDigits) {
    frmPrint w(offerSourceOf(main));
    w.show();
    test::child<QLineEdit>(&w, "txtCopies")->setFocus();
    test::child<QLineEdit>(&w, "txtCopies")->clear();
    // Only the digits of "1a2-b3," are taken, giving "123".
    QTest::keyClicks(test::child<QLineEdit>(&w, "txtCopies"), QStringLiteral("1a2-b3,"));
    EXPECT_EQ(test::child<QLineEdit>(&w, "txtCopies")->text(), QStringLiteral("123"));
    QTest::keyClick(test::child<QLineEdit>(&w, "txtCopies"), Qt::Key_Backspace);
    EXPECT_EQ(test::child<QLineEdit>(&w, "txtCopies")->text(), QStringLiteral("12"));
    // Five characters at most: the last two of "34567" are dropped.
    QTest::keyClicks(test::child<QLineEdit>(&w, "txtCopies"), QStringLiteral("34567"));
    EXPECT_EQ(test::child<QLineEdit>(&w, "txtCopies")->text(), QStringLiteral("12345"))
        << "five characters at most";
    // A mouse move over the box makes it read-only. The next key, Backspace here, makes it
    // writable again.
    QTest::mouseMove(test::child<QLineEdit>(&w, "txtCopies"));
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(test::child<QLineEdit>(&w, "txtCopies"), &move);
    EXPECT_TRUE(test::child<QLineEdit>(&w, "txtCopies")->isReadOnly());
    QTest::keyClick(test::child<QLineEdit>(&w, "txtCopies"), Qt::Key_Backspace);
    EXPECT_FALSE(test::child<QLineEdit>(&w, "txtCopies")->isReadOnly());
}

TEST_F(PrintDialogTest, ErrorRunsLeaveTheDialogLoadedAndStoreNothing) {
    struct Case {
        const char *name;
        QString copies;
        bool noPrinter;
        QString title;
    };
    // 40000 is beyond the 16-bit range of the copy count, so it fails with a "Fehler" box rather
    // than the printer message.
    const Case cases[] = {
        {"no printer", QStringLiteral("1"), true, QStringLiteral("Brivex Print Control")},
        {"count above 16 bits", QStringLiteral("40000"), false, QStringLiteral("Fehler")},
    };
    for (const Case &c : cases) {
        dlg::shownBoxes().clear();
        // With no printer pretended, the run fails before anything is printed.
        Printer::setPretendNoPrinter(c.noPrinter);
        frmPrint w(offerSourceOf(main));
        w.show();
        test::child<QLineEdit>(&w, "txtKunde")->setText(QStringLiteral("Kunde X"));
        test::child<QLineEdit>(&w, "txtCopies")->setText(c.copies);
        w.cmdPrint_Click();
        ASSERT_EQ(dlg::shownBoxes().size(), 1u) << c.name;
        EXPECT_EQ(dlg::shownBoxes()[0].title, c.title) << c.name;
        if (c.noPrinter) {
            EXPECT_EQ(dlg::shownBoxes()[0].prompt,
                      QStringLiteral("Fehler: Kein Drucker installiert!"));
            EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::OkOnly);
        }
        // A failed run hides the dialog but keeps it loaded, stores nothing and writes no PDF.
        EXPECT_FALSE(w.isVisible()) << c.name;
        EXPECT_TRUE(w.isLoaded()) << c.name;
        EXPECT_FALSE(QFile::exists(pdf)) << c.name;
        EXPECT_EQ(stored("Kunde"), QString()) << c.name;
        // Resets the no-printer pretence so that the next case and later tests have a printer.
        Printer::setPretendNoPrinter(false);
    }
}

TEST_F(PrintDialogTest, ButtonAndMenuOpenTheDialogModally) {
    int opened = 0;
    // The hook receives each dialog as it opens modally: the first one, from the button, is
    // cancelled; the second, from the menu, prints.
    modal::hook() = [&](QWidget *w) {
        auto *d = qobject_cast<frmPrint *>(w);
        ASSERT_NE(d, nullptr);
        ++opened;
        if (opened == 1)
            test::child<QPushButton>(d, "cmdCancel")->click();
        else
            test::child<QPushButton>(d, "cmdPrint")->click();
    };
    test::child<QPushButton>(main, "cmdPrint")->setEnabled(true);
    test::child<QPushButton>(main, "cmdPrint")->click();
    test::child<QAction>(main, "mnuPrint")->setEnabled(true);
    test::child<QAction>(main, "mnuPrint")->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(modal::shownWindows(),
              QStringList({QStringLiteral("frmPrint"), QStringLiteral("frmPrint")}));
    EXPECT_TRUE(QFile::exists(pdf));
    // chkTD starts checked from the defaults, and the printing run stores it as "1".
    EXPECT_EQ(stored("S4"), QStringLiteral("1"));
}

TEST_F(PrintDialogTest, AfterAFailedRunTheNextOpeningShowsTheSameDialog) {
    // The printer is missing for the whole test, so the first run fails and leaves its dialog
    // loaded.
    Printer::setPretendNoPrinter(true);
    QPointer<frmPrint> first;
    modal::hook() = [&](QWidget *w) {
        auto *d = qobject_cast<frmPrint *>(w);
        // first is a QPointer, so it is empty on the first opening. The second opening must show
        // that same object, with its typed text and no new load step.
        if (!first) {
            first = d;
            test::child<QLineEdit>(d, "txtKunde")->setText(QStringLiteral("getippt"));
            d->cmdPrint_Click();
        } else {
            EXPECT_EQ(d, first.data());
            EXPECT_EQ(test::child<QLineEdit>(d, "txtKunde")->text(), QStringLiteral("getippt"))
                << "no new load step";
            d->cmdCancel_Click();
        }
    };
    test::child<QPushButton>(main, "cmdPrint")->setEnabled(true);
    test::child<QPushButton>(main, "cmdPrint")->click();
    test::child<QPushButton>(main, "cmdPrint")->click();
    // Cancelling the reused dialog unloads it, so no dialog is left loaded to hand over.
    EXPECT_EQ(frmPrint::takeLeftLoaded(), nullptr);
}

} // namespace
