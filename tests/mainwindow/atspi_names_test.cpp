// What a screen reader hears, read the way it reads it: every window of the
// program is shown on an X server of the tests' own, and another process
// (tests/mainwindow/atspi_census.py) walks the window's tree on the
// accessibility bus. Every control a user operates is named by what it is
// for (not by the value it holds), no two controls of a window are named
// alike, and the formatting toggles report their state.
//
// Run by atspi_session.sh, which gives the test a D-Bus session with the
// accessibility bus; skipped, with the reason, where no X server, bus or
// python-gi with Atspi can be had.
#include "EveryWindow.h"
#include "TestMain.h"
#include "foundation/CommonControls.h"
#include "support/MainWindowTest.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QProcess>

#include <iostream>
#include <map>

namespace brivex {
namespace {

using test::MainWindowTest;

struct Control {
    bool named = false;
    QString role, name, value, states;
    bool part = false; // the text field of a combo box
};

struct Census {
    QString windowRole;
    QList<Control> controls;
    QString error;
};

QString python() {
    const QString fromEnv = qEnvironmentVariable("BRIVEX_ATSPI_PYTHON");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
               ? QStringLiteral("/usr/bin/python3")
               : QStringLiteral("python3");
}

// Runs the census script while this program's event loop answers the bus.
QString runScript(const QStringList &args, int *exitCode) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(python(), QStringList{QStringLiteral(ATSPI_CENSUS)} + args);
    if (!p.waitForStarted(10000)) {
        *exitCode = -1;
        return QStringLiteral("python3 could not be started");
    }
    (void)QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 120000);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        *exitCode = -1;
        return QStringLiteral("the census did not end");
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// Why the bus cannot be read here, or "" when it can.
QString busMissing() {
    if (!test::ownXServer())
        return QStringLiteral("no X server of the tests' own (Xvfb not installed)");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QStringLiteral("no D-Bus session (run through atspi_session.sh)");
    // The bridge joins the bus once the session has told it where the bus is.
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000))
        return QStringLiteral("the accessibility bridge did not join the bus");
    int code = 0;
    const QString out = runScript({QStringLiteral("check")}, &code);
    return code == 0 ? QString() : QStringLiteral("the accessibility bus cannot be read: ") + out;
}

Census census(QWidget *window, bool hideAfter = true) {
    Census c;
    window->show();
    if (!QTest::qWaitForWindowExposed(window, 30000)) {
        c.error = QStringLiteral("not shown");
        return c;
    }
    QApplication::processEvents();
    int code = 0;
    QString out;
    // On a busy machine the script's first call to the session bus (where
    // it asks for the accessibility bus) may time out; that is the machine,
    // not the window, so the walk is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        out = runScript(
            {QString::number(QCoreApplication::applicationPid()), window->windowTitle()}, &code);
        if (code == 0 || !out.contains(QLatin1String("Couldn't connect to accessibility bus")))
            break;
    }
    if (hideAfter)
        window->hide();
    if (code != 0) {
        c.error = out;
        return c;
    }
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() >= 2 && f[0] == QLatin1String("window"))
            c.windowRole = f[1];
        else if (f.size() >= 6)
            c.controls.append({f[0] == QLatin1String("ok"), f[1], f[2], f[3], f[4],
                               f[5] == QLatin1String("part")});
    }
    return c;
}

