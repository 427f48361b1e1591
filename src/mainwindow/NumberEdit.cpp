#include "mainwindow/NumberEdit.h"

#include "mainwindow/NumberFieldValidator.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace brivex {

namespace {

// Window switches and pop-up menus are no focus change of the window.
bool realFocus(const QFocusEvent *e) {
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

} // namespace

NumberEdit::NumberEdit(NumberField kind, const QString &text, QWidget *parent)
    : QLineEdit(text, parent), m_kind(kind) {
    installNumberFilter(this, kind, [this] { return m_longest; });
    connect(this, &QLineEdit::textChanged, this, [this] { fitLimitToText(); });
}

void NumberEdit::setTypedLimit(int characters) {
    m_typedLimit = std::max(0, characters);
    fitLimitToText();
}

void NumberEdit::setProgramText(const QString &text) {
    if (m_typedLimit > 0 && text.size() > maxLength())
        setMaxLength(int(text.size()));
    setText(text);
}

void NumberEdit::fitLimitToText() {
    // The line edit cuts every text to its own limit, the program's too: a
    // longer text the program wrote keeps the limit at its length until the
    // user has shortened it.
    const int limit =
        m_typedLimit > 0 ? std::max(m_typedLimit, int(text().size())) : 32767; // Qt's default
    m_longest = limit;
    if (limit == maxLength())
        return;
    // Setting the line edit's limit sets the text again, which empties the
    // field's undo history: it is lowered only where there is nothing to
    // undo (after a text the program wrote). Until then the number filter
    // keeps what the user types to the limit.
    if (limit < maxLength() && (isReadOnly() || isUndoAvailable() || isRedoAvailable()))
        return;
    const int caret = cursorPosition();
    setMaxLength(limit);
    setCursorPosition(caret);
}

void NumberEdit::focusInEvent(QFocusEvent *e) {
    if (realFocus(e)) {
        selectAll();
        setReadOnly(false);
    }
    QLineEdit::focusInEvent(e);
}

void NumberEdit::focusOutEvent(QFocusEvent *e) {
    if (realFocus(e))
        emit focusLeft();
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
    // Undo and redo of the field's own edits (their keys carry a control
    // character as their text).
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return true;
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
