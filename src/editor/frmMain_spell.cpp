// The main window's spell check (cmdSpellcheck, mnuSpelling Ctrl+P): the
// editor's plain text goes through frmSpell; when the user changed words and
// did not cancel, the corrected text replaces the document as plain text.
#include "editor/SpellSession.h"
#include "editor/frmSpell.h"
#include "foundation/ErrorHandling.h"
#include "foundation/Helpers.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/SpellEngine.h"

#include <QAction>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>

namespace brivex {

namespace {
QString warningText() {
    return QStringLiteral(
        "ACHTUNG: Die Rechtschreibprüfung entfernt alle Formatierung aus Ihren Texten. "
        "Wollen Sie fortfahren?\r\r"
        "HINWEIS: Das Problem liegt leider an der Schnittstelle zu Hunspell mit dem "
        "deutschen Wörterbuch (hunspell-de-de), auf die wir Programmtechnisch keinen "
        "Einfluss haben. Wir versuchen jedoch mit den Entwicklern von Hunspell den "
        "Fehler für das nächste Update zu beheben!");
}

QString missingText() {
    return QStringLiteral(
        "Um die Rechtschreibprüfung nutzen zu können müssen Sie\r"
        "das deutsche Wörterbuch für Hunspell (Paket hunspell-de-de) auf Ihrem System "
        "installiert haben!");
}
} // namespace

void frmMain::SpellCheckCommand() {
    if (dlg::MsgBox(warningText(), int(dlg::YesNo) + dlg::Exclamation,
                    QStringLiteral("Rechtschreibprüfung")) != dlg::Yes)
        return;
    SpellCheck();
    tryStep([this] { Calc(); });
    tryStep([this] { rtfText->setFocus(); });
}

void frmMain::SpellCheck() {
    // Every step goes on after a failing one; nothing reaches the command.
    bool ready = false;
    tryStep([&] { ready = spell::engine().available(); });
    if (!ready) {
        dlg::MsgBox(missingText(), int(dlg::OkOnly) + dlg::Critical, QStringLiteral("Fehler"));
        return;
    }
    QString text;
    tryStep([&] { text = rtfText->Text(); });
    spell::Session session(text, spell::engine());
    bool accepted = false;
    tryStep([&] {
        frmSpell dialog(session, this);
        dialog.start();
        if (!dialog.finished() && !dialog.cancelled())
            showModal(&dialog);
        accepted = dialog.finished() && !dialog.cancelled();
    });
    // Cancelled, or nothing changed: the document stays as it was, formatting
    // and saved state included.
    if (accepted && session.changed()) {
        const QString returned = InsertNewLineChars(session.returnedText());
        tryStep([this] { Backup(); });
        // Plain text in the box's own face, whatever the caret stood on.
        tryStep([&] {
            QTextCursor c = rtfText->textCursor();
            c.clearSelection();
            rtfText->setTextCursor(c);
            rtfText->setCurrentCharFormat(QTextCharFormat());
            rtfText->setText(returned);
        });
    }
    tryStep([this] { Calc(); });
}

void frmMain::wireSpell() {
    if (cmdSpellcheck)
        connect(cmdSpellcheck, &QPushButton::clicked, this, [this] { SpellCheckCommand(); });
    if (mnuSpelling)
        connect(mnuSpelling, &QAction::triggered, this, [this] { SpellCheckCommand(); });
}

} // namespace brivex
