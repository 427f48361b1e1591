#pragma once
// "Einstellungen": VAT, unit of the letter heights, the calculator's place,
// blank counting, the reminder sound, the company address and the two fixed
// adjustment tables. Edits the settings object it is given, nothing else:
// its caller saves them.
#include "platform/EscIgnoringDialog.h"

class QKeyEvent;

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace brivex {

class AdjustmentTableEditor;
struct ProgramSettings;

class frmOptions : public EscIgnoringDialog {
    Q_OBJECT
  public:
    explicit frmOptions(ProgramSettings &settings, QWidget *parent = nullptr);
    ~frmOptions() override;

    AdjustmentTableEditor *surcharges() const { return m_surcharges; }
    AdjustmentTableEditor *discounts() const { return m_discounts; }

    void cmdOK_Click();
    void cmdAbbrechen_Click(); // reset
    void Command1_Click();     // choose the reminder sound
    // Leaving the VAT field: takes 1..99, refuses anything else with a beep.
    void txtMwst_LostFocus();

  public slots:
    void done(int r) override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // Controls, each with its objectName.
    QGroupBox *fraTables = nullptr;
    QComboBox *cboMaßeinheit = nullptr;
    QLineEdit *txtMwst = nullptr;
    QRadioButton *optYES = nullptr;
    QRadioButton *optNo = nullptr;
    QRadioButton *optYes2 = nullptr;
    QRadioButton *optNo2 = nullptr;
    QLabel *lblSound = nullptr;
    QPushButton *Command1 = nullptr;
    QPlainTextEdit *txtFirmaAnschrift = nullptr;
    QPushButton *cmdAbbrechen = nullptr;
    QPushButton *cmdOK = nullptr;

    void takeValidUnit();
    void build();
    void Form_Load();
    bool takeVat(bool beepIfBad);

    ProgramSettings &m_settings;
    AdjustmentTableEditor *m_surcharges = nullptr;
    AdjustmentTableEditor *m_discounts = nullptr;
    bool m_closed = false;
};

} // namespace brivex
