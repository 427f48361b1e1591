#pragma once
// The offer print dialog: prints the job priced in the main window as an
// offer and, on request, the text container and the formatted document.
// Customer, remark and the option boxes are kept in the per-user store.
#include "editor/OfferSource.h"
#include "platform/EscIgnoringDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brivex {

class RichBox;

class frmPrint : public EscIgnoringDialog {
    Q_OBJECT
  public:
    // source: the document and last calculation that are printed.
    explicit frmPrint(OfferSource source, QWidget *parent = nullptr);

    // A dialog whose print run ended by an error stays loaded (hidden): the
    // next opening shows it as it was, without a new load step. Returns it
    // (the caller takes ownership) or nullptr.
    static frmPrint *takeLeftLoaded();
    static void leaveLoaded(frmPrint *w);
    // False once the dialog was unloaded (cancel, close box, print run done).
    bool isLoaded() const { return m_loaded; }

  private:
    // Controls, each with its objectName.
    QGroupBox *fraPrint = nullptr;
    QCheckBox *chkCPrint = nullptr;
    QCheckBox *chkFPrint = nullptr;
    QCheckBox *chkKPrint = nullptr;
    QCheckBox *chkTD = nullptr;
    QCheckBox *chkCalcPrint = nullptr;
    QGroupBox *fraZusatz = nullptr;
    QCheckBox *chkMark = nullptr;
    QCheckBox *chkOrig = nullptr;
    QPushButton *cmdPrinterSetup = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtCopies = nullptr;
    QLabel *lblKunde = nullptr;
    QLineEdit *txtKunde = nullptr;
    QLabel *lblComment = nullptr;
    QPlainTextEdit *txtComment = nullptr;
    QLabel *lblStdPrinter = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdPrint = nullptr;
    RichBox *rtfPrint = nullptr;

  public:
    // The handlers (also reached through the buttons).
    void cmdPrint_Click();
    void cmdPrinterSetup_Click();
    void cmdCancel_Click();

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

  private:
    void buildLayout();
    void loadStep();
    void chkKPrint_Click();
    void showDefaultPrinter();
    void unloadDialog();

    OfferSource m_main;
    bool m_loaded = true;
};

} // namespace brivex
