// Pictures of the windows at their design size, with sample data, for a look
// at their layout: each window is shown and saved as <folder>/<window>.png.
// Run under Xvfb (or any X server) to see them as the desktop draws them;
// on the offscreen platform the window draws itself into the picture.
//
//   window_shots FOLDER [WINDOW...]   (default: every window below)
//     frmMain     the main window; with --size WxH at that client size, with
//                 --demo a priced text, with --menu mnuDatei that menu open
//                 (on an X server the whole screen is taken with `import`,
//                 so an open menu shows)
//     frmData     the letter-height price list editor
//     frmVoll     the roll-goods price list editor, its first row priced
//     frmOptions  the settings
//     frmPrint    the offer printout dialog
//
// The program folder and the settings are fresh temporary folders; boxes are
// answered as in the tests, nothing is printed.
#include "BenchFolders.h"
#include "core/foundation/AppState.h"
#include "core/platform/Dialogs.h"
#include "core/pricelists/PriceList.h"
#include "editor/frmPrint.h"
#include "mainwindow/MainOfferSource.h"
#include "mainwindow/frmMain.h"
#include "platform/DesktopUi.h"
#include "platform/RichBox.h"
#include "pricelists/frmData.h"
#include "pricelists/frmOptions.h"
#include "pricelists/frmVoll.h"
#include "support/MainWindowProbe.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStringEncoder>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace brivex;

namespace {

struct Options {
    QString folder;
    QStringList windows;
    QString size; // WxH, the main window's client size
    bool demo = false;
    QString menu;
};

// The sample price list and settings that every picture shows.
ProgramSettings sampleData() {
    const QString list =
        QStringLiteral("[Versalien]\r\n0=50 mm\r\n1=100 mm\r\n2=<FREI>\r\n[Preise]\r\n"
                       "0=1.20 EUR\r\n1=2.50 EUR\r\n2=<FREI>\r\n"
                       "[Folien]\r\n0=Oracal 651 schwarz\r\n1=Oracal 751 Gold\r\n"
                       "[FPreise]\r\n0=12.50 EUR\r\n1=18.90 EUR\r\n");
    QFile f(PriceListFilePath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QStringEncoder("windows-1252").encode(list));
    ProgramSettings state;
    state.CompanyAddress = QStringLiteral("Schilder Maier\r\nHauptstr. 1");
    state.VatPercent = 19;
    state.HeightUnit = QStringLiteral("mm");
    state.CountBlanks = 1;
    state.ReminderSoundFile = QStringLiteral("C:\\WINDOWS\\MEDIA\\Chimes.wav");
    state.SurchargeTable.values[1] = QStringLiteral("12.50 EUR");
    state.SurchargeTable.remarks[1] = QStringLiteral("k.A.");
    state.SurchargeTable.values[2] = QStringLiteral("5 %");
    state.SurchargeTable.remarks[2] = QStringLiteral("Eilzuschlag");
    state.SurchargeTable.count = 3;
    state.DiscountTable.values[1] = QStringLiteral("3 %");
    state.DiscountTable.remarks[1] = QStringLiteral("Stammkunde");
    state.DiscountTable.count = 2;
    return state;
}

template <class T> T *named(QObject *w, const char *name) {
    T *c = w->findChild<T *>(QString::fromUtf8(name));
    if (!c)
        std::fprintf(stderr, "window_shots: no control %s\n", name);
    return c;
}

bool save(QWidget *w, const QString &file) {
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) {
        std::fprintf(stderr, "window_shots: %s was not shown\n", qPrintable(file));
        return false;
    }
    QTest::qWait(700);
    if (!w->grab().save(file)) {
        std::fprintf(stderr, "window_shots: %s could not be written\n", qPrintable(file));
        return false;
    }
    return true;
}

// The main window with its letter heights loaded and a text priced.
std::unique_ptr<frmMain> pricedMain(const ProgramSettings &sample) {
    auto main = std::make_unique<frmMain>();
    main->settings() = sample;
    probe(main).LoadLetterHeights(QStringLiteral("SHOTS"));
    if (RichBox *text = named<RichBox>(main.get(), "rtfText"))
        text->setText(QStringLiteral("ABC"));
    probe(main).Calc();
    return main;
}

