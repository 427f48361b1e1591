// A bare Qt window started and ended the way the start-up benchmark starts
// and ends Brivex: the application quits once the window has been shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(769, 504);
    w.show();
    if (qEnvironmentVariableIsSet("BRIVEX_QUIT_WHEN_SHOWN")) {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QApplication::quit);
    }
    return app.exec();
}
