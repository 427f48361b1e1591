/*
 * Tests of the error log writer and of the system report helpers whose texts it writes. The first
 * three tests call WriteErrorLog, directly or through trapErrors. They read Error.log back from
 * the test environment's home with IniDocument and check section and key order, values, and the
 * raw Windows-1252 bytes with CRLF line ends. The fourth test makes the log read-only and expects
 * the write to be dropped with no box beyond the handler's own. The SystemReportValues tests feed
 * fixed inputs to the formatting and parsing helpers, then make a few live queries of the machine.
 */
#include "TestEnv.h"
#include "core/formats/IniFile.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/ErrorLog.h"
#include "core/foundation/SystemReport.h"
#include "core/foundation/modGlobal.h"
#include "core/platform/AppError.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "platform/Printer.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>

using namespace brivex;
using brivex::test::readBytes;
using brivex::test::writeBytes;

namespace {
// Builds a QString from a UTF-8 literal, so the umlauts in the German section and key names arrive
// intact.
QString S(const char *s) { return QString::fromUtf8(s); }
} // namespace

// The fixture supplies env, whose file() and home() locate the log and the program path the log
// must report.
class ErrorLogTest : public brivex::test::BrivexTest {};

TEST_F(ErrorLogTest, WritesEverySectionAndKeyInOrderAsWindows1252CrLf) {
    QElapsedTimer t;
    t.start();
    WriteErrorLog(13, S("Typen unverträglich"), S("MAIN-Calc"));
    // The time is only printed for information; no test asserts a limit on it.
    std::cout << "[ INFO ] WriteErrorLog took " << t.elapsed() << " ms\n";
    const QString log = env.file(S("Error.log"));
    ASSERT_TRUE(QFile::exists(log));
    const IniDocument doc(log);
    // QStringList equality compares order, so the sections must appear in exactly this sequence.
    EXPECT_EQ(doc.sectionNames(),
              (QStringList{S("Brivex 1.4 Fehler-Log-Datei"), S("Fehlermeldung"), S("ProgInfo"),
                           S("PrinterInfo"), S("Memory"), S("OS-Information"), S("Hardware-Info"),
                           S("Fonts")}));
    // value(1) yields an empty string when the header section has fewer than two keys, so a short
    // section fails the comparison instead of crashing.
    EXPECT_EQ(doc.keyNames(S("Brivex 1.4 Fehler-Log-Datei")).value(1), S("Bitte per eMail an"));
    EXPECT_EQ(doc.keyNames(S("Fehlermeldung")),
              (QStringList{S("Datum"), S("Zeit"), S("Fehlernummer"), S("Fehlerbeschreibung"),
                           S("Fehlerprozedur")}));
    EXPECT_EQ(doc.keyNames(S("ProgInfo")), (QStringList{S("Version"), S("Build"), S("App-Path")}));
    EXPECT_EQ(doc.keyNames(S("PrinterInfo")),
              (QStringList{S("Druckername"), S("Druckertreiber"), S("Druckerport")}));
    EXPECT_EQ(doc.keyNames(S("Memory")),
              (QStringList{S("physischer Speicher"), S("physischer Speicher frei"),
                           S("Virtueller Speicher"), S("Virtueller Speicher frei")}));
    EXPECT_EQ(doc.keyNames(S("OS-Information")),
              (QStringList{S("Betriebssystem"), S("Computername"), S("Windows Verzeichnis"),
                           S("Windows System Verzeichnis")}));
    QStringList hw{S("Prozessoren"), S("Prozessor"), S("Bildschirmauflösung"),
                   S("Darstellbare Farben"), S("Soundkarte Status")};
    // The sound settings key is written only when a sound card is found, so the expected key list
    // is built to match this machine.
    if (SoundCardPresent())
        hw << S("Soundkarte Einstellungen");
    EXPECT_EQ(doc.keyNames(S("Hardware-Info")), hw);
    EXPECT_EQ(doc.keyNames(S("Fonts")), QStringList{S("Installierte Schriftarten")});

    EXPECT_EQ(doc.value(S("Fehlermeldung"), S("Datum")),
              brivex::clock::today().toString(S("dd.MM.yyyy")));
    EXPECT_EQ(doc.value(S("Fehlermeldung"), S("Fehlernummer")), S("13"));
    EXPECT_EQ(doc.value(S("ProgInfo"), S("Version")), S("1.4"));
    EXPECT_EQ(doc.value(S("ProgInfo"), S("App-Path")), env.home());
    // The memory figures come from formatByteCount, which always ends its text with " Byte".
    EXPECT_TRUE(doc.value(S("Memory"), S("physischer Speicher")).endsWith(S(" Byte")));
    // The operating system text must end in ')', which closes the "(major.minor" opened by
    // windowsVersionText.
    EXPECT_TRUE(doc.value(S("OS-Information"), S("Betriebssystem")).endsWith(u')'));
    EXPECT_EQ(doc.value(S("Hardware-Info"), S("Bildschirmauflösung")), screenResolutionText());
    EXPECT_GT(doc.value(S("Fonts"), S("Installierte Schriftarten")).toInt(), 0);

    const QByteArray bytes = readBytes(log);
    EXPECT_TRUE(bytes.startsWith("[Brivex 1.4 Fehler-Log-Datei]\r\n"));
    // \xe4 and \xf6 are the single-byte Windows-1252 forms of ä and ö, so these matches show the
    // file is not written as UTF-8.
    EXPECT_TRUE(bytes.contains("\r\nFehlerbeschreibung=Typen unvertr\xe4glich\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nBildschirmaufl\xf6sung="));
    EXPECT_FALSE(bytes.contains("\n\n"));
    // When the count of '\n' equals the count of "\r\n", there is no bare line feed anywhere in
    // the file.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

// A second error, raised as an AppError inside trapErrors, overwrites the first one's values. Its
// description contains CRLF and a bracketed part, yet it must read back unchanged. The counts at
// the end show that it neither added a line nor looked like a section header.
TEST_F(ErrorLogTest, TheSecondErrorReplacesTheFirstAndKeepsOneLineEach) {
    WriteErrorLog(13, S("Typen unverträglich"), S("MAIN-Calc"));
    trapErrors(S("OPTIONS-cmdOK_Click"),
               [] { throw AppError(9, S("Index außerhalb\r\n[des gültigen Bereichs]")); });
    const IniDocument doc(env.file(S("Error.log")));
    EXPECT_EQ(doc.value(S("Fehlermeldung"), S("Fehlernummer")), S("9"));
    EXPECT_EQ(doc.value(S("Fehlermeldung"), S("Fehlerbeschreibung")),
              S("Index außerhalb\r\n[des gültigen Bereichs]"));
    EXPECT_EQ(doc.value(S("Fehlermeldung"), S("Fehlerprozedur")), S("OPTIONS-cmdOK_Click"));
    EXPECT_EQ(doc.sectionNames().size(), 8);
    EXPECT_EQ(doc.keyNames(S("Fehlermeldung")).size(), 5);
}

TEST_F(ErrorLogTest, SoundSettingsKeyIsWrittenOnlyWithASoundDevice) {
    const QString log = env.file(S("Error.log"));
    // The log starts with an old sound settings value, so the test can see whether the writer
    // touches that key.
    writeBytes(log, QByteArray("[Hardware-Info]\r\nSoundkarte Einstellungen=A220 I5 D1\r\n"));
    // The environment variable is the source the test expects for the settings when a device is
    // present.
    qputenv("blaster", "A240 I7");
    WriteErrorLog(5, S("x"), S("y"));
    // Unset at once, so later tests do not see the variable.
    qunsetenv("blaster");
    const IniDocument doc(log);
    if (SoundCardPresent()) {
        EXPECT_EQ(doc.value(S("Hardware-Info"), S("Soundkarte Status")), S("Betriebsbereit"));
        EXPECT_EQ(doc.value(S("Hardware-Info"), S("Soundkarte Einstellungen")), S("A240 I7"));
    } else {
        EXPECT_EQ(doc.value(S("Hardware-Info"), S("Soundkarte Status")), S("nicht vorhanden"));
        EXPECT_EQ(doc.value(S("Hardware-Info"), S("Soundkarte Einstellungen")), S("A220 I5 D1"));
    }
}

TEST_F(ErrorLogTest, AnUnwritableLogIsLostSilently) {
    const QString log = env.file(S("Error.log"));
    writeBytes(log, "[x]\r\n");
    // The log is made read-only so the write fails.
    QFile::setPermissions(log, QFileDevice::ReadOwner);
    trapErrors(S("MAIN-Calc"), [] { throw AppError(err::Overflow); });
    // Write permission is restored so the environment can remove the file afterwards.
    QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readBytes(log), QByteArray("[x]\r\n"));
    EXPECT_EQ(dlg::shownBoxes().size(), 1u); // the handler's own box only
}

