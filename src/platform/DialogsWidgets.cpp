/*
 * Supplies the widget side of the dialog presenter: modal message boxes with German button
 * captions, a non-modal notice, a text input box, and the open, save and folder file dialogs.
 * installWidgetPresenter puts these functions into one Presenter and hands it to setPresenter.
 * Message boxes and notices share setUpBox for their text, title and icon. Every prompt passes
 * through displayText, which turns carriage returns into line feeds.
 */
#include "platform/DialogsWidgets.h"

#include "core/platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace brivex::dlg {

namespace {

// CRLF pairs are replaced before lone CRs, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
QString displayText(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The text, the title ("Brivex" when none is given) and the icon of style.
void setUpBox(QMessageBox &box, const QString &prompt, int style, const QString &title) {
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(prompt));
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Brivex") : title);
    // Bits 0x70 of style choose the icon; any other value in those bits leaves the box without
    // one.
    switch (style & 0x70) {
    case Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
}

int showMsgBox(const QString &prompt, int style, const QString &title) {
    // The low three bits of style choose the button set; an unknown value falls to the single OK
    // button.
    const int buttons = style & 7;
    QMessageBox box(QApplication::activeWindow());
    // A box shown while no other window is up (a prompt of the start, under
    // its splash) must not end the program when it closes.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    setUpBox(box, prompt, style, title);
    // Each entry ties a Qt button to the answer code returned for it and the caption shown in
    // place of Qt's own.
    struct B {
        QMessageBox::StandardButton sb;
        int answer;
        const char *text;
    };
    std::vector<B> list;
    switch (buttons) {
    case OkCancel:
        list = {{QMessageBox::Ok, Ok, "OK"}, {QMessageBox::Cancel, Cancel, "Abbrechen"}};
        break;
    case AbortRetryIgnore:
        list = {{QMessageBox::Abort, Abort, "Abbrechen"},
                {QMessageBox::Retry, Retry, "Wiederholen"},
                {QMessageBox::Ignore, Ignore, "Ignorieren"}};
        break;
    case YesNoCancel:
        list = {{QMessageBox::Yes, Yes, "&Ja"},
                {QMessageBox::No, No, "&Nein"},
                {QMessageBox::Cancel, Cancel, "Abbrechen"}};
        break;
    case YesNo:
        list = {{QMessageBox::Yes, Yes, "&Ja"}, {QMessageBox::No, No, "&Nein"}};
        break;
    case RetryCancel:
        list = {{QMessageBox::Retry, Retry, "Wiederholen"},
                {QMessageBox::Cancel, Cancel, "Abbrechen"}};
        break;
    default:
        list = {{QMessageBox::Ok, Ok, "OK"}};
        break;
    }
    // Default3 is checked before Default2; an index past the end of a shorter list sets no default
    // button here.
    int defIndex = (style & Default3) ? 2 : (style & Default2) ? 1 : 0;
    for (size_t i = 0; i < list.size(); ++i) {
        QPushButton *b = box.addButton(list[i].sb);
        b->setText(QString::fromUtf8(list[i].text));
        if (int(i) == defIndex)
            box.setDefaultButton(b);
    }
    box.exec();
    // When the box was closed without a listed button being clicked, the search below finds no
    // entry.
    auto clicked = box.standardButton(box.clickedButton());
    for (auto &b : list)
        if (b.sb == clicked)
            return b.answer;
    // Closed with Escape or the title bar.
    for (auto &b : list)
        if (b.answer == Cancel)
            return Cancel;
    // Without a Cancel entry (YesNo closed by the title bar, for example) the answer of the first
    // button is returned.
    return list.front().answer;
}

void showNotice(const QString &prompt, int style, const QString &title) {
    // The box is made on the heap and deletes itself on close, so the function returns at once
    // while the notice stays up without taking focus.
    auto *box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    setUpBox(*box, prompt, style, title);
    box->addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box->show();
}

std::optional<QString> showInputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) {
    bool ok = false;
    QString s = QInputDialog::getText(QApplication::activeWindow(), title, displayText(prompt),
                                      QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    // A confirmed but null result becomes an empty string, so a confirmed empty field stays apart
    // from cancel, which is nullopt.
    return s.isNull() ? QString("") : s;
}

QString showOpenFile(QWidget *parent, const QString &title, const QString &initDir,
                     const QString &filter) {
    // The filter is turned into Qt's form by qtFilter; cancelling gives an empty string.
    QString f = QFileDialog::getOpenFileName(parent, title, initDir, qtFilter(filter));
    return f;
}

QString showSaveFile(QWidget *parent, const QString &title, const QString &initDir,
                     const QString &filter, const QString &defaultExt) {
    QFileDialog d(parent, title, initDir, qtFilter(filter));
    d.setAcceptMode(QFileDialog::AcceptSave);
    QString ext = defaultExt;
    // A leading dot is dropped, so ".txt" and "txt" both set the suffix txt; an empty extension
    // sets none.
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (!ext.isEmpty())
        d.setDefaultSuffix(ext);
    QString f;
    // Cancelling or selecting nothing leaves f empty.
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        f = d.selectedFiles().first();
    return f;
}

QString showFolder(QWidget *parent, const QString &title, const QString &initDir) {
    QString f = QFileDialog::getExistingDirectory(parent, title, initDir);
    return f;
}

} // namespace

// Collects the functions above and a beep lambda into one Presenter and installs it through
// setPresenter.
void installWidgetPresenter() {
    Presenter p;
    p.msgBox = showMsgBox;
    p.inputBox = showInputBox;
    p.beep = [] { QApplication::beep(); };
    p.notice = showNotice;
    p.openFile = showOpenFile;
    p.saveFile = showSaveFile;
    p.folder = showFolder;
    setPresenter(p);
}

} // namespace brivex::dlg
