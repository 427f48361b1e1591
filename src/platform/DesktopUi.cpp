/*
 * Connects the widget-free parts to the desktop. It installs the dialog presenter and the control
 * naming, and registers a pointer reset that restores every stacked override cursor. It then fills
 * a DesktopProbes value with the query functions below and hands it to setDesktopProbes. Each
 * probe answers an empty text, zero or false when there is no GUI application, no screen or no
 * printer, so the report can be built without a window.
 */
#include "platform/DesktopUi.h"

#include "core/foundation/ErrorHandling.h"
#include "core/foundation/SystemReport.h"
#include "platform/ControlNames.h"
#include "platform/DialogsWidgets.h"
#include "platform/Printer.h"
#include "platform/Sound.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPrinterInfo>
#include <QScreen>

namespace brivex {

namespace {

// False both without an application object and under a plain QCoreApplication, so QScreen and
// QFontDatabase are never touched without a GUI.
bool haveGui() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

QString screenResolution() {
    if (!haveGui())
        return QString();
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return QString();
    const QRect g = s->geometry();
    // Width by height of the primary screen's geometry, e.g. a 1920 by 1080 screen gives
    // "1920x1080".
    return QString::number(g.width()) + QLatin1Char('x') + QString::number(g.height());
}

int screenBits() {
    if (!haveGui())
        return 0;
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->depth() : 0;
}

int fontCount() { return haveGui() ? int(QFontDatabase::families().size()) : 0; }

bool soundCard() {
    // Any exception from the sound query counts as no sound card, so the report is never broken by
    // it.
    try {
        if (!QCoreApplication::instance())
            return false;
        return sound::outputPresent();
    } catch (...) {
        return false;
    }
}

QString defaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        return QString();
    QString name = info.printerName();
    QString driver = info.makeAndModel();
    // An empty make and model, or an empty location, reads "CUPS", so each of the three fields has
    // text.
    if (driver.isEmpty())
        driver = QStringLiteral("CUPS");
    QString port = info.location();
    if (port.isEmpty())
        port = QStringLiteral("CUPS");
    // The comma separates the fields, so one inside a field becomes a semicolon: printer "A,B"
    // gives "A;B,CUPS,CUPS".
    name.replace(u',', u';');
    driver.replace(u',', u';');
    return name + QLatin1Char(',') + driver + QLatin1Char(',') + port;
}

// The printer the program prints on: the one chosen in its printer set-up,
// else the system default, in the entry form of the default printer.
QString currentPrinter() {
    const PrinterEntry current = Printer::currentEntry();
    if (current.name.isEmpty())
        return QString();
    // Same empty-field fill and comma replacement as defaultPrinter, so both entries share one
    // form.
    QString n = current.name, d = current.driver, p = current.port;
    if (d.isEmpty())
        d = QStringLiteral("CUPS");
    if (p.isEmpty())
        p = QStringLiteral("CUPS");
    n.replace(u',', u';');
    d.replace(u',', u';');
    return n + QLatin1Char(',') + d + QLatin1Char(',') + p;
}

} // namespace

void installDesktopUi() {
    dlg::installWidgetPresenter();
    controlnames::install();
    setPointerReset([] {
        // Override cursors stack; restoring until none is left undoes every nested
        // setOverrideCursor.
        if (qApp)
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
    });
    DesktopProbes probes;
    probes.screenResolution = screenResolution;
    probes.screenBitsPerPixel = screenBits;
    probes.installedFontCount = fontCount;
    probes.soundCardPresent = soundCard;
    probes.defaultPrinterEntry = defaultPrinter;
    probes.currentPrinterEntry = currentPrinter;
    setDesktopProbes(probes);
}

} // namespace brivex