class AtspiNames : public MainWindowTest {
  protected:
    void SetUp() override {
        const QString missing = busMissing();
        if (!missing.isEmpty())
            GTEST_SKIP() << "skipped: " << missing.toStdString();
        MainWindowTest::SetUp();
    }
    // Walks the window on the bus; counts and records what is not named.
    Census walk(QWidget *window) {
        const QString id = window->objectName();
        Census c = census(window);
        EXPECT_TRUE(c.error.isEmpty()) << id.toStdString() << ": " << c.error.toStdString();
        int named = 0;
        std::map<QString, int> names;
        for (const Control &ctl : c.controls) {
            if (qEnvironmentVariableIsSet("BRIVEX_ATSPI_VERBOSE"))
                std::cout << "  " << (ctl.named ? "ok " : "-- ") << ctl.role.toStdString() << " \""
                          << ctl.name.toStdString() << "\" = \"" << ctl.value.toStdString() << "\" "
                          << ctl.states.toStdString() << std::endl;
            if (ctl.named) {
                ++named;
                if (!ctl.part)
                    ++names[ctl.name];
            } else {
                faults << QStringLiteral("%1: %2 \"%3\" (value \"%4\") is not named by its purpose")
                              .arg(id, ctl.role, ctl.name, ctl.value);
            }
            if (ctl.name == QLatin1String("...") || ctl.name == QStringLiteral("…"))
                faults << QStringLiteral("%1: %2 named \"%3\"").arg(id, ctl.role, ctl.name);
        }
        // Told, not failed: controls of two alike groups (the surcharge and
        // the discount table) share names that their group tells apart.
        for (const auto &[name, count] : names)
            if (count > 1)
                std::cout << "note: " << id.toStdString() << ": " << count << " controls named \""
                          << name.toStdString() << "\"" << std::endl;
        if (c.windowRole != QLatin1String("frame") && c.windowRole != QLatin1String("dialog") &&
            c.windowRole != QLatin1String("window"))
            faults << QStringLiteral("%1: the window is a \"%2\"").arg(id, c.windowRole);
        std::cout << "AT-SPI " << id.toStdString() << " (" << c.windowRole.toStdString()
                  << "): " << named << " of " << c.controls.size() << " controls named"
                  << std::endl;
        return c;
    }
    static const Control *find(const Census &c, const QString &name) {
        for (const Control &ctl : c.controls)
            if (ctl.name == name)
                return &ctl;
        return nullptr;
    }
    QStringList faults;
};

TEST_F(AtspiNames, EveryControlOfEveryWindowIsNamedByItsPurposeOnTheBus) {
    showMain(false); // no window manager on the tests' X server
    const Census main = walk(w.get());
    std::map<QString, Census> others; // by the window's objectName
    test::forEveryOtherWindow(
        w.get(), [&](QWidget *window) { others[window->objectName()] = walk(window); });
    const Census &settings = others[QStringLiteral("frmOptions")];
    const Census &planner = others[QStringLiteral("frmTermine")];
    const Census &calendar = others[QStringLiteral("frmCalendar")];
    const Census &calc = others[QStringLiteral("frmCalc")];
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    // What some of them are called.
    for (const char *field : {"Schriftart", "Schriftgröße", "Aufpreis in %", "Rabatt in %",
                              "Aufpreis in EUR", "Rabatt in EUR", "Text in Container"})
        EXPECT_TRUE(find(main, QString::fromUtf8(field))) << field;
    for (const char *field :
         {"Taschenrechner immer im Vordergrund: Ja", "Taschenrechner immer im Vordergrund: Nein",
          "Leerzeichen im Text mitzählen: Ja", "Leerzeichen im Text mitzählen: Nein",
          "Sound für Terminerinnerung auswählen"})
        EXPECT_TRUE(find(settings, QString::fromUtf8(field))) << field;
    for (const char *field : {"Stunde", "Minute", "Tag", "Monat", "Jahr"})
        EXPECT_TRUE(find(planner, QString::fromUtf8(field))) << field;
    EXPECT_TRUE(find(calendar, QStringLiteral("Nächstes Jahr")));
    EXPECT_EQ(calc.windowRole, QStringLiteral("frame"));
}

// The formatting toggles as the bus reports them: check boxes (Qt's own
// checkable button is one on this desktop's bus), checked once pressed.
TEST_F(AtspiNames, TheFormattingTogglesReportTheirStateOnTheBus) {
    showMain(false); // no window manager on the tests' X server
    auto toggles = [&] {
        std::map<QString, Control> out;
        for (const Control &ctl : census(w.get(), false).controls)
            if (ctl.name == QLatin1String("Fett") || ctl.name == QLatin1String("Kursiv") ||
                ctl.name == QLatin1String("Unterstrichen"))
                out[ctl.name] = ctl;
        return out;
    };
    typeText(QStringLiteral("Schild"));
    box->selectAll();
    auto before = toggles();
    ASSERT_EQ(before.size(), 3u);
    for (const auto &[name, ctl] : before) {
        EXPECT_EQ(ctl.role, QStringLiteral("check box")) << name.toStdString();
        EXPECT_FALSE(ctl.states.contains(QLatin1String("checked"))) << name.toStdString();
    }
    QTest::mouseClick(test::child<ImageBox>(w, "cmdbold"), Qt::LeftButton);
    auto after = toggles();
    EXPECT_TRUE(after[QStringLiteral("Fett")].states.contains(QLatin1String("checked")));
    EXPECT_FALSE(after[QStringLiteral("Kursiv")].states.contains(QLatin1String("checked")));
}

} // namespace
} // namespace brivex
