// Entry point of the core's tests: no GUI application, German locale,
// dialogs in test mode. The core links Qt Core only, so these tests show
// that it runs without a display.
#include "TestEnv.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brivex"));
    brivex::dlg::setTestMode(true);
    ::testing::InitGoogleTest(&argc, argv);
    brivex::test::resetSeamsAroundEveryTest();
    return RUN_ALL_TESTS();
}
