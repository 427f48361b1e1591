// Where the data lives: BRIVEX_HOME, else a portable copy's own folder (a
// marker file beside the executable), else the user's data folder, and what
// chose it, as the messages say it; never the
// folder of the executable by accident. Caches go to the user's cache folder.
#include "TestEnv.h"
#include "core/platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace brivex {
namespace {

class ProgramFolderTest : public test::BrivexTest {};

TEST_F(ProgramFolderTest, TheRuleTakesHomeThenAPortableCopyThenTheUsersDataFolder) {
    const QString portable = env.temp() + QStringLiteral("/tragbar");
    const QString plain = env.temp() + QStringLiteral("/installiert");
    const QString markerFolder = env.temp() + QStringLiteral("/ordner-als-marke");
    QDir().mkpath(portable);
    QDir().mkpath(plain);
    QDir().mkpath(markerFolder + QStringLiteral("/brivex.portable"));
    test::writeBytes(portable + QStringLiteral("/brivex.portable"), "");
    const QString data = env.temp() + QStringLiteral("/daten");
    const QString defaultData = QDir::homePath() + QStringLiteral("/.local/share/Brivex");
    struct Case {
        const char *what;
        QString home, exeDir, xdgData, want, chosenBy;
    } cases[] = {
        {"BRIVEX_HOME wins over a portable copy", env.home(), portable, data, env.home(),
         "die Umgebungsvariable BRIVEX_HOME"},
        {"a portable copy keeps its data beside it", "", portable, data, portable,
         QStringLiteral("die Datei \"%1\" neben dem Programm")
             .arg(QDir::toNativeSeparators(portable + QStringLiteral("/brivex.portable")))},
        {"an installed or built program uses the data folder", "", plain, data,
         data + QStringLiteral("/Brivex"), ""},
        {"without XDG_DATA_HOME: ~/.local/share/Brivex", "", plain, "", defaultData, ""},
        {"a folder named like the marker is no marker", "", markerFolder, data,
         data + QStringLiteral("/Brivex"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(programFolderFrom(c.home, c.exeDir, c.xdgData), c.want);
        EXPECT_EQ(programFolderChosenBy(c.home, c.exeDir), c.chosenBy);
    }
    EXPECT_FALSE(QFileInfo::exists(data)) << "the rule creates nothing";
}

// The test program lives in the build folder, which can be written: without
// BRIVEX_HOME the data still goes to the user's data folder, made on demand.
TEST_F(ProgramFolderTest, TheBuildFolderIsNeverTakenByAccident) {
    const QString data = env.temp() + QStringLiteral("/daten");
    qunsetenv("BRIVEX_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    const QString folder = programFolder();
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder, data + QStringLiteral("/Brivex"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_NE(folder, QCoreApplication::applicationDirPath());
    EXPECT_EQ(userDataFolder(), QDir::homePath() + QStringLiteral("/.local/share/Brivex"));
}

TEST_F(ProgramFolderTest, CachesGoToTheUsersCacheFolder) {
    EXPECT_EQ(userCacheFolderPath(), env.cache() + QStringLiteral("/brivex"));
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(userCacheFolderPath(), QDir::homePath() + QStringLiteral("/.cache/brivex"));
}

} // namespace
} // namespace brivex
