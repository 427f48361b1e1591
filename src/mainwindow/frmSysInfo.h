#pragma once
// The system-information window of the help menu: what the program knows
// about this computer (system, processor, memory, screen, fonts, printer,
// sound, folders), with a button that copies it to the clipboard.
#include <QDialog>
#include <QPair>
#include <QString>
#include <QVector>

class QPushButton;
class QTreeWidget;

namespace brivex {

class frmSysInfo : public QDialog {
    Q_OBJECT
  public:
    explicit frmSysInfo(QWidget *parent = nullptr);

    // Rows of (label, value), in display order. A query that fails gives an
    // empty value; nothing here throws.
    static QVector<QPair<QString, QString>> collect();
    // The rows as text, one "label: value" line each, CR LF separated.
    QString reportText() const;

  private:
    // Controls, each with its objectName.
    QTreeWidget *lstInfo = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdOK = nullptr;
};

} // namespace brivex
