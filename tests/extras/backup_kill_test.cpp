// A backup and a restore through the dialog, killed right after each of
// their file writes and renames: the next backup or the next start finds the
// copy cut short and finishes or undoes it, says which, and the four files
// are afterwards all of one age, never a mix of the old set and the new.
#include "TestEnv.h"
#include "support/KillRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <iostream>

using namespace brivex;
using namespace brivex::test;

namespace {

const QStringList kSet = {QStringLiteral("Tandrel.ini"), QStringLiteral("Termine.ini"),
                          QStringLiteral("Brivex.ini"), QStringLiteral("Brivex.pdb")};

using FileSet = QMap<QString, QByteArray>;

// The smaller set: one surcharge, one appointment, one letter height.
void writeSmallSet(const QString &dir) {
    writeBytes(dir + "/Brivex.ini",
               "[Brivex 1.4 Rabatte-INI-Datei]\nVersion=1.4\n[Einstellungen]\nIndexp1=1\n"
               "Indexp2=1\n[Rabatte]\n5 %\n[RabatteTip]\nStammkunde\n[Rabatte2]\n"
               "[RabatteTip2]\n[Versalienh\xf6he]\n");
    writeBytes(dir + "/Tandrel.ini", "[Brivex 1.4 INI-Datei]\nVersion=1.4\n[Einstellungen]\n"
                                     "Mwst=19\nMa\xdf"
                                     "einheit=cm\nIndex1=2\nIndex2=1\nTVorn=0\nLZ=1\nSnd=\n");
    writeBytes(dir + "/Termine.ini",
               "[Termine]\n0=01.01.2999   10:00 Schild abholen\n[TermineAlt]\n");
    writeBytes(dir + "/Brivex.pdb", "[Versalien]\r\n0=50\r\n[Preise]\r\n0=1.40 EUR\r\n");
}

// The larger set: two surcharges and a discount, two appointments, two heights.
void writeLargeSet(const QString &dir) {
    writeBytes(dir + "/Brivex.ini",
               "[Brivex 1.4 Rabatte-INI-Datei]\nVersion=1.4\n[Einstellungen]\nIndexp1=1\n"
               "Indexp2=1\n[Rabatte]\n10 %\n15.00 EUR\n[RabatteTip]\nMontage\nEilzuschlag\n"
               "[Rabatte2]\n2.00 EUR\n[RabatteTip2]\nStammkunde\n[Versalienh\xf6he]\n");
    writeBytes(dir + "/Tandrel.ini", "[Brivex 1.4 INI-Datei]\nVersion=1.4\n[Einstellungen]\n"
                                     "Mwst=16\nMa\xdf"
                                     "einheit=mm\nIndex1=3\nIndex2=2\nTVorn=0\nLZ=1\nSnd=\n");
    writeBytes(dir + "/Termine.ini", "[Termine]\n0=01.01.2999   10:00 Schild abholen\n"
                                     "1=02.01.2999   11:30 Folie bestellen\n[TermineAlt]\n"
                                     "0=01.01.2001   09:00 Alter Termin\n");
    writeBytes(dir + "/Brivex.pdb",
               "[Versalien]\r\n0=50\r\n1=100\r\n[Preise]\r\n0=1.40 EUR\r\n1=2.80 EUR\r\n");
}

class BackupKillTest : public BrivexTest {
  protected:
    void SetUp() override {
        backup = env.temp() + QStringLiteral("/Sicherung");
        QDir().mkpath(backup);
        // A first start makes the store; each set is then made the program's
        // own by a start and an exit, so a plain start leaves it as it is.
        ASSERT_EQ(run("exit").exitCode, 0);
        writeSmallSet(env.home());
        ASSERT_EQ(run("exit").exitCode, 0);
        small = setIn(env.home());
        // The backup folder holds the smaller set, made by a backup.
        ASSERT_EQ(run("backup").exitCode, 0);
        ASSERT_EQ(setIn(backup), small);
        writeLargeSet(env.home());
        ASSERT_EQ(run("exit").exitCode, 0);
        large = setIn(env.home());
        ASSERT_EQ(run("start").exitCode, 0);
        ASSERT_EQ(setIn(env.home()), large);
        ASSERT_NE(small, large);
        for (const QString &name : kSet)
            ASSERT_NE(small[name], large[name]) << name.toStdString();
    }

