// The program killed right after each file replacement of a start and an
// exit: every data file is afterwards either the old one or the new one, no
// section is missing, and the next start goes through with nothing left over.
#include "TestEnv.h"
#include "platform/IniFile.h"
#include "support/KillRun.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

using namespace brivex;
using namespace brivex::test;

namespace {

const QStringList kDataFiles = {QStringLiteral("Tandrel.ini"), QStringLiteral("Brivex.ini"),
                                QStringLiteral("Termine.ini")};

class KillTest : public BrivexTest {
  protected:
    HelperOutcome run(int killAfter) {
        return runHelper(QStringLiteral(KILL_HELPER_EXE), {QString::number(killAfter)}, env);
    }
    // Every file below both folders, by relative path.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> files;
        for (const QString &root : {env.home(), env.config()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                files.insert(path, readBytes(path));
            }
        }
        return files;
    }
    void restore(const QMap<QString, QByteArray> &files) const {
        for (const QString &root : {env.home(), env.config()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                QFile::remove(it.next());
        }
        for (auto it = files.begin(); it != files.end(); ++it)
            writeBytes(it.key(), it.value());
    }
    static QStringList sections(const QByteArray &bytes) {
        return IniDocument::fromBytes(bytes).sectionNames();
    }
};

TEST_F(KillTest, EveryFileIsOldOrNewAfterAKillAtAnyReplacement) {
    // A first run creates the files and the store.
    ASSERT_EQ(run(0).exitCode, 0);
    // The old state: files as another editor left them (LF line ends, which
    // the program writes back as CR LF), with tables and appointments.
    writeBytes(
        env.file(QStringLiteral("Brivex.ini")),
        "[Brivex 1.4 Rabatte-INI-Datei]\nVersion=1.4\n[Einstellungen]\nIndexp1=1\nIndexp2=1\n"
        "[Rabatte]\n5.00 EUR\n7.50 EUR\n[RabatteTip]\nMontage\nAnfahrt\n[Rabatte2]\n2.00 EUR\n"
        "[RabatteTip2]\nStammkunde\n[Versalienh\xf6he]\n");
    writeBytes(env.file(QStringLiteral("Tandrel.ini")),
               "[Brivex 1.4 INI-Datei]\nVersion=1.4\n[Einstellungen]\nMwst=19\nMa\xdf"
               "einheit=mm\nIndex1=3\n"
               "Index2=2\nTVorn=0\nLZ=1\nSnd=\n");
    writeBytes(
        env.file(QStringLiteral("Termine.ini")),
        "[Termine]\n0=01.01.2999   10:00 Schild abholen\n1=02.01.2999   11:30 Folie bestellen\n"
        "[TermineAlt]\n0=01.01.2001   09:00 Alter Termin\n");
    const QMap<QString, QByteArray> before = snapshot();

    // A whole start and exit gives the new files.
    const HelperOutcome full = run(0);
    ASSERT_EQ(full.exitCode, 0) << full.out.toStdString();
    const int count = full.count();
    ASSERT_GE(count, 0) << full.out.toStdString();
    // One replacement per file and change: the planner's list at the start
    // (its line ends change), then at the exit the two settings files; the
    // planner's list is the same at the exit and stays as it is.
    EXPECT_EQ(count, 3) << full.out.toStdString();
    QMap<QString, QByteArray> after;
    for (const QString &name : kDataFiles)
        after.insert(name, readBytes(env.file(name)));
    for (const QString &name : kDataFiles)
        EXPECT_NE(after[name], before[env.file(name)]) << name.toStdString();

    for (int k = 1; k <= count; ++k) {
        restore(before);
        const HelperOutcome killed = run(k);
        EXPECT_EQ(killed.exitCode, 9) << k;
        for (const QString &name : kDataFiles) {
            const QByteArray now = readBytes(env.file(name));
            const QByteArray old = before[env.file(name)];
            EXPECT_TRUE(now == old || now == after[name])
                << name.toStdString() << " after kill " << k;
            EXPECT_EQ(sections(now), sections(after[name]))
                << name.toStdString() << " after kill " << k;
        }
        // The next start and exit go through and end with the new files.
        const HelperOutcome next = run(0);
        EXPECT_EQ(next.exitCode, 0) << k;
        for (const QString &name : kDataFiles)
            EXPECT_EQ(sections(readBytes(env.file(name))), sections(after[name]))
                << name.toStdString() << k;
    }
}

// A save cut short leaves its temporary file: the next start removes it and
// leaves every other file alone.
TEST_F(KillTest, LeftoversOfACutSaveAreRemovedAtTheNextStart) {
    ASSERT_EQ(run(0).exitCode, 0);
    writeBytes(env.file(QStringLiteral("Brivex.ini.Ab3xZ9")), "[Rabatte]\n");
    writeBytes(env.file(QStringLiteral("Termine.ini.q1W2e3")), "");
    writeBytes(env.file(QStringLiteral("Notizen.txt")), "bleibt");
    writeBytes(env.file(QStringLiteral("Brivex.ini.alt")), "bleibt");
    ASSERT_EQ(run(0).exitCode, 0);
    EXPECT_FALSE(QFile::exists(env.file(QStringLiteral("Brivex.ini.Ab3xZ9"))));
    EXPECT_FALSE(QFile::exists(env.file(QStringLiteral("Termine.ini.q1W2e3"))));
    EXPECT_TRUE(QFile::exists(env.file(QStringLiteral("Notizen.txt"))));
    EXPECT_TRUE(QFile::exists(env.file(QStringLiteral("Brivex.ini.alt"))));
    EXPECT_TRUE(
        IniDocument(env.file(QStringLiteral("Brivex.ini"))).hasSection(QStringLiteral("Rabatte")));
}

} // namespace
