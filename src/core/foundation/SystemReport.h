#pragma once
// The system queries behind the error log's system report, and the values
// they give on this platform.
#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>

namespace brivex {

// What the report asks of the desktop: screen, fonts, sound and printers.
// The user interface installs the real queries at start
// (platform/DesktopUi.h); without them the answers are empty.
struct DesktopProbes {
    std::function<QString()> screenResolution; // "1280x1024", "" without a screen
    std::function<int()> screenBitsPerPixel;
    std::function<int()> installedFontCount;
    std::function<bool()> soundCardPresent;
    std::function<QString()> defaultPrinterEntry; // name "," driver "," port
    std::function<QString()> currentPrinterEntry; // the printer the program prints on
};
void setDesktopProbes(const DesktopProbes &probes);

// The address users send "Error.log" to ("Bitte per eMail an").
QString supportAddress();
// Path of the error log: the program folder joined with "Error.log".
QString errorLogPath();
// True while WriteErrorLog runs (its own writes then report nothing).
bool ErrorLogBusy();

// Memory figures, in bytes (64-bit: machines have more than 2 GB).
struct MemoryStatus {
    int64_t totalPhys = 0;
    int64_t availPhys = 0;
    int64_t totalPageFile = 0;
    int64_t availPageFile = 0;
};
// From /proc/meminfo: MemTotal, MemAvailable (or MemFree + Buffers + Cached),
// SwapTotal, SwapFree.
MemoryStatus queryMemoryStatus();
MemoryStatus parseMeminfo(const QByteArray &text);
// "###,###,###,###,###,###" with the locale's group separator and " Byte":
// 1234567 -> "1.234.567 Byte" (German), 0 -> " Byte".
QString formatByteCount(int64_t bytes, const QLocale &locale = QLocale());

// Name and version of the operating system without the closing parenthesis:
// the distribution's name, " (", the kernel's major "." minor. Errors follow
// the convention ("modGlobal-Betriebssystem") and give "".
QString Betriebssystem();
// The classic classification by version numbers (platform 1: the 95 family,
// 2: the NT family), without the closing parenthesis.
QString windowsVersionText(int major, int minor, int platformId);
// The computer's network name.
QString ReadComputerName();
// The program's "Windows folder" (its shipped resources) and the system's
// library folder in place of the Windows system folder.
QString windowsFolder();
QString systemFolder();

// Processor text by the classic type masks (486, 386, 586, ...).
QString processorText(uint32_t type);
// This machine's processor: the model name the system reports, else the text
// of its type.
QString processorName();
int processorCount();
// "1280x1024" of the primary screen ("" without one) and 2 to the power of its
// bits per pixel.
QString screenResolutionText();
QString colourCountText(int bitsPerPixel);
int screenBitsPerPixel();
int installedFontCount();

// True when at least one audio output device exists; false on any error.
bool SoundCardPresent();
// The default printer as name, driver and port ("" for all three without a
// default printer). The entry is built as name "," driver "," port, commas in
// name and driver replaced by ";", and split by splitPrinterEntry.
void ReadDefaultPrinter(QString &name, QString &driver, QString &port);
QString defaultPrinterEntry();
// Splits name "," driver "," port; the port keeps further commas. An empty
// entry gives three empty texts; fewer than two commas raise error 5.
void splitPrinterEntry(const QString &entry, QString &name, QString &driver, QString &port);

} // namespace brivex