    HelperOutcome run(const char *mode, int killAfter = 0) {
        return runHelper(QStringLiteral(BACKUP_KILL_HELPER_EXE),
                         {QString::fromLatin1(mode), backup, QString::number(killAfter)}, env);
    }
    static FileSet setIn(const QString &dir) {
        FileSet files;
        for (const QString &name : kSet)
            if (QFile::exists(dir + QLatin1Char('/') + name))
                files.insert(name, readBytes(dir + QLatin1Char('/') + name));
        return files;
    }
    // The folder holds exactly the set (anything a copy left behind goes).
    static void putSet(const QString &dir, const FileSet &files) {
        QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String(".log")))
                QFile::remove(path);
        }
        for (auto i = files.begin(); i != files.end(); ++i)
            writeBytes(dir + QLatin1Char('/') + i.key(), i.value());
    }
    // The entries of the folder other than the four files and the error log.
    static QStringList extras(const QString &dir) {
        QStringList out =
            QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The log and the running copy's lock belong to the program folder.
        for (const QString &name :
             kSet + QStringList{QStringLiteral("Error.log"), QStringLiteral("Brivex.lock")})
            out.removeAll(name);
        return out;
    }

    // Kills the copy after each of its writes; after each kill, next() is the
    // run that must find and finish the cut copy in target. The target's
    // set must then be old or new whole, and what was done must be said.
    void killAtEveryWrite(const char *mode, const QString &target, const FileSet &oldSet,
                          const FileSet &newSet, const char *next, const char *what) {
        putSet(env.home(), large);
        putSet(backup, small);
        const HelperOutcome full = run(mode);
        ASSERT_EQ(full.exitCode, 0) << full.out.toStdString();
        ASSERT_EQ(setIn(target), newSet) << full.out.toStdString();
        EXPECT_TRUE(full.out.contains(QStringLiteral("Vorgang erfolgreich durchgeführt!")));
        const int count = full.count();
        // Each file under its temporary name, the journal, the four renames.
        ASSERT_GE(count, 9) << full.out.toStdString();
        EXPECT_EQ(full.out.count(QStringLiteral("replaced ") + target + QStringLiteral("/")), 9)
            << full.out.toStdString();

        int mixedAtKill = 0, mixedAfter = 0;
        for (int k = 1; k <= count; ++k) {
            SCOPED_TRACE(k);
            putSet(env.home(), large);
            putSet(backup, small);
            const HelperOutcome killed = run(mode, k);
            ASSERT_EQ(killed.exitCode, 9) << killed.out.toStdString();
            const FileSet atKill = setIn(target);
            const bool pending = !extras(target).isEmpty();
            if (atKill != oldSet && atKill != newSet)
                ++mixedAtKill;

            const HelperOutcome after = run(next);
            ASSERT_EQ(after.exitCode, 0) << after.out.toStdString();
            const FileSet now = setIn(target);
            const bool whole = now == oldSet || now == newSet;
            if (!whole)
                ++mixedAfter;
            EXPECT_TRUE(whole) << killed.out.toStdString() << after.out.toStdString();
            EXPECT_TRUE(extras(target).isEmpty()) << extras(target).join(' ').toStdString();
            // What was done is said, naming the folder.
            const bool restore = target == env.home();
            const QString named =
                (restore ? QStringLiteral(": Eine unterbrochene Wiederherstellung in den "
                                          "Programmordner \"")
                         : QStringLiteral(": Eine unterbrochene Sicherung in den Ordner \"")) +
                QDir::toNativeSeparators(target) + QStringLiteral("\" wurde ");
            const QString kind = restore ? QStringLiteral("box Wiederherstellung ")
                                         : QStringLiteral("box Sicherung ");
            const QString finished = kind + QStringLiteral("abgeschlossen") + named +
                                     QStringLiteral("abgeschlossen. Diese Dateien sind dort jetzt "
                                                    "alle auf dem neuen Stand: Einstellungen, "
                                                    "Termine, Rabatte, Preise.");
            const QString undone = kind + QStringLiteral("rückgängig gemacht") + named +
                                   QStringLiteral("rückgängig gemacht.");
            if (!pending)
                EXPECT_FALSE(after.out.contains(QStringLiteral("unterbrochene")));
            else if (now == newSet)
                EXPECT_TRUE(after.out.contains(finished)) << after.out.toStdString();
            else
                EXPECT_TRUE(after.out.contains(undone)) << after.out.toStdString();
        }
        std::cout << what << ": " << count
                  << " kills, sets of mixed age right after the kill: " << mixedAtKill
                  << ", after the next " << next << ": " << mixedAfter << "\n";
        EXPECT_EQ(mixedAfter, 0);
    }

    QString backup;
    FileSet small, large;
};

// The backup folder holds the smaller set, the program the larger one; the
// next backup (answered No at its overwrite question) finishes a cut one.
TEST_F(BackupKillTest, ABackupCutShortIsFinishedOrUndoneByTheNextBackup) {
    killAtEveryWrite("backup", backup, small, large, "backup-no", "backup");
}

// The same set at the next start, which looks into the last backup folder;
// the start runs as the program's own, with its real message boxes, and goes
// on once the message is answered.
TEST_F(BackupKillTest, ABackupCutShortIsFinishedOrUndoneByTheNextStart) {
    killAtEveryWrite("backup", backup, small, large, "start-real", "backup");
}

// A restore of the smaller set over the larger one, finished by the next start.
TEST_F(BackupKillTest, ARestoreCutShortIsFinishedOrUndoneByTheNextStart) {
    killAtEveryWrite("restore", env.home(), large, small, "start-real", "restore");
}

} // namespace
