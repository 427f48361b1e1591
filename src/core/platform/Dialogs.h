#pragma once
// Message box, input box, beep and file dialogs, each with a test seam:
// in test mode nothing is shown, what would have been shown is recorded and
// scripted answers are returned. Outside test mode they are shown by the
// presenter the user interface installs (platform/DialogsWidgets.h); the
// widget-free parts of the program ask through these functions only.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

class QWidget;

namespace brivex::dlg {

// Button sets, icons and answers keep their classic numbers so styles can be
// combined by addition (YesNoCancel + Question == 35).
enum Buttons {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
enum Icon { Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum DefaultButton { Default2 = 256, Default3 = 512 };
enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// A box's style: buttons, icon and default button added together
// (dlg::YesNo + dlg::Question). Reads as its classic number.
struct Style {
    int bits = 0;
    constexpr operator int() const { return bits; }
};
template <class E>
concept StylePart = std::is_same_v<E, Buttons> || std::is_same_v<E, Icon> ||
    std::is_same_v<E, DefaultButton> || std::is_same_v<E, Style>;
template <StylePart A, StylePart B> constexpr Style operator+(A a, B b) {
    return Style{int(a) + int(b)};
}
template <StylePart A, StylePart B> constexpr Style operator|(A a, B b) {
    return Style{int(a) | int(b)};
}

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

// A box that says something without stopping the user: it comes up over the
// active window without taking the focus, and closes with its OK button.
// Recorded in shownBoxes() in test mode.
void Notice(const QString &prompt, int style = OkOnly, const QString &title = QString());

// File dialogs take a filter in the classic form "RTF-Dokument (*.rtf)|*.rtf|Alle (*.*)|*.*".
// Cancelling throws AppError 32755 when cancelError is set, else returns "".
QString GetOpenFileName(QWidget *parent, const QString &title, const QString &initDir,
                        const QString &filter, bool cancelError = true);
QString GetSaveFileName(QWidget *parent, const QString &title, const QString &initDir,
                        const QString &filter, const QString &defaultExt = QString(),
                        bool cancelError = true);
QString GetFolder(QWidget *parent, const QString &title, const QString &initDir,
                  bool cancelError = true);

// --- the user interface's side ---------------------------------------
// What shows the boxes and dialogs; without one a box answers with its first
// button, an input box and a file dialog as cancelled, and a beep is silent.
struct Presenter {
    std::function<int(const QString &prompt, int style, const QString &title)> msgBox;
    // Cancel is no value, an emptied field an empty string.
    std::function<std::optional<QString>(const QString &prompt, const QString &title,
                                         const QString &defaultText)>
        inputBox;
    std::function<void()> beep;
    std::function<void(const QString &prompt, int style, const QString &title)> notice;
    std::function<QString(QWidget *parent, const QString &title, const QString &initDir,
                          const QString &filter)>
        openFile;
    std::function<QString(QWidget *parent, const QString &title, const QString &initDir,
                          const QString &filter, const QString &defaultExt)>
        saveFile;
    std::function<QString(QWidget *parent, const QString &title, const QString &initDir)> folder;
};
void setPresenter(const Presenter &presenter);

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
void scriptInput(const QString &text);    // InputBox answers; a null QString means Cancel
void scriptFileName(const QString &path); // file dialogs; an empty text means Cancel
std::vector<ShownBox> &shownBoxes();
int beepCount();
void resetSeams();

// Turns a classic "Name|*.ext|..." filter into Qt's "Name (*.ext);;..." form.
QString qtFilter(const QString &classicFilter);

} // namespace brivex::dlg
