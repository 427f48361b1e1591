#pragma once
// The main window as the editor benches time it: a long document in the
// editor, the caret at its end, the window shown and active.
#include "mainwindow/frmMain.h"
#include "support/MainWindowProbe.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QString>
#include <QTest>

#include <memory>

namespace brivex::bench {

// `line` and a line break (CR LF) over and over, cut at `chars` characters.
inline QString repeatedLines(const QString &line, int chars) {
    QString text;
    while (text.size() < chars)
        text += line + QStringLiteral("\r\n");
    text.truncate(chars);
    return text;
}

// A main window of 900 x 650, shown and active, whose editor holds `text`
// and then what `format` does to it, with the caret at the end and the
// focus; calculated once and laid out to the end, as it is once the user
// starts typing.
template <class Format> std::unique_ptr<frmMain> editorWindow(const QString &text, Format format) {
    auto w = std::make_unique<frmMain>();
    w->resize(900, 650);
    w->show();
    QApplication::setActiveWindow(w.get());
    (void)QTest::qWaitForWindowActive(w.get());
    probe(w).rtfText->setText(text);
    format(probe(w).rtfText);
    probe(w).rtfText->setSelStart(probe(w).rtfText->textLength());
    probe(w).rtfText->setFocus();
    probe(w).Calc();
    probe(w).rtfText->document()->documentLayout()->documentSize();
    QApplication::processEvents();
    return w;
}

inline std::unique_ptr<frmMain> editorWindow(const QString &text) {
    return editorWindow(text, [](auto *) {});
}

} // namespace brivex::bench
