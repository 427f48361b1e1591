// Test entry point: offscreen platform, German locale, dialogs in test mode,
// the windows' seams reset with the others before and after each test.
#include "TestEnv.h"
#include "platform/DesktopUi.h"
#include "platform/Dialogs.h"
#include "support/WindowSeams.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