TEST(SystemReportValues, MemoryFiguresAre64BitAndGroupedInThrees) {
    const QLocale de(QLocale::German, QLocale::Germany);
    // The German locale groups thousands with '.'. Zero gives no digits at all, only " Byte".
    EXPECT_EQ(formatByteCount(1234567, de), S("1.234.567 Byte"));
    EXPECT_EQ(formatByteCount(0, de), S(" Byte"));
    EXPECT_EQ(formatByteCount(999, de), S("999 Byte"));
    // 68719476736 is 2^36, far beyond 32 bits, so the count must be 64-bit throughout.
    EXPECT_EQ(formatByteCount(68719476736LL, de), S("68.719.476.736 Byte"));
    const MemoryStatus m = parseMeminfo(
        "MemTotal:       67108864 kB\nMemFree:  1000 kB\nMemAvailable:   4294967297 kB\n"
        "SwapTotal:  0 kB\nSwapFree:  0 kB\n");
    // meminfo values are in kB and are multiplied by 1024: 67108864 kB × 1024 = 68719476736.
    // MemAvailable, at 4294967297 kB, is itself above 2^32.
    EXPECT_EQ(m.totalPhys, 68719476736LL);
    EXPECT_EQ(m.availPhys, 4294967297LL * 1024);
    EXPECT_EQ(m.totalPageFile, 0);
    // Older kernels without MemAvailable.
    EXPECT_EQ(parseMeminfo("MemFree: 1 kB\nBuffers: 2 kB\nCached: 3 kB\n").availPhys, 6 * 1024);
    EXPECT_GT(queryMemoryStatus().totalPhys, int64_t(0));
}