bool shootMain(const Options &o, const QString &file, const ProgramSettings &sample) {
    frmMain w;
    w.settings() = sample;
    w.move(0, 0);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    const QStringList size = o.size.split(QLatin1Char('x'));
    if (size.size() == 2) {
        const int menuH = w.height() - int(probe(w).ScaleHeight() / 15);
        w.resize(size[0].toInt(), size[1].toInt() + menuH);
        QCoreApplication::processEvents();
    }
    if (o.demo) {
        auto *heights = named<QListWidget>(&w, "cboBuchstabenhöhe");
        auto *prices = named<QListWidget>(&w, "List1");
        auto *text = named<RichBox>(&w, "rtfText");
        auto *pieces = named<QLineEdit>(&w, "txtStück");
        if (!heights || !prices || !text || !pieces)
            return false;
        for (int mm : {10, 20, 50, 100}) {
            heights->addItem(QString::number(mm));
            prices->addItem(
                QStringLiteral("%1 EUR").arg(mm / 10.0 * 0.35, 0, 'f', 2).rightJustified(16));
        }
        text->setText(QStringLiteral("Bäckerei Müller\r\nFrische Brötchen"));
        pieces->setText(QStringLiteral("12"));
        heights->setCurrentRow(2);
        probe(w).Calc();
    }
    if (!o.menu.isEmpty()) {
        auto *m = w.findChild<QMenu *>(o.menu);
        if (!m) {
            std::fprintf(stderr, "window_shots: no menu %s\n", qPrintable(o.menu));
            return false;
        }
        if (w.menuBar()->actions().contains(m->menuAction()))
            w.menuBar()->setActiveAction(m->menuAction());
        else
            m->popup(w.mapToGlobal(QPoint(40, 60)));
    }
    QTest::qWait(500);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return QProcess::execute(QStringLiteral("import"),
                                 {QStringLiteral("-window"), QStringLiteral("root"), file}) == 0;
    return w.grab().save(file);
}

bool shoot(const Options &o, const QString &window, ProgramSettings &sample) {
    const QString file = o.folder + QLatin1Char('/') + window + QStringLiteral(".png");
    if (window == QLatin1String("frmMain"))
        return shootMain(o, file, sample);
    if (window == QLatin1String("frmData")) {
        frmData w(sample);
        return save(&w, file);
    }
    if (window == QLatin1String("frmVoll")) {
        frmVoll w(sample);
        if (auto *rows = named<QListWidget>(&w, "List1"))
            rows->setCurrentRow(0);
        w.calc();
        return save(&w, file);
    }
    if (window == QLatin1String("frmOptions")) {
        frmOptions w(sample);
        return save(&w, file);
    }
    if (window == QLatin1String("frmPrint")) {
        const std::unique_ptr<frmMain> main = pricedMain(sample);
        frmPrint w(offerSourceOf(main.get()));
        const bool saved = save(&w, file);
        delete frmPrint::takeLeftLoaded();
        return saved;
    }
    std::fprintf(stderr, "window_shots: no window %s\n", qPrintable(window));
    return false;
}

} // namespace

int main(int argc, char **argv) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brivex"));
    Options o;
    QStringList args = QCoreApplication::arguments().mid(1);
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--demo"))
            o.demo = true;
        else if (a == QLatin1String("--size") && !args.isEmpty())
            o.size = args.takeFirst();
        else if (a == QLatin1String("--menu") && !args.isEmpty())
            o.menu = args.takeFirst();
        else if (o.folder.isEmpty())
            o.folder = a;
        else
            o.windows << a;
    }
    if (o.folder.isEmpty()) {
        std::fprintf(stderr, "Aufruf: window_shots ORDNER [--size BxH] [--demo] [--menu NAME] "
                             "[frmMain|frmData|frmVoll|frmOptions|frmPrint ...]\n");
        return 2;
    }
    if (o.windows.isEmpty())
        o.windows = {QStringLiteral("frmMain"), QStringLiteral("frmData"),
                     QStringLiteral("frmVoll"), QStringLiteral("frmOptions"),
                     QStringLiteral("frmPrint")};
    const BenchFolders folders;
    installDesktopUi();
    dlg::setTestMode(true);
    ProgramSettings sample = sampleData();
    int failed = 0;
    for (const QString &window : o.windows) {
        if (shoot(o, window, sample))
            std::printf("%s/%s.png\n", qPrintable(o.folder), qPrintable(window));
        else
            ++failed;
    }
    return failed ? 1 : 0;
}
