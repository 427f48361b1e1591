#pragma once
// The agreement viewer: shows the end-user agreement that comes with the
// program, read-only, and prints it. Modal:  frmLizenz f(parent); f.exec();
#include <QDialog>

class QPushButton;

namespace brivex {

class RichBox;

class frmLizenz : public QDialog {
    Q_OBJECT
  public:
    explicit frmLizenz(QWidget *parent = nullptr);

    // The agreement as stored with the program (RTF).
    static QByteArray agreementRtf();
    // Header of the printout: "Brivex " + VersionText + " Lizenzvertrag / Endbenutzerlizenz".
    static QString printHeader();

    void cmdPrint_Click();

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    // Controls, each with its objectName.
    RichBox *rtfLizenz = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdOK = nullptr;

    void showAgreement();
    void showAgreementIfChanged();
    quint64 m_shownRevision = 0;
};

} // namespace brivex
