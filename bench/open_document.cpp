// Opens an RTF file into an editor as a whole process, for the comparisons
// that only whole processes make fair:
//   ./build/rtf_sample /tmp/brief.rtf
//   /usr/bin/time -v ./build/open_document editor /tmp/brief.rtf
//   /usr/bin/time -v unrtf --text /tmp/brief.rtf >/dev/null
//   ./build/open_document editor --settle /tmp/brief.rtf
//   ./build/open_document bare --settle /tmp/brief.rtf
// "editor" loads the file into the program's rich-text box (our reader, the
// document built in the box); "bare" builds the same document into a bare
// QTextEdit. Both windows are shown at the same size. With --settle the
// process waits until the whole document is laid out, then prints its
// resident memory (VmRSS, VmHWM of /proc/self/status) on stderr; without it,
// it ends as soon as the document is in the editor with its first screen
// laid out. It always prints the number of characters on stdout.
#include "platform/RichBox.h"
#include "platform/Rtf.h"
#include "platform/RtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <cstdio>
#include <cstring>

namespace {

void printMemory(const char *mode) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:") || line.startsWith("VmHWM:"))
            std::fprintf(stderr, "%s %s\n", mode, line.simplified().constData());
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool settle = false;
    const char *mode = nullptr, *path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0)
            settle = true;
        else if (!mode)
            mode = argv[i];
        else
            path = argv[i];
    }
    const bool bare = mode && std::strcmp(mode, "bare") == 0;
    if (!path || (!bare && std::strcmp(mode, "editor") != 0)) {
        std::fprintf(stderr, "usage: open_document editor|bare [--settle] FILE.rtf\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(path);
    QTextEdit *edit = nullptr;
    if (bare) {
        edit = new QTextEdit;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        const brivex::rtf::Document model = brivex::rtf::read(f.readAll());
        QTextCursor c(edit->document());
        c.beginEditBlock();
        brivex::rtfdoc::insertModel(c, model, true);
        c.endEditBlock();
    } else {
        auto *box = new brivex::RichBox;
        box->LoadFile(file);
        edit = box;
    }
    edit->resize(700, 400);
    edit->show();
    QApplication::processEvents();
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
