// A bare Qt window, started and measured the way the start-up benchmark
// starts and measures Brivex: with BRIVEX_FIRST_PAINT set it reports its first
// painted frame and its idle resident memory, then ends.
#include "platform/FirstPaint.h"
#include "platform/StartupMarks.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    brivex::startupmarks::mark("main_entered");
    QApplication app(argc, argv);
    brivex::startupmarks::mark("qapplication_made");
    QWidget w;
    w.resize(769, 504);
    brivex::firstpaint::watch(&w);
    w.show();
    return app.exec();
}
