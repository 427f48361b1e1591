#include "mainwindow/NumberEdit.h"

#include "mainwindow/NumberFieldValidator.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace brivex {

namespace {

// Window switches and pop-up menus are no focus change of the window.
bool realFocus(const QFocusEvent *e) {
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

} // namespace

NumberEdit::NumberEdit(NumberField kind, const QString &text, QWidget *parent)
    : QLineEdit(text, parent), m_kind(kind) {
    installNumberFilter(this, kind);
}

void NumberEdit::focusInEvent(QFocusEvent *e) {
    if (realFocus(e)) {
        selectAll();
        setReadOnly(false);
        m_textAtFocus = text();
    }
    QLineEdit::focusInEvent(e);
}

void NumberEdit::focusOutEvent(QFocusEvent *e) {
    if (realFocus(e)) {
        const bool edited = !m_textAtFocus || *m_textAtFocus != text();
        m_textAtFocus.reset();
        emit focusLeft(edited);
    }
    QLineEdit::focusOutEvent(e);
}

void NumberEdit::mousePressEvent(QMouseEvent *e) {
    setReadOnly(true);
    QLineEdit::mousePressEvent(e);
}

void NumberEdit::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    if (keyPasses(e))
        QLineEdit::keyPressEvent(e);
}

bool NumberEdit::keyPasses(const QKeyEvent *e) {
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return true; // focus moves on
    const QString typed = e->text();
    const bool ctrlClip = (e->modifiers() & Qt::ControlModifier) &&
                          (e->key() == Qt::Key_C || e->key() == Qt::Key_V || e->key() == Qt::Key_X);
    if (typed.isEmpty() && !ctrlClip)
        return true; // no character: cursor keys etc.
    setReadOnly(false);
    if (ctrlClip || typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    if (c.unicode() == 8)
        return true; // Backspace
    if (c.isDigit() && c.unicode() < 128)
        return true;
    // A comma passes to the number filter, which reads it as the point (or,
    // after German grouping, as the decimal comma); the hand amount's point
    // becomes its comma the same way.
    return m_kind != NumberField::Whole && (c == QLatin1Char('.') || c == QLatin1Char(','));
}

} // namespace brivex
