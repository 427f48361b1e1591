// Renders the program's SVG icon as PNG pictures for the hicolor icon theme:
//   icon_png <icon.svg> <folder> <size>...
// writes <folder>/<size>x<size>/apps/brivex.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    // The offscreen platform is the default, so no display is needed, but a platform the caller
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The image reader is created after the application object because its SVG support comes from
    // a Qt image plugin.
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_png <icon.svg> <folder> <size>...\n");
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // Each argument from the fourth on yields one picture. The first failure ends the run with
    // status 1, and pictures already written stay.
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // The SVG is drawn at the requested size rather than scaled from one bitmap.
        QImageReader reader(svg, "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage picture = reader.read();
        if (picture.isNull()) {
            std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
            return 1;
        }
        // Both %2 take the size, so folder "icons" and size 48 give "icons/48x48/apps".
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(dir) || !picture.save(dir + QStringLiteral("/brivex.png"), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
