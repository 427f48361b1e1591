#pragma once
// The about box: program version and build, the maker's contact lines and
// two web pages. Borderless, white, modal; opened by the main window and the
// text container:  frmAbout box(parent); box.exec();
#include <QDialog>
#include <QPixmap>
#include <QStringList>

class QLabel;
class QPushButton;

namespace brivex {

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(QWidget *parent = nullptr);

    // The maker's contact texts.
    static QString makerStreet();
    static QString makerTown();
    static QString makerPhone();
    // Opened by a click on Label9 (the maker's web page) and on Label1 (the way there).
    static QString makerWebAddress();
    static QString directionsAddress();

    // The program's picture (sign board with "Brivex") and the maker's logo, drawn here.
    static QPixmap programPicture(QSize size);
    static QPixmap makerPicture(QSize size);

    // The two labels open their addresses through desktop::open (its log
    // records them).

  protected:
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

  private:
    // Controls, each with its objectName.
    QLabel *Image2 = nullptr, *Image3 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr, *Label9 = nullptr;
    QLabel *lblVersion = nullptr, *lblBuild = nullptr;
    QPushButton *cmdOK = nullptr;

    void Form_Load();
    void openAddress(const QString &address);
};

} // namespace brivex
