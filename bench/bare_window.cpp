// A bare Qt window, started and measured the way the start-up benchmark
// starts and measures Brivex: with BRIVEX_FIRST_PAINT set it reports its first
// painted frame and its idle resident memory, then ends.
#include "platform/FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(769, 504);
    brivex::firstpaint::watch(&w);
    w.show();
    return app.exec();
}
