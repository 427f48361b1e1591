#pragma once
// The appointment print dialog "Termine drucken": all current appointments,
// today's (chosen at start), those of a period (both end days left out), or
// the old ones; a copy count; printed through PrintRichText.
#include "core/extras/Appointments.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace brivex {

class XP_ProgressBar;

class frmPrintTermine : public QDialog {
    Q_OBJECT
  public:
    // rows: the planner's two lists at the time the dialog opens.
    explicit frmPrintTermine(const appointments::Lists &rows, QWidget *parent = nullptr);

    void cmdPrint_Click();
    void cmdPrinterConfig_Click();
    // The choice of the option buttons.
    appointments::PrintChoice choice() const;

  private:
    // Controls, each with its objectName.
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr;
    QPushButton *cmdPrinterConfig = nullptr, *Command1 = nullptr, *cmdPrint = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QLineEdit *txtvon = nullptr, *txtbis = nullptr, *txtCopies = nullptr;
    XP_ProgressBar *VBUProgress1 = nullptr;
    QTextEdit *rtfTextP = nullptr;

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

  private:
    void optionClick();
    void showPrinterCaption();

    appointments::Lists m_rows;
};

} // namespace brivex
