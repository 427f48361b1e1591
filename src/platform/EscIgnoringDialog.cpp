/*
 * Swallows Esc so the dialog stays open, and passes every other key on to QDialog.
 */
#include "platform/EscIgnoringDialog.h"

#include <QKeyEvent>

namespace brivex {

void EscIgnoringDialog::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace brivex
