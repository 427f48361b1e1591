// The main window's spell check (cmdSpellcheck, mnuSpelling Ctrl+P): the
// editor's plain text goes through frmSpell; each correction the user made,
// also when the check was left early with "Abbrechen", replaces its word in
// the document, in that word's format, so the rest of the document stays as
// it was. One snapshot is taken before, so one undo takes back the whole check.
#include "core/editor/SpellSession.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "core/platform/SpellEngine.h"
#include "editor/EditorSide.h"
#include "editor/frmSpell.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
#include "platform/RichBox.h"

#include <QAction>
#include <QPushButton>

#include <algorithm>

namespace brivex {

namespace {
QString missingText() {
    return QStringLiteral(
        "Um die Rechtschreibprüfung nutzen zu können müssen Sie\r"
        "das deutsche Wörterbuch für Hunspell (Paket hunspell-de-de) auf Ihrem System "
        "installiert haben!");
}
// Where a position of the text lands after text [start, start + length)
// became replacement characters long.
int shifted(int pos, const spell::Edit &e, int replacement) {
    const int start = int(e.start), end = int(e.start + e.length);
    if (pos >= end)
        return pos + replacement - int(e.length);
    if (pos > start)
        return start + std::min(pos - start, replacement);
    return pos;
}

// Each correction replaces its word in place; the selection follows.
void applyCorrections(RichBox *box, const std::vector<spell::Edit> &edits, EditorState &state) {
    int start = box->SelStart();
    int end = start + box->SelLength();
    for (const spell::Edit &e : edits) {
        // In the word's own format: setSelText takes that of its first character.
        box->select(int(e.start), int(e.length));
        box->setSelText(e.text);
        start = shifted(start, e, int(e.text.size()));
        end = shifted(end, e, int(e.text.size()));
    }
    box->select(start, end - start);
    // The selection the editor puts back when it gets the focus again.
    state.EditorSelStart = start;
    state.EditorSelLength = end - start;
}
} // namespace

void frmMain::SpellCheckCommand() {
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
    tryStep([&] {
        frmSpell dialog(session, this);
        dialog.start();
        if (!dialog.finished() && !dialog.cancelled())
            modal::show(&dialog);
    });
    // The corrections made so far stay, also when the check was cancelled;
    // with none, the document stays as it was, formatting and saved state
    // included.
    if (session.changed()) {
        tryStep([this] { m_editorSide->backup(); });
        tryStep([&] { applyCorrections(rtfText, session.edits(), m_editorState); });
    }
    tryStep([this] { Calc(); });
}

void frmMain::wireSpell() {
    connect(cmdSpellcheck, &QPushButton::clicked, this, [this] { SpellCheckCommand(); });
    connect(mnuSpelling, &QAction::triggered, this, [this] { SpellCheckCommand(); });
}

} // namespace brivex
