// Opens an RTF file into an editor as a whole process, for the comparisons
// that only whole processes make fair:
//   ./build/rtf_sample /tmp/brief.rtf
//   /usr/bin/time -v ./build/open_document editor /tmp/brief.rtf
//   /usr/bin/time -v unrtf --text /tmp/brief.rtf >/dev/null
//   ./build/open_document editor --settle /tmp/brief.rtf
//   ./build/open_document bare --settle /tmp/brief.rtf
//   ./build/open_document window /tmp/brief.rtf
// "editor" loads the file into the program's rich-text box (our reader, the
// document built in the box); "bare" builds the same document into a bare
// QTextEdit (our reader building the document in one pass, no more). Both
// windows are shown at the same size, empty, before the file is read.
// "window" opens the file in the program's main window through Datei >
// Öffnen, the real file dialog answered with the file and every message box
// with its first button (the messages are printed on stderr), in its own
// program and settings folders unless BRIVEX_HOME and XDG_CONFIG_HOME are
// set; it prints the time from the dialog's answer to the first screen
// shown. With --type N it then types N letters at the end of the text, each
// key sent to the editor and its paint waited for, and prints the slowest
// key and their mean. With --settle the process waits until the whole document is laid out, then
// prints its resident memory (VmRSS, VmHWM of /proc/self/status) on stderr; without it, it ends as
// soon as the document is in the editor with its first screen laid out. It always prints the number
// of characters on stdout, and on stderr the memory the open touched for the first time (minor page
// faults from reading the file to its first screen shown, "new").
#include "core/formats/Rtf.h"
#include "core/platform/Dialogs.h"
#include "mainwindow/frmMain.h"
#include "platform/RichBox.h"
#include "platform/RtfDocument.h"
#include "support/MainWindowProbe.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void printMemory(const char *mode) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:") || line.startsWith("VmHWM:"))
            std::fprintf(stderr, "%s %s\n", mode, line.simplified().constData());
}

// Kilobytes of pages the process touched for the first time so far.
long newKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt * (sysconf(_SC_PAGESIZE) / 1024);
}

// Datei > Öffnen in the main window; the time from the command to its first
// screen on stderr, the editor's characters on stdout.
int openInWindow(const QString &file, bool settle, int keys) {
    brivex::dlg::Presenter p;
    p.msgBox = [](const QString &prompt, int, const QString &title) {
        std::fprintf(stderr, "message \"%s\": %s\n", qPrintable(title), qPrintable(prompt));
        return 1;
    };
    brivex::dlg::setPresenter(p);
    brivex::frmMain w;
    w.show();
    QApplication::processEvents();
    QAction *open = w.findChild<QAction *>(QStringLiteral("mnuOpen"));
    if (!open)
        return 1;
    QElapsedTimer t;
    // the file dialog is answered as soon as it shows
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            answer.stop();
            d->selectFile(file);
            t.start();
            QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
        }
    });
    answer.start(10);
    open->trigger();
    QApplication::processEvents();
    std::fprintf(stderr, "window open: %.3f s\n", double(t.nsecsElapsed()) / 1e9);
    QTextDocument *doc = probe(w).rtfText->document();
    if (settle) {
        while (doc->lastBlock().layout()->lineCount() == 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::fprintf(stderr, "window settled: %.3f s\n", double(t.nsecsElapsed()) / 1e9);
        printMemory("window");
    }
    if (keys > 0) {
        // what each key's undo snapshot costs: the document written as RTF
        QElapsedTimer r;
        r.start();
        const qsizetype bytes = probe(w).rtfText->TextRTFBytes().size();
        std::fprintf(stderr, "window RTF of the document: %.3f s for %lld bytes\n",
                     double(r.nsecsElapsed()) / 1e9, (long long)bytes);
        QWidget *focus = probe(w).rtfText;
        auto send = [focus](Qt::Key k, Qt::KeyboardModifiers m, const QString &text) {
            QKeyEvent press(QEvent::KeyPress, k, m, text), release(QEvent::KeyRelease, k, m, text);
            QApplication::sendEvent(focus, &press);
            QApplication::sendEvent(focus, &release);
        };
        send(Qt::Key_End, Qt::ControlModifier, QString());
        QApplication::processEvents();
        double slowest = 0, sum = 0;
        for (int i = 0; i < keys; ++i) {
            QElapsedTimer k;
            k.start();
            send(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            probe(w).rtfText->viewport()->repaint();
            QApplication::processEvents();
            const double s = double(k.nsecsElapsed()) / 1e9;
            slowest = std::max(slowest, s);
            sum += s;
        }
        std::fprintf(stderr, "window keys: %d, slowest %.3f s, mean %.3f s\n", keys, slowest,
                     sum / keys);
    }
    std::printf("%d\n", doc->characterCount() - 1);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool settle = false;
    int keys = 0;
    const char *mode = nullptr, *path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0)
            settle = true;
        else if (std::strcmp(argv[i], "--type") == 0 && i + 1 < argc)
            keys = std::atoi(argv[++i]);
        else if (!mode)
            mode = argv[i];
        else
            path = argv[i];
    }
    const bool bare = mode && std::strcmp(mode, "bare") == 0;
    const bool window = mode && std::strcmp(mode, "window") == 0;
    if (!path || (!bare && !window && std::strcmp(mode, "editor") != 0)) {
        std::fprintf(stderr,
                     "usage: open_document editor|bare|window [--settle] [--type N] FILE.rtf\n");
        return 2;
    }
    QTemporaryDir home, config;
    if (window) {
        if (qEnvironmentVariableIsEmpty("BRIVEX_HOME"))
            qputenv("BRIVEX_HOME", home.path().toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
            qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    QApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(path);
    if (window)
        return openInWindow(file, settle, keys);
    // the window first, empty, so that the open alone is counted
    QTextEdit *edit = bare ? new QTextEdit : new brivex::RichBox;
    edit->resize(700, 400);
    edit->show();
    QApplication::processEvents();
    const long before = newKilobytes();
    if (bare) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        QTextCursor c(edit->document());
        c.beginEditBlock();
        brivex::rtfdoc::insertRtf(c, f.readAll());
        c.endEditBlock();
        edit->setTextCursor(QTextCursor(edit->document()));
    } else {
        static_cast<brivex::RichBox *>(edit)->LoadFile(file);
    }
    QApplication::processEvents();
    std::fprintf(stderr, "%s new: %ld kB\n", mode, newKilobytes() - before);
    QTextDocument *doc = edit->document();
    if (settle) {
        while (doc->lastBlock().layout()->lineCount() == 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        printMemory(mode);
    }
    std::printf("%d\n", doc->characterCount() - 1);
    delete edit;
    return 0;
}
