#pragma once
// The reminder box: "Erinnerung am <date> um <time>", the appointment's date
// and time on its frame, the description in a bordered label, OK. Loaded
// fresh for each reminder; OK and the close box both close it.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace brivex {

class frmMsgBox : public QDialog {
    Q_OBJECT
  public:
    explicit frmMsgBox(QWidget *parent = nullptr);

    // Frame caption "Termin am <date> um <time> Uhr" and the description,
    // both from an appointment entry.
    void showEntry(const QString &entry);

  private:
    // Controls, each with its objectName.
    QGroupBox *Frame1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *command1 = nullptr;
};

} // namespace brivex
