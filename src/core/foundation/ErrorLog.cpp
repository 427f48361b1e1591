/*
 * Writes the error log as one report. WriteErrorLog resolves the log path, then writes the header,
 * the error, the program, printer, memory, OS, hardware and font keys, each through tryStep, so
 * one failing key skips only itself. A busy flag set by BusyGuard for the whole call makes a
 * nested call, such as a write failure reporting itself, return at once. Version and build come
 * from the compile-time constants, not from the stored settings.
 */
#include "core/foundation/ErrorLog.h"

#include "core/formats/IniFile.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/SystemReport.h"
#include "core/foundation/modGlobal.h"
#include "core/platform/DateFormat.h"
#include "core/platform/ProgramFolder.h"

namespace brivex {

namespace {

bool g_busy = false;

// The destructor clears the flag on every way out, including the early return when no path is
// found.
struct BusyGuard {
    BusyGuard() { g_busy = true; }
    ~BusyGuard() { g_busy = false; }
};

QString versionText() {
    return QString::number(VersionMajor) + QLatin1Char('.') + QString::number(VersionMinor);
}

QString buildText() { return QString::number(VersionRevision); }

} // namespace

bool ErrorLogBusy() { return g_busy; }

// Writes the latest error and the system report key by key. Every step runs
// even when an earlier one failed; nothing is shown and nothing is raised. A
// call made while the log is being written (a failing write reporting itself)
// returns at once.
void WriteErrorLog(int number, const QString &description, const QString &label) {
    if (g_busy)
        return;
    BusyGuard guard;

    QString file;
    QString blaster;
    tryStep([&] { file = errorLogPath(); });
    // With no log path there is nowhere to write, so the call ends without a report.
    if (file.isEmpty())
        return;
    // The whole report is one replacement of the log file; a log that cannot
    // be written is passed over.
    ini::WriteBatch batch;
    tryStep([&] {
        // The lower-case variable is read first; the upper-case one is used only when the first is
        // unset or empty.
        blaster = qEnvironmentVariable("blaster");
        if (blaster.isEmpty())
            blaster = qEnvironmentVariable("BLASTER");
    });
    // value is a callable, run inside tryStep, so an error while computing a value skips that key
    // just as a failing write does.
    auto put = [&](const char *section, const char *key, auto &&value) {
        tryStep([&] {
            INISetValue(file, QString::fromUtf8(section), QString::fromUtf8(key), value());
        });
    };

    // The section name carries the major and minor version, e.g. "Brivex 1.4 Fehler-Log-Datei".
    const QString header =
        QStringLiteral("Brivex %1 Fehler-Log-Datei")
            .arg(QString::number(VersionMajor) + QLatin1Char('.') + QString::number(VersionMinor));
    tryStep([&] {
        INISetValue(file, header, QStringLiteral("Datei"),
                    QStringLiteral("Fehlerprotokoll mit Systembericht"));
    });
    tryStep(
        [&] { INISetValue(file, header, QStringLiteral("Bitte per eMail an"), supportAddress()); });

    put("Fehlermeldung", "Datum", [] { return currentDateText(); });
    put("Fehlermeldung", "Zeit", [] { return currentTimeText(); });
    put("Fehlermeldung", "Fehlernummer", [&] { return QString::number(number); });
    put("Fehlermeldung", "Fehlerbeschreibung", [&] { return description; });
    put("Fehlermeldung", "Fehlerprozedur", [&] { return label; });

    put("ProgInfo", "Version", [] { return versionText(); });
    put("ProgInfo", "Build", [] { return buildText(); });
    put("ProgInfo", "App-Path", [] { return programFolder(); });

    QString pName, pDriver, pPort;
    // Read once for the three printer keys; if the read fails they are written with whatever the
    // empty strings still hold.
    tryStep([&] { ReadDefaultPrinter(pName, pDriver, pPort); });
    put("PrinterInfo", "Druckername", [&] { return pName; });
    put("PrinterInfo", "Druckertreiber", [&] { return pDriver; });
    put("PrinterInfo", "Druckerport", [&] { return pPort; });

    MemoryStatus mem;
    tryStep([&] { mem = queryMemoryStatus(); });
    put("Memory", "physischer Speicher", [&] { return formatByteCount(mem.totalPhys); });
    put("Memory", "physischer Speicher frei", [&] { return formatByteCount(mem.availPhys); });
    put("Memory", "Virtueller Speicher", [&] { return formatByteCount(mem.totalPageFile); });
    put("Memory", "Virtueller Speicher frei", [&] { return formatByteCount(mem.availPageFile); });

    put("OS-Information", "Betriebssystem", [] { return Betriebssystem() + QLatin1Char(')'); });
    put("OS-Information", "Computername", [] { return ReadComputerName(); });
    put("OS-Information", "Windows Verzeichnis", [] { return windowsFolder(); });
    put("OS-Information", "Windows System Verzeichnis", [] { return systemFolder(); });

    put("Hardware-Info", "Prozessoren", [] { return QString::number(processorCount()); });
    put("Hardware-Info", "Prozessor", [] { return processorName(); });
    put("Hardware-Info", "Bildschirmauflösung", [] { return screenResolutionText(); });
    put("Hardware-Info", "Darstellbare Farben",
        [] { return colourCountText(screenBitsPerPixel()); });

    bool sound = false;
    // If the sound query fails, sound stays false and the card is reported as "nicht vorhanden".
    tryStep([&] { sound = SoundCardPresent(); });
    put("Hardware-Info", "Soundkarte Status", [&] {
        return sound ? QStringLiteral("Betriebsbereit") : QStringLiteral("nicht vorhanden");
    });
    // The sound settings key is written only when a card is present.
    if (sound)
        put("Hardware-Info", "Soundkarte Einstellungen", [&] { return blaster; });

    put("Fonts", "Installierte Schriftarten", [] { return QString::number(installedFontCount()); });
}

} // namespace brivex
