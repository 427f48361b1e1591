// A bare QTextEdit in a window of its own, the anchor of the typing and undo
// figures seen from outside (bench/observe.sh): the observer pastes the same
// text into it and into Brivex's editor and types the same keys.
#include <QApplication>
#include <QTextEdit>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTextEdit edit;
    edit.setWindowTitle(QStringLiteral("bench_bare_editor"));
    edit.resize(769, 504);
    edit.show();
    return app.exec();
}
