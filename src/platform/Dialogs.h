#pragma once
// Message box, input box, beep and file dialogs, each with a test seam:
// in test mode nothing is shown, what would have been shown is recorded and
// scripted answers are returned.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

namespace brivex::dlg {

// Button sets, icons and answers keep their classic numbers so styles can be
// combined by addition (YesNoCancel + Question == 35).
enum Buttons { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum Icon { Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum DefaultButton { Default2 = 256, Default3 = 512 };
enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Shows a modal box (plain text; CR LF or a lone CR break the line) and returns
// the answer. Escape gives Cancel where the box has one.
int MsgBox(const QString &prompt, int style = OkOnly, const QString &title = QString());

// Returns the typed text, or the empty text when cancelled.
QString InputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString());

// The same, telling Cancel (no value) from an emptied field.
std::optional<QString> InputBoxOrCancel(const QString &prompt, const QString &title = QString(),
                                        const QString &defaultText = QString());

void Beep();

// File dialogs take a filter in the classic form "RTF-Dokument (*.rtf)|*.rtf|Alle (*.*)|*.*".
// Cancelling throws AppError 32755 when cancelError is set, else returns "".
QString GetOpenFileName(QWidget *parent, const QString &title, const QString &initDir,
                        const QString &filter, bool cancelError = true);
QString GetSaveFileName(QWidget *parent, const QString &title, const QString &initDir,
                        const QString &filter, const QString &defaultExt = QString(),
                        bool cancelError = true);
QString GetFolder(QWidget *parent, const QString &title, const QString &initDir,
                  bool cancelError = true);

// --- test seam ---------------------------------------------------------
struct ShownBox {
    QString prompt;
    int style = 0;
    QString title;
};

void setTestMode(bool on);
bool testMode();
// Answers handed out in order; when none is left a box answers with its first button.
void scriptAnswer(int answer);
void scriptInput(const QString &text); // InputBox answers; a null QString means Cancel
void scriptFileName(const QString &path); // file dialogs; an empty text means Cancel
std::vector<ShownBox> &shownBoxes();
int beepCount();
void resetSeams();

// Turns a classic "Name|*.ext|..." filter into Qt's "Name (*.ext);;..." form.
QString qtFilter(const QString &classicFilter);

} // namespace brivex::dlg
