/*
 * Gathers the facts for the error log's system report: memory from /proc/meminfo converted to
 * bytes, the system's name with the kernel's major and minor version, the host name, folders, the
 * processor, and desktop facts. Screen, font, sound and printer queries go through one shared
 * DesktopProbes copy that setDesktopProbes fills. Each reader first checks whether its function is
 * set and otherwise answers with an empty text, zero or false, so setDesktopProbes must run before
 * the report for real values. Printer entries come back as one comma-joined text that
 * splitPrinterEntry cuts into name, driver and port.
 */
#include "core/foundation/SystemReport.h"

#include "core/foundation/ErrorHandling.h"
#include "core/foundation/modGlobal.h"
#include "core/platform/AppError.h"
#include "core/platform/ProgramFolder.h"

#include <QFile>
#include <QLibraryInfo>
#include <QSysInfo>
#include <QThread>
#include <cmath>

namespace brivex {

namespace {

// Empty until setDesktopProbes copies the interface's queries in, and shared by every probe reader
// below.
DesktopProbes g_probes;

QByteArray readProcFile(const char *path) {
    QFile f(QString::fromLatin1(path));
    // A missing or unreadable file gives an empty array: parseMeminfo then yields all-zero figures
    // and processorName falls back to the architecture.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll(); // /proc files report no size: read to the end
}

} // namespace

QString supportAddress() { return QStringLiteral("support@brivex.example"); }

QString errorLogPath() { return joinPath(programFolder(), QStringLiteral("Error.log")); }

// ------------------------------------------------------------------ memory

MemoryStatus parseMeminfo(const QByteArray &text) {
    // memAvail starts at -1 so that a MemAvailable line holding 0 can be told apart from a missing
    // line.
    int64_t memTotal = 0, memAvail = -1, memFree = 0, buffers = 0, cached = 0, swapTotal = 0,
            swapFree = 0;
    for (const QByteArray &raw : text.split('\n')) {
        const int colon = raw.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = raw.left(colon).trimmed();
        // simplified collapses runs of blanks, so "MemTotal:    16384 kB" splits into "16384" and
        // "kB".
        QList<QByteArray> parts = raw.mid(colon + 1).simplified().split(' ');
        if (parts.isEmpty())
            continue;
        bool ok = false;
        int64_t v = parts[0].toLongLong(&ok);
        if (!ok)
            continue;
        // Only a "kB" unit, in any case, scales the value: 16384 kB becomes 16777216 bytes. A
        // number without a unit stays as read, and a line whose first word is not a number is
        // skipped.
        if (parts.size() > 1 && parts[1].toLower() == "kb")
            v *= 1024;
        if (name == "MemTotal")
            memTotal = v;
        else if (name == "MemAvailable")
            memAvail = v;
        else if (name == "MemFree")
            memFree = v;
        else if (name == "Buffers")
            buffers = v;
        else if (name == "Cached")
            cached = v;
        else if (name == "SwapTotal")
            swapTotal = v;
        else if (name == "SwapFree")
            swapFree = v;
    }
    MemoryStatus m;
    m.totalPhys = memTotal;
    // Without a MemAvailable line, free plus buffers plus cached stands in: 100 + 20 + 30 kB gives
    // 153600 bytes.
    m.availPhys = memAvail >= 0 ? memAvail : memFree + buffers + cached;
    m.totalPageFile = swapTotal;
    m.availPageFile = swapFree;
    return m;
}

MemoryStatus queryMemoryStatus() { return parseMeminfo(readProcFile("/proc/meminfo")); }

QString formatByteCount(int64_t bytes, const QLocale &locale) {
    const QString suffix = QStringLiteral(" Byte");
    // Zero gives only the suffix, with no digit.
    if (bytes == 0)
        return suffix;
    QLocale l = locale;
    // Clears OmitGroupSeparator in case the locale passed in carries it, so the digits are always
    // grouped.
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    return l.toString(static_cast<qlonglong>(bytes)) + suffix;
}

// -------------------------------------------------------- operating system

QString windowsVersionText(int major, int minor, int platformId) {
    const QString ver = QString::number(major) + QLatin1Char('.') + QString::number(minor);
    // (4, 10, 1) gives "Windows 98 (4.10". Any other major-4 combination gives an empty text.
    if (major == 4) {
        if (platformId == 2)
            return QStringLiteral("Windows NT (4.") + QString::number(minor);
        if (platformId == 1) {
            if (minor == 0)
                return QStringLiteral("Windows 95 (") + ver;
            if (minor == 10)
                return QStringLiteral("Windows 98 (") + ver;
            if (minor == 90)
                return QStringLiteral("Windows Me (") + ver;
        }
        return QString();
    }
    if (major == 5 && platformId == 2 && minor == 0)
        return QStringLiteral("Windows 2000 (5.0");
    if (major == 5 && platformId == 2 && minor == 1)
        return QStringLiteral("Windows XP (") + ver;
    return QStringLiteral("Anderes Betriebssystem: Version ") + ver;
}

QString Betriebssystem() {
    QString result;
    // Any error inside the lambda is trapped under this name, and result then stays empty.
    trapErrors(QStringLiteral("modGlobal-Betriebssystem"), [&] {
        QString name = QSysInfo::prettyProductName();
        if (name.isEmpty())
            name = QSysInfo::kernelType();
        // Kernel "6.1.0-18-amd64" -> "6.1".
        const QStringList parts = QSysInfo::kernelVersion().split(u'.');
        int major = parts.value(0).toInt();
        QString minorText;
        // Keeps only the leading digits of the second part, so "1-rc3" gives 1. A missing part
        // gives 0.
        for (QChar c : parts.value(1)) {
            if (!c.isDigit())
                break;
            minorText += c;
        }
        result = name + QStringLiteral(" (") + QString::number(major) + QLatin1Char('.') +
                 QString::number(minorText.toInt());
    });
    return result;
}

QString ReadComputerName() { return QSysInfo::machineHostName(); }

QString windowsFolder() { return resourceFolder(); }

QString systemFolder() { return QLibraryInfo::path(QLibraryInfo::LibrariesPath); }

// ---------------------------------------------------------------- hardware

QString processorText(uint32_t type) {
    struct Row {
        uint32_t mask;
        const char *text;
    };
    static const Row later[] = {
        {586, "Prozessortyp Pentium (586)"}, {860, "Prozessortyp Intel 860"},
        {2000, "Prozessortyp MIPS R2000"},   {3000, "Prozessortyp MIPS R3000"},
        {4000, "Prozessortyp MIPS R4000"},   {21064, "Prozessortyp ALPHA 21064"},
        {601, "Prozessortyp PPC 601"},       {603, "Prozessortyp PPC 603"},
        {604, "Prozessortyp PPC 604"},       {620, "Prozessortyp PPC 620"},
    };
    auto holds = [type](uint32_t mask) { return (type & mask) == mask; };
    QString text = QStringLiteral("Prozessortyp unbekannt");
    if (holds(486))
        text = QStringLiteral("486");
    else if (holds(386))
        text = QStringLiteral("Prozessortyp 386");
    // The table is checked after the 486/386 test and the loop never stops early, so the last row
    // whose bits are all set in type decides the text. Type 0 matches no mask and stays
    // "unbekannt".
    for (const Row &r : later)
        if (holds(r.mask))
            text = QString::fromLatin1(r.text);
    return text;
}

QString processorName() {
    for (const QByteArray &line : readProcFile("/proc/cpuinfo").split('\n')) {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        // Three key spellings are accepted, and the first one with a non-empty value wins.
        if (key == "model name" || key == "Model" || key == "cpu model") {
            const QString v = QString::fromUtf8(line.mid(colon + 1)).simplified();
            if (!v.isEmpty())
                return v;
        }
    }
    const QString arch = QSysInfo::currentCpuArchitecture();
    // With no model line, x86 machines are described through processorText(586).
    if (arch == QLatin1String("x86_64") || arch == QLatin1String("i386"))
        return processorText(586);
    return arch;
}

int processorCount() { return QThread::idealThreadCount(); }

QString screenResolutionText() {
    return g_probes.screenResolution ? g_probes.screenResolution() : QString();
}

QString colourCountText(int bitsPerPixel) {
    // A negative count is clamped to 0, which gives "1". Below 64 the shift is exact, so 24 gives
    // "16777216". From 64 on the shift would overflow, so ldexp computes the power as a double
    // printed without decimals.
    if (bitsPerPixel < 0)
        bitsPerPixel = 0;
    if (bitsPerPixel < 64)
        return QString::number(uint64_t(1) << bitsPerPixel);
    return QString::number(std::ldexp(1.0, bitsPerPixel), 'f', 0);
}

int screenBitsPerPixel() { return g_probes.screenBitsPerPixel ? g_probes.screenBitsPerPixel() : 0; }

int installedFontCount() { return g_probes.installedFontCount ? g_probes.installedFontCount() : 0; }

bool SoundCardPresent() {
    try {
        // An unset probe gives false, and a probe that throws also counts as no sound card.
        return g_probes.soundCardPresent && g_probes.soundCardPresent();
    } catch (...) {
        return false;
    }
}

// ----------------------------------------------------------------- printer

void splitPrinterEntry(const QString &entry, QString &name, QString &driver, QString &port) {
    if (entry.isEmpty()) {
        name.clear();
        driver.clear();
        port.clear();
        return;
    }
    const qsizetype first = entry.indexOf(u',');
    // The second comma is searched only after a first one is found. With fewer than two commas,
    // AppError is thrown before any output is touched. For example, "P,drv,LPT1:,x" gives name
    // "P", driver "drv" and port "LPT1:,x".
    const qsizetype second = first < 0 ? -1 : entry.indexOf(u',', first + 1);
    if (second < 0)
        throw AppError(err::InvalidArgument);
    name = entry.left(first);
    driver = entry.mid(first + 1, second - first - 1);
    port = entry.mid(second + 1);
}

QString defaultPrinterEntry() {
    return g_probes.defaultPrinterEntry ? g_probes.defaultPrinterEntry() : QString();
}

void ReadDefaultPrinter(QString &name, QString &driver, QString &port) {
    // The printer the program prints on: the one chosen in its printer set-up,
    // else the system default. Same entry form as defaultPrinterEntry().
    const QString current =
        g_probes.currentPrinterEntry ? g_probes.currentPrinterEntry() : QString();
    // An unset probe yields an empty entry, which clears all three outputs instead of throwing.
    splitPrinterEntry(current, name, driver, port);
}

// Copies the functions into the shared struct, so later changes to the caller's struct have no
// effect.
void setDesktopProbes(const DesktopProbes &probes) { g_probes = probes; }

} // namespace brivex