TEST(SystemReportValues, ColoursProcessorsAndWindowsVersions) {
    // The colour count is 2 to the power of the bit depth. At 32 bits this is 4294967296, which
    // does not fit in 32 bits.
    EXPECT_EQ(colourCountText(4), S("16"));
    EXPECT_EQ(colourCountText(16), S("65536"));
    EXPECT_EQ(colourCountText(24), S("16777216"));
    EXPECT_EQ(colourCountText(32), S("4294967296"));

    struct P {
        uint32_t type;
        const char *text;
    };
    const P procs[] = {{386, "Prozessortyp 386"},           {486, "486"},
                       {586, "Prozessortyp Pentium (586)"}, {860, "Prozessortyp PPC 604"},
                       {603, "Prozessortyp PPC 603"},       {4000, "Prozessortyp MIPS R4000"},
                       {0, "Prozessortyp unbekannt"}};
    // Each code must map to exactly its text; 486 alone gives the bare "486" with no prefix.
    for (const auto &p : procs)
        EXPECT_EQ(processorText(p.type), S(p.text)) << p.type;

    struct V {
        int major, minor, platform;
        const char *text;
    };
    // Known versions give a name and "(major.minor" with no closing parenthesis. Unlisted versions
    // on the same platforms give "Anderes Betriebssystem: Version x.y", and two combinations give
    // an empty text.
    const V vers[] = {{5, 1, 2, "Windows XP (5.1"},
                      {4, 0, 2, "Windows NT (4.0"},
                      {6, 1, 2, "Anderes Betriebssystem: Version 6.1"},
                      {5, 0, 2, "Windows 2000 (5.0"},
                      {4, 10, 1, "Windows 98 (4.10"},
                      {4, 90, 1, "Windows Me (4.90"},
                      {4, 0, 1, "Windows 95 (4.0"},
                      {4, 20, 1, ""},
                      {4, 0, 3, ""},
                      {5, 2, 2, "Anderes Betriebssystem: Version 5.2"},
                      {5, 0, 1, "Anderes Betriebssystem: Version 5.0"}};
    for (const auto &v : vers)
        EXPECT_EQ(windowsVersionText(v.major, v.minor, v.platform), S(v.text))
            << v.major << "." << v.minor;
    EXPECT_FALSE(Betriebssystem().isEmpty());
}

TEST(SystemReportValues, PrinterEntrySplitsAtTheFirstTwoCommas) {
    struct C {
        const char *entry;
        const char *name, *driver, *port;
    };
    // Each output is preset to "alt", so an empty result proves it was overwritten. The port keeps
    // any commas after the second one, as in "cups,pdf:/,x".
    const C cases[] = {{"", "", "", ""},
                       {"HP LaserJet,winspool,Ne00:", "HP LaserJet", "winspool", "Ne00:"},
                       {"PDF,cups-pdf,cups,pdf:/,x", "PDF", "cups-pdf", "cups,pdf:/,x"},
                       {",,", "", "", ""}};
    for (const auto &c : cases) {
        QString n = S("alt"), d = S("alt"), p = S("alt");
        splitPrinterEntry(S(c.entry), n, d, p);
        EXPECT_EQ(n, S(c.name)) << c.entry;
        EXPECT_EQ(d, S(c.driver)) << c.entry;
        EXPECT_EQ(p, S(c.port)) << c.entry;
    }
    // Entries with fewer than two commas are rejected with AppError number 5.
    for (const char *bad : {"nur Name", "Name,Treiber"}) {
        QString n, d, p;
        try {
            splitPrinterEntry(S(bad), n, d, p);
            ADD_FAILURE() << bad;
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, 5);
        }
    }
    // The machine's own entry always splits. It names the printer the
    // program prints on: the chosen one, else the system default, else the
    // first installed one (a machine may have printers but no default).
    QString n, d, p;
    EXPECT_NO_THROW(ReadDefaultPrinter(n, d, p));
    // The name is empty exactly when no printer is installed.
    EXPECT_EQ(n.isEmpty(), Printer::installed().isEmpty());
    if (!defaultPrinterEntry().isEmpty()) {
        EXPECT_FALSE(n.isEmpty());
    }
}
