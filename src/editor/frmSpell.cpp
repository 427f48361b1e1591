/*
 * Walks a spell::Session one unknown word at a time. start and every action button call advance,
 * which asks the session for the next word and either shows it or closes the dialog as accepted.
 * showCurrent rebuilds the sentence with the word marked and refills the suggestion list and the
 * replacement field. The session, held by reference, does the changing, ignoring and dictionary
 * work, while the dialog keeps m_finished and m_cancelled.
 */
#include "editor/frmSpell.h"

#include "core/editor/SpellSession.h"
#include "core/platform/Dialogs.h"
#include "platform/ClassicFont.h"
#include "platform/Units.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace brivex {

namespace {
using placement::place;
using placement::px;
} // namespace

frmSpell::frmSpell(spell::Session &session, QWidget *owner) : QDialog(owner), m_session(session) {
    setObjectName(QStringLiteral("frmSpell"));
    setWindowTitle(QStringLiteral("Rechtschreibprüfung"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(px(7200), px(4200));
    setFont(classicSansFont());

    // Every label is one row high at the given left, top and width.
    auto label = [this](const char *name, const char *text, int left, int top, int width) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        place(l, left, top, width, 255);
        return l;
    };
    lblNotFound = label("lblNotFound", "Nicht im Wörterbuch:", 120, 120, 4800);
    txtSentence = new QTextEdit(this);
    txtSentence->setObjectName(QStringLiteral("txtSentence"));
    txtSentence->setReadOnly(true);
    txtSentence->setAcceptRichText(false);
    // Read by Tab (a screen reader reads the sentence there); never typed into.
    txtSentence->setFocusPolicy(Qt::TabFocus);
    place(txtSentence, 120, 390, 4800, 1095);

    lblChangeTo = label("lblChangeTo", "Än&dern in:", 120, 1590, 4800);
    txtChangeTo = new QLineEdit(this);
    // The buddy lets the label's mnemonic move focus to the replacement field.
    lblChangeTo->setBuddy(txtChangeTo);
    txtChangeTo->setObjectName(QStringLiteral("txtChangeTo"));
    place(txtChangeTo, 120, 1860, 4800, 315);

    lblSuggestions = label("lblSuggestions", "&Vorschläge:", 120, 2280, 4800);
    lstSuggestions = new QListWidget(this);
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    place(lstSuggestions, 120, 2550, 4800, 1530);
    lblSuggestions->setBuddy(lstSuggestions);

    auto button = [this](const char *name, const char *text, int top) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // No button takes the default role on focus, so Enter in the field always means the
        // default button set next.
        b->setAutoDefault(false);
        place(b, 5040, top, 2040, 375);
        return b;
    };
    cmdChange = button("cmdChange", "Ä&ndern", 390);
    // As the default button, Change also receives Enter pressed in txtChangeTo.
    cmdChange->setDefault(true);
    cmdChangeAll = button("cmdChangeAll", "I&mmer ändern", 855);
    cmdIgnore = button("cmdIgnore", "&Ignorieren", 1320);
    cmdIgnoreAll = button("cmdIgnoreAll", "A&lle ignorieren", 1785);
    cmdAdd = button("cmdAdd", "Zum &Wörterbuch hinzufügen", 2250);
    cmdCancel = button("cmdCancel", "&Abbrechen", 3705);
    // The button column is as wide as its widest caption needs ("Zum
    // Wörterbuch hinzufügen" in the fonts found here); the window grows by
    // what it adds.
    int column = px(2040);
    for (QPushButton *b : {cmdChange, cmdChangeAll, cmdIgnore, cmdIgnoreAll, cmdAdd, cmdCancel})
        column = std::max(column, b->sizeHint().width());
    for (QPushButton *b : {cmdChange, cmdChangeAll, cmdIgnore, cmdIgnoreAll, cmdAdd, cmdCancel})
        b->resize(column, b->height());
    // Only the width grows, by exactly the extra the widest button needs. Example: a widest hint
    // 30 pixels above px(2040) widens the window by 30.
    setFixedSize(px(7200) + column - px(2040), px(4200));

    // Picking a suggestion copies it into the field. An empty current text, as while the list is
    // cleared, leaves the field alone.
    connect(lstSuggestions, &QListWidget::currentTextChanged, this, [this](const QString &t) {
        if (!t.isEmpty())
            txtChangeTo->setText(t);
    });
    connect(lstSuggestions, &QListWidget::itemDoubleClicked, this, [this] { cmdChange->click(); });
    // Each action button reports to the session, then moves on with advance.
    connect(cmdChange, &QPushButton::clicked, this, [this] {
        m_session.change(txtChangeTo->text());
        advance();
    });
    connect(cmdChangeAll, &QPushButton::clicked, this, [this] {
        m_session.changeAll(txtChangeTo->text());
        advance();
    });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] {
        m_session.ignore();
        advance();
    });
    connect(cmdIgnoreAll, &QPushButton::clicked, this, [this] {
        m_session.ignoreAll();
        advance();
    });
    // A failed dictionary write only shows a warning. The run still advances.
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        QString error;
        if (!m_session.addToDictionary(&error))
            dlg::MsgBox(QStringLiteral("Das Wort bleibt nur für diese Prüfung bekannt.\r") + error,
                        int(dlg::OkOnly) + dlg::Exclamation, QStringLiteral("Rechtschreibprüfung"));
        advance();
    });
    // Routed through reject so that m_cancelled is set.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

frmSpell::~frmSpell() = default;

void frmSpell::start() { advance(); }

void frmSpell::advance() {
    // When the session has no further word, the dialog closes as accepted with m_finished set.
    if (m_session.next()) {
        showCurrent();
        return;
    }
    m_finished = true;
    done(QDialog::Accepted);
}

void frmSpell::showCurrent() {
    // at receives the word's offset within the sentence, and len comes from the current word.
    // Example: for "Das ist flasch." with at 8 and len 6, "Das ist " stays plain, "flasch" is
    // marked and "." stays plain.
    qsizetype at = 0;
    const QString sentence = m_session.sentence(&at);
    const qsizetype len = m_session.current().length;
    // Plain text; the unknown word in red and bold.
    txtSentence->clear();
    QTextCursor c(txtSentence->document());
    QTextCharFormat plain;
    QTextCharFormat marked;
    marked.setForeground(QColor(192, 0, 0));
    marked.setFontWeight(QFont::Bold);
    c.insertText(sentence.left(at), plain);
    c.insertText(sentence.mid(at, len), marked);
    c.insertText(sentence.mid(at + len), plain);

    const QStringList sugg = m_session.suggestions();
    // Signals stay blocked while the list is refilled, so the currentTextChanged handler does not
    // write into the field. The field is then set once, to the first suggestion or, with none, to
    // the word itself.
    lstSuggestions->blockSignals(true);
    lstSuggestions->clear();
    lstSuggestions->addItems(sugg);
    if (!sugg.isEmpty())
        lstSuggestions->setCurrentRow(0);
    lstSuggestions->blockSignals(false);
    txtChangeTo->setText(sugg.isEmpty() ? m_session.word() : sugg.first());
    lstSuggestions->setEnabled(!sugg.isEmpty());
    // With focus in the field and its text selected, typing replaces the proposal at once.
    txtChangeTo->setFocus();
    txtChangeTo->selectAll();
}

void frmSpell::reject() {
    // Reached by Abbrechen and by Esc; m_cancelled records that the check did not run to its end.
    m_cancelled = true;
    QDialog::reject();
}

} // namespace brivex
