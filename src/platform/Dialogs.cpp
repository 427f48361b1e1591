/*
 * Backs each message box, input box, beep and file dialog with one global switch. With test mode
 * on, a call records what it would show in g_shown and takes its answer from a scripted queue.
 * Otherwise it builds the Qt dialog with German captions and maps Qt's result back to the classic
 * answer numbers. The queues and records are file-wide state: tests script answers before the call
 * that consumes them, and resetSeams empties them but leaves the test-mode flag as it is.
 */
#include "platform/Dialogs.h"

#include "platform/AppError.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <deque>

namespace brivex::dlg {

namespace {
bool g_test = false;
// Scripted MsgBox answers, taken from the front one per box.
std::deque<int> g_answers;
// Scripted input texts, shared by InputBox and InputBoxOrCancel.
std::deque<QString> g_inputs;
std::deque<QString> g_files;
// Every box asked for in test mode, in call order; input boxes carry style -1.
std::vector<ShownBox> g_shown;
int g_beeps = 0;

// The answer of the leftmost button, used when no answer is scripted; e.g. YesNoCancel gives Yes
// (6).
int firstButton(int buttons) {
    switch (buttons) {
    case OkCancel: return Ok;
    case AbortRetryIgnore: return Abort;
    case YesNoCancel:
    case YesNo: return Yes;
    case RetryCancel: return Retry;
    default: return Ok;
    }
}

QString displayText(QString s) {
    // CR LF is replaced first so "a\r\nb" gives one line break, not two.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString nextFile(bool cancelError) {
    // An exhausted queue counts the same as a scripted empty name, that is, as Cancel.
    QString f = g_files.empty() ? QString() : g_files.front();
    if (!g_files.empty()) g_files.pop_front();
    if (f.isEmpty() && cancelError) throw AppError(err::DialogCancelled);
    return f;
}
} // namespace

int MsgBox(const QString &prompt, int style, const QString &title) {
    // The low three bits are the button set and bits 0x70 the icon: style 35 gives 35 & 7 = 3
    // (YesNoCancel) and 35 & 0x70 = 32 (Question).
    const int buttons = style & 7;
    if (g_test) {
        g_shown.push_back({prompt, style, title});
        if (g_answers.empty()) return firstButton(buttons);
        int a = g_answers.front();
        g_answers.pop_front();
        return a;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(prompt));
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Brivex") : title);
    switch (style & 0x70) {
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // Pairs each Qt button with the classic answer it returns and the caption shown on it.
    struct B { QMessageBox::StandardButton sb; int answer; const char *text; };
    std::vector<B> list;
    switch (buttons) {
    case OkCancel: list = {{QMessageBox::Ok, Ok, "OK"}, {QMessageBox::Cancel, Cancel, "Abbrechen"}}; break;
    case AbortRetryIgnore: list = {{QMessageBox::Abort, Abort, "Abbrechen"}, {QMessageBox::Retry, Retry, "Wiederholen"}, {QMessageBox::Ignore, Ignore, "Ignorieren"}}; break;
    case YesNoCancel: list = {{QMessageBox::Yes, Yes, "&Ja"}, {QMessageBox::No, No, "&Nein"}, {QMessageBox::Cancel, Cancel, "Abbrechen"}}; break;
    case YesNo: list = {{QMessageBox::Yes, Yes, "&Ja"}, {QMessageBox::No, No, "&Nein"}}; break;
    case RetryCancel: list = {{QMessageBox::Retry, Retry, "Wiederholen"}, {QMessageBox::Cancel, Cancel, "Abbrechen"}}; break;
    default: list = {{QMessageBox::Ok, Ok, "OK"}}; break;
    }
    // Default3 is tested first; YesNo + Default2 (260) makes index 1, the "Nein" button, the
    // default.
    int defIndex = (style & Default3) ? 2 : (style & Default2) ? 1 : 0;
    for (size_t i = 0; i < list.size(); ++i) {
        QPushButton *b = box.addButton(list[i].sb);
        b->setText(QString::fromUtf8(list[i].text));
        if (int(i) == defIndex) box.setDefaultButton(b);
    }
    box.exec();
    auto clicked = box.standardButton(box.clickedButton());
    // Maps the clicked Qt button back to its classic answer.
    for (auto &b : list)
        if (b.sb == clicked) return b.answer;
    // Closed with Escape or the title bar.
    for (auto &b : list)
        if (b.answer == Cancel) return Cancel;
    // With no Cancel in the set (OkOnly, YesNo, AbortRetryIgnore), closing the box gives the first
    // button's answer.
    return list.front().answer;
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) {
    if (g_test) {
        g_shown.push_back({prompt, -1, title});
        if (g_inputs.empty()) return defaultText;
        QString s = g_inputs.front();
        g_inputs.pop_front();
        // A scripted null text stands for Cancel and comes back as the non-null empty text that a
        // real Cancel also gives.
        return s.isNull() ? QString("") : s;
    }
    bool ok = false;
    QString s = QInputDialog::getText(QApplication::activeWindow(), title, displayText(prompt),
                                      QLineEdit::Normal, defaultText, &ok);
    return ok ? s : QString("");
}

std::optional<QString> InputBoxOrCancel(const QString &prompt, const QString &title,
                                        const QString &defaultText) {
    if (g_test) {
        g_shown.push_back({prompt, -1, title});
        if (g_inputs.empty()) return defaultText;
        QString s = g_inputs.front();
        g_inputs.pop_front();
        // Here the scripted null is told apart as no value, while an empty non-null text is an
        // emptied field.
        if (s.isNull()) return std::nullopt;
        return s;
    }
    bool ok = false;
    QString s = QInputDialog::getText(QApplication::activeWindow(), title, displayText(prompt),
                                      QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return s.isNull() ? QString("") : s;
}

void Beep() {
    // Beeps are counted in both modes; only outside test mode is the real beep made.
    ++g_beeps;
    if (!g_test) QApplication::beep();
}

QString qtFilter(const QString &classic) {
    if (classic.isEmpty()) return QString();
    const QStringList parts = classic.split(QLatin1Char('|'));
    QStringList out;
    // Parts are read in name and pattern pairs; a trailing name without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        QString pat = parts[i + 1];
        // "Alle (*.*)|*.*" gives "Alle (*)": semicolons become spaces, then "*.*" becomes "*" so
        // names without a dot also match.
        pat.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, also names without a dot.
        QStringList pats = pat.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString &p : pats)
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        pat = pats.join(QLatin1Char(' '));
        // A name that already has parentheses is cut before them and rebuilt from the converted
        // patterns, so the shown list matches what Qt filters by.
        if (!name.contains(QLatin1Char('('))) name += QStringLiteral(" (") + pat + QLatin1Char(')');
        else name = name.left(name.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") + pat + QLatin1Char(')');
        out << name;
    }
    return out.join(QStringLiteral(";;"));
}

QString GetOpenFileName(QWidget *parent, const QString &title, const QString &initDir,
                        const QString &filter, bool cancelError) {
    // Test mode never builds the filter; the scripted name is returned as it stands.
    if (g_test) return nextFile(cancelError);
    QString f = QFileDialog::getOpenFileName(parent, title, initDir, qtFilter(filter));
    if (f.isEmpty() && cancelError) throw AppError(err::DialogCancelled);
    return f;
}

QString GetSaveFileName(QWidget *parent, const QString &title, const QString &initDir,
                        const QString &filter, const QString &defaultExt, bool cancelError) {
    if (g_test) return nextFile(cancelError);
    QFileDialog d(parent, title, initDir, qtFilter(filter));
    d.setAcceptMode(QFileDialog::AcceptSave);
    QString ext = defaultExt;
    // ".rtf" becomes "rtf", the form setDefaultSuffix expects.
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    if (!ext.isEmpty()) d.setDefaultSuffix(ext);
    QString f;
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) f = d.selectedFiles().first();
    if (f.isEmpty() && cancelError) throw AppError(err::DialogCancelled);
    return f;
}

QString GetFolder(QWidget *parent, const QString &title, const QString &initDir, bool cancelError) {
    if (g_test) return nextFile(cancelError);
    QString f = QFileDialog::getExistingDirectory(parent, title, initDir);
    if (f.isEmpty() && cancelError) throw AppError(err::DialogCancelled);
    return f;
}

void setTestMode(bool on) { g_test = on; }
bool testMode() { return g_test; }
void scriptAnswer(int a) { g_answers.push_back(a); }
void scriptInput(const QString &t) { g_inputs.push_back(t); }
void scriptFileName(const QString &p) { g_files.push_back(p); }
std::vector<ShownBox> &shownBoxes() { return g_shown; }
int beepCount() { return g_beeps; }
void resetSeams() {
    // The test-mode flag is kept; only the scripted queues, the record and the beep count are
    // cleared.
    g_answers.clear();
    g_inputs.clear();
    g_files.clear();
    g_shown.clear();
    g_beeps = 0;
}

} // namespace brivex::dlg
