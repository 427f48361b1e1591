#pragma once
// A dialog without a cancel button: Esc leaves it open (a plain QDialog
// would close it). Every other key is the dialog's as usual.
#include <QDialog>

namespace brivex {

class EscIgnoringDialog : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;

  protected:
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace brivex
