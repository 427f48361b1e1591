// Test entry point: offscreen platform, German locale, dialogs in test mode,
// the windows' seams reset with the others before and after each test, the
// sound server of scripts/start-sound.sh also when a test runs on its own.
#include "TestEnv.h"
#include "foundation/DesktopUi.h"
#include "platform/Dialogs.h"
#include "support/WindowSeams.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const char *soundSocket = "/tmp/brivex-pulse/native";
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") &&
        QFileInfo::exists(QString::fromLatin1(soundSocket)))
        qputenv("PULSE_SERVER", QByteArray("unix:") + soundSocket);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivex"));
    brivex::installDesktopUi();
    brivex::dlg::setTestMode(true);
    brivex::test::registerWindowSeamResets();
    ::testing::InitGoogleTest(&argc, argv);
    brivex::test::resetSeamsAroundEveryTest();
    return RUN_ALL_TESTS();
}
