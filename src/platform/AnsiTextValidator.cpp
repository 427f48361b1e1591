/*
 * Refuses any line-edit text holding characters Windows-1252 cannot store, and tells the user once
 * per input event. validate collects the refused characters into m_refused and schedules tell
 * through a zero-delay timer; tell closes an earlier notice for the same field, merges its
 * characters and shows a new one whose text comes from message.
 */
#include "platform/AnsiTextValidator.h"

#include "core/platform/Cp1252.h"
#include "core/platform/Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace brivex {

AnsiTextValidator::AnsiTextValidator(const QString &field, const QString &file, QObject *parent)
    : QValidator(parent), m_field(field), m_file(file) {}

QValidator::State AnsiTextValidator::validate(QString &input, int &) const {
    const QString refused = cp1252::missing(input);
    if (refused.isEmpty())
        return Acceptable;
    // Told once the input event is over (one edit may be validated more than once).
    const bool first = m_refused.isEmpty();
    // m_refused is mutable because validate is const; the merged string goes through
    // cp1252::missing again, the form message takes.
    m_refused = cp1252::missing(m_refused + refused);
    // Only the first refusal since the last tell schedules it, so repeated validation of one edit
    // gives one notice; the const_cast is needed because the timer calls a non-const member.
    if (first)
        QTimer::singleShot(0, const_cast<AnsiTextValidator *>(this), &AnsiTextValidator::tell);
    // Invalid makes the line edit drop the whole edit, not just the refused characters.
    return Invalid;
}

namespace {
const QString kTitle = QStringLiteral("Zeichen nicht speicherbar");
} // namespace

void AnsiTextValidator::tell() {
    QString refused = m_refused;
    m_refused.clear();
    if (refused.isEmpty())
        return;
    // One notice per field: one still open gives way to the next, which
    // names what both refused.
    const QString named = QStringLiteral("\u201E") + m_field + QStringLiteral("\u201C");
    bool open = false;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // A notice counts as this field's when it is visible, non-modal, carries kTitle and quotes
        // this field's name.
        if (box && box->isVisible() && box->windowModality() == Qt::NonModal &&
            box->windowTitle() == kTitle && box->text().contains(named)) {
            open = true;
            box->close();
        }
    }
    // When such a notice was closed, its characters join the new ones, so nothing already told
    // drops out of the notice.
    if (open)
        refused = cp1252::missing(m_told + refused);
    m_told = refused;
    dlg::Beep();
    dlg::Notice(message(m_field, m_file, refused), int(dlg::OkOnly) + dlg::Exclamation, kTitle);
}

QString AnsiTextValidator::message(const QString &field, const QString &file,
                                   const QString &characters) {
    QStringList shown;
    for (const QString &c : cp1252::characters(characters)) {
        const char32_t cp = c.toUcs4().value(0);
        const bool visible = QChar::isPrint(cp) && !QChar::isSpace(cp) &&
                             QChar::category(cp) != QChar::Mark_NonSpacing &&
                             QChar::category(cp) != QChar::Mark_Enclosing;
        // Characters that would not show, such as a space or a combining mark, are given by code
        // point with at least four upper-case hex digits: U+0301 gives "U+0301".
        const QString code =
            QStringLiteral("U+%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper();
        shown << (visible ? QStringLiteral("\u201E") + c + QStringLiteral("\u201C") : code);
    }
    return QStringLiteral("Das Feld \u201E%1\u201C kann diese Zeichen nicht aufnehmen: %2\r\r"
                          "Die Datei %3 speichert nur Zeichen des Windows-Zeichensatzes "
                          "(Windows-1252). Die Eingabe wurde nicht \u00FCbernommen.")
        .arg(field, shown.join(QStringLiteral(", ")), file);
}

void keepToWindows1252(QLineEdit *edit, const QString &field, const QString &file) {
    // The validator is parented to the edit, so it is deleted with it.
    edit->setValidator(new AnsiTextValidator(field, file, edit));
}

} // namespace brivex
