// The program killed right after each file replacement of a start and an
// exit: every data file is afterwards either the old one or the new one, no
// section is missing, and the next start goes through with nothing left over.
#include "TestEnv.h"
#include "core/editor/UndoStore.h"
#include "core/formats/IniFile.h"
#include "support/KillRun.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

using namespace brivex;
using namespace brivex::test;

namespace {

const QStringList kDataFiles = {QStringLiteral("Tandrel.ini"), QStringLiteral("Brivex.ini"),
                                QStringLiteral("Termine.ini")};

class KillTest : public BrivexTest {
  protected:
    void prepare(QProcess &p) const { prepareHelper(p, env); }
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
    // A save of the document at doc by the menu, written in place and
    // killed at step ("written", "kept" or "synced"); the helper's output.
    QString saveInPlaceKilledAt(const QString &doc, const char *step) {
        QProcess p;
        prepare(p);
        p.start(
            QStringLiteral(KILL_HELPER_EXE),
            {QStringLiteral("save"), doc, QStringLiteral("inplace"), QString::fromLatin1(step)});
        EXPECT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (p.exitCode() != 3) {
            EXPECT_EQ(p.exitCode(), 9) << out.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("written in place"))) << out.toStdString();
        }
        return p.exitCode() == 3 ? QString() : out;
    }
    // The copies of old contents that saves in place keep in the config
    // folder while they run.
    QStringList copyNotes() const {
        return QDir(env.config() + QStringLiteral("/Brivex"))
            .entryList({QStringLiteral(".~brivex-*.alt")}, QDir::Files | QDir::Hidden);
    }
    static QStringList boxes(const HelperOutcome &o) {
        return o.out.split(u'\n').filter(QRegularExpression(QStringLiteral("^box ")));
    }
    // An offer longer than what the helper saves, so that a kill before the
    // new content is cut to length leaves the old one's end behind it.
    static QByteArray longOldOffer() {
        return "{\\rtf1 Das alte Angebot " + QByteArray(80000, 'a') + "}";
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

// A save cut short leaves its temporary file, which carries the program's
// mark: the next start removes it, in the program folder and in the config
// folder, and leaves every other file alone, however it is called. The
// user's own copies beside the data files stay.
TEST_F(KillTest, LeftoversOfACutSaveAreRemovedAtTheNextStart) {
    ASSERT_EQ(run(0).exitCode, 0);
    const QString config = env.config() + QStringLiteral("/Brivex/");
    const QStringList cut = {env.file(QStringLiteral(".Brivex.ini.~brivex-Ab3xZ9Qq.tmp")),
                             env.file(QStringLiteral(".Termine.ini.~brivex-q1W2e3R4.tmp")),
                             config + QStringLiteral(".Brivex 1.4.ini.~brivex-Zz9Yy8Xx.tmp"),
                             config + QStringLiteral(".Benutzer.dic.~brivex-xY7uI8oP.tmp")};
    for (const QString &f : cut)
        writeBytes(f, "[Rabatte]\n");
    // The user's: copies beside the data files, and names like those an
    // older version gave its temporary files.
    const QStringList kept = {env.file(QStringLiteral("Brivex.pdb.backup")),
                              env.file(QStringLiteral("Tandrel.ini.sicher")),
                              env.file(QStringLiteral("Termine.ini.Kopie1")),
                              env.file(QStringLiteral("Brivex.ini.alt001")),
                              env.file(QStringLiteral("Brivex.ini.Ab3xZ9")),
                              env.file(QStringLiteral("Notizen.txt")),
                              env.file(QStringLiteral(".Brivex.ini.~brivex-Ab3xZ9Qq.tmp.alt")),
                              config + QStringLiteral("Brivex 1.4.ini.Zz9Yy8"),
                              config + QStringLiteral("Notizen.txt.Aa1Bb2")};
    for (const QString &f : kept)
        writeBytes(f, "bleibt");
    const HelperOutcome o = run(0);
    ASSERT_EQ(o.exitCode, 0) << o.out.toStdString();
    for (const QString &f : cut)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    for (const QString &f : kept)
        EXPECT_EQ(readBytes(f), "bleibt") << f.toStdString();
    EXPECT_TRUE(
        IniDocument(env.file(QStringLiteral("Brivex.ini"))).hasSection(QStringLiteral("Rabatte")));
}

// A document save that the system cuts short (the program is killed in the
// middle of the write) leaves the old document whole and its temporary file
// beside it: the next start removes that file, and nothing else there.
TEST_F(KillTest, ADocumentSaveCutShortIsClearedAtTheNextStart) {
    ASSERT_EQ(run(0).exitCode, 0);
    const QString docs = env.temp() + QStringLiteral("/Dokumente");
    QDir().mkpath(docs);
    const QString doc = docs + QStringLiteral("/Angebot.rtf");
    writeBytes(doc, "{\\rtf1 alt}");
    const QStringList kept = {
        docs + QStringLiteral("/Angebot.rtf.backup"), docs + QStringLiteral("/Brief.RTF.kopie1"),
        docs + QStringLiteral("/Kunden.ini.sicher"), docs + QStringLiteral("/Fehler.log.alt001")};
    for (const QString &f : kept)
        writeBytes(f, "bleibt");
    QProcess p;
    prepare(p);
    p.start(QStringLiteral(KILL_HELPER_EXE), {QStringLiteral("save"), doc});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    ASSERT_EQ(p.exitStatus(), QProcess::CrashExit) << out.toStdString();
    ASSERT_TRUE(out.contains(QStringLiteral("saving")) && !out.contains(QStringLiteral("saved")))
        << out.toStdString();
    EXPECT_EQ(readBytes(doc), "{\\rtf1 alt}");
    const auto leftovers = [&] {
        return QDir(docs).entryList({QStringLiteral(".Angebot.rtf.~brivex-*.tmp")},
                                    QDir::Files | QDir::Hidden);
    };
    ASSERT_EQ(leftovers().size(), 1) << "the cut save left its file";

    const HelperOutcome next = run(0);
    ASSERT_EQ(next.exitCode, 0) << next.out.toStdString();
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_EQ(readBytes(doc), "{\\rtf1 alt}");
    for (const QString &f : kept)
        EXPECT_EQ(readBytes(f), "bleibt") << f.toStdString();
    // Nothing of the save is left in the config folder either.
    EXPECT_TRUE(QDir(env.config() + QStringLiteral("/Brivex"))
                    .entryList({QStringLiteral(".~brivex-*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
}

// A document in a folder that takes no new files is written in place: a
// kill once its new bytes are in it, before they are cut to length and
// synced, leaves the copy of its old content in the config folder, and the
// next start puts that content back and removes the copy.
TEST_F(KillTest, ADocumentWrittenInPlaceGetsItsOldContentBackAfterAKill) {
    ASSERT_EQ(run(0).exitCode, 0);
    const QString docs = env.temp() + QStringLiteral("/Nur-Lesen");
    QDir().mkpath(docs);
    const QString doc = docs + QStringLiteral("/Angebot.rtf");
    const QByteArray old = longOldOffer();
    writeBytes(doc, old);
    ASSERT_EQ(::chmod(QFile::encodeName(docs).constData(), 0555), 0);
    struct Restore {
        QString dir;
        ~Restore() { ::chmod(QFile::encodeName(dir).constData(), 0755); }
    } restore{docs};
    QProcess p;
    prepare(p);
    p.start(QStringLiteral(KILL_HELPER_EXE),
            {QStringLiteral("save"), doc, QStringLiteral("inplace")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitCode() == 3)
        GTEST_SKIP() << "the helper's privileges cannot be set aside";
    ASSERT_EQ(p.exitCode(), 9) << out.toStdString();
    ASSERT_TRUE(out.contains(QStringLiteral("written in place"))) << out.toStdString();
    EXPECT_NE(readBytes(doc), old);
    const QDir config(env.config() + QStringLiteral("/Brivex"));
    const auto copies = [&] {
        return config.entryList({QStringLiteral(".~brivex-*.alt")}, QDir::Files | QDir::Hidden);
    };
    ASSERT_EQ(copies().size(), 1);

    const HelperOutcome next = run(0);
    ASSERT_EQ(next.exitCode, 0) << next.out.toStdString();
    EXPECT_EQ(readBytes(doc), old);
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_EQ(QDir(docs).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A document of two names (a hard link) is written in place. Its save is
// killed before the new content is cut to length; before the next start the
// user changes the document (in place, or by another program that replaces
// it). The next start leaves the user's change as it is, keeps the content
// from before the cut save in a copy beside the document and names both.
TEST_F(KillTest, AChangeMadeAfterACutSaveIsKeptAndTheOldContentBesideIt) {
    ASSERT_EQ(run(0).exitCode, 0);
    const QString docs = env.temp() + QStringLiteral("/Dokumente");
    QDir().mkpath(docs);
    const QString doc = docs + QStringLiteral("/Angebot.rtf");
    const QString second = docs + QStringLiteral("/Angebot Ablage.rtf");
    const QString copy = docs + QStringLiteral("/Angebot (alter Inhalt).rtf");
    const QByteArray old = longOldOffer();
    const QByteArray later = "{\\rtf1 Am Morgen danach von Hand bearbeitet}";
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by another program" : "changed in place");
        for (const QString &f : QDir(docs).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(docs + QLatin1Char('/') + f);
        writeBytes(doc, old);
        ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()),
                  0);
        if (saveInPlaceKilledAt(doc, "written").isEmpty())
            GTEST_SKIP() << "the helper's privileges cannot be set aside";
        ASSERT_EQ(copyNotes().size(), 1);
        if (replaced) {
            writeBytes(doc + QStringLiteral(".neu"), later);
            ASSERT_EQ(::rename(QFile::encodeName(doc + QStringLiteral(".neu")).constData(),
                               QFile::encodeName(doc).constData()),
                      0);
        } else {
            writeBytes(doc, later);
        }

        const HelperOutcome next = run(0);
        ASSERT_EQ(next.exitCode, 0) << next.out.toStdString();
        EXPECT_EQ(readBytes(doc), later);
        EXPECT_EQ(readBytes(copy), old);
        EXPECT_TRUE(copyNotes().isEmpty());
        const QString told = boxes(next).join(u'\n');
        EXPECT_TRUE(told.contains(QStringLiteral("\"%1\"").arg(doc))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("\"%1\"").arg(copy))) << told.toStdString();
        // The start after it finds nothing more to say.
        const HelperOutcome after = run(0);
        EXPECT_TRUE(boxes(after).isEmpty()) << after.out.toStdString();
        EXPECT_EQ(readBytes(doc), later);
    }
}

// A save in place that was killed once its new content was cut to length
// and synced, only the copy of the old content not yet removed, is a
// finished save: the next start keeps the new content and removes the copy,
// silently.
TEST_F(KillTest, ASaveInPlaceKilledAfterItsNewContentIsSyncedStaysSaved) {
    ASSERT_EQ(run(0).exitCode, 0);
    const QString docs = env.temp() + QStringLiteral("/Dokumente");
    QDir().mkpath(docs);
    const QString doc = docs + QStringLiteral("/Angebot.rtf");
    const QByteArray old = longOldOffer();
    writeBytes(doc, old);
    ASSERT_EQ(::link(QFile::encodeName(doc).constData(),
                     QFile::encodeName(docs + QStringLiteral("/Ablage.rtf")).constData()),
              0);
    if (saveInPlaceKilledAt(doc, "synced").isEmpty())
        GTEST_SKIP() << "the helper's privileges cannot be set aside";
    const QByteArray saved = readBytes(doc);
    ASSERT_NE(saved, old);
    ASSERT_TRUE(saved.startsWith("{\\rtf")) << saved.left(40).constData();
    ASSERT_EQ(copyNotes().size(), 1);

    const HelperOutcome next = run(0);
    ASSERT_EQ(next.exitCode, 0) << next.out.toStdString();
    EXPECT_EQ(readBytes(doc), saved);
    EXPECT_EQ(readBytes(docs + QStringLiteral("/Ablage.rtf")), saved);
    EXPECT_TRUE(copyNotes().isEmpty());
    EXPECT_TRUE(boxes(next).isEmpty()) << next.out.toStdString();
    EXPECT_EQ(QDir(docs).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A save in place of a short offer, its new content longer, is killed once
// the room for the new content is taken; the next start, putting the old
// content back, is killed in turn before it cuts the document to that
// length. The start after it still finds the document as the two cut
// writes left it and puts the old content back whole, silently.
TEST_F(KillTest, AStartKilledWhilePuttingAnOldContentBackIsMendedByTheNext) {
    ASSERT_EQ(run(0).exitCode, 0);
    const QString docs = env.temp() + QStringLiteral("/Dokumente");
    QDir().mkpath(docs);
    const QString doc = docs + QStringLiteral("/Angebot.rtf");
    const QString second = docs + QStringLiteral("/Ablage.rtf");
    const QByteArray old = "{\\rtf1 Das alte, kurze Angebot}";
    writeBytes(doc, old);
    ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()), 0);
    if (saveInPlaceKilledAt(doc, "kept").isEmpty())
        GTEST_SKIP() << "the helper's privileges cannot be set aside";
    ASSERT_GT(readBytes(doc).size(), old.size());
    ASSERT_EQ(copyNotes().size(), 1);

    const HelperOutcome putBack =
        runHelper(QStringLiteral(KILL_HELPER_EXE), {QStringLiteral("putback")}, env);
    ASSERT_EQ(putBack.exitCode, 9) << putBack.out.toStdString();
    ASSERT_TRUE(putBack.out.contains(QStringLiteral("put back in part")))
        << putBack.out.toStdString();
    ASSERT_EQ(copyNotes().size(), 1);

    const HelperOutcome next = run(0);
    ASSERT_EQ(next.exitCode, 0) << next.out.toStdString();
    EXPECT_EQ(readBytes(doc), old);
    EXPECT_EQ(readBytes(second), old);
    EXPECT_TRUE(copyNotes().isEmpty());
    EXPECT_TRUE(boxes(next).isEmpty()) << next.out.toStdString();
    EXPECT_EQ(QDir(docs).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A run killed while it kept undo snapshots leaves them in its folder in the
// temporary folder: the next start removes them with the folder. A folder
// a running copy holds, and folders of that name that are not the
// program's own (no mark in it, open to others, a link to a folder) stay.
TEST_F(KillTest, SnapshotFoldersOfAKilledRunGoAtTheNextStart) {
    const QString temp = env.temp();
    auto folder = [&](const QString &name, mode_t mode, bool mark) {
        const QString f = temp + QLatin1Char('/') + name;
        EXPECT_EQ(::mkdir(QFile::encodeName(f).constData(), 0700), 0) << f.toStdString();
        EXPECT_EQ(::chmod(QFile::encodeName(f).constData(), mode), 0);
        writeBytes(f + QStringLiteral("/bb1A2B.tmp"), "{\\rtf1 alt}");
        if (mark)
            writeBytes(f + QStringLiteral("/snapshots.lst"),
                       QFile::encodeName(f + QStringLiteral("/bb1A2B.tmp\n")));
        return f;
    };
    const QString killed = folder(QStringLiteral("brivex-undo-folder-Ki11Ed"), 0700, true);
    const QString unmarked = folder(QStringLiteral("brivex-undo-folder-Us3rXy"), 0700, false);
    const QString open = folder(QStringLiteral("brivex-undo-folder-0penXy"), 0755, true);
    // a folder with a mark elsewhere, linked under a name of the kind
    const QDir elsewhere(env.home());
    ASSERT_TRUE(elsewhere.mkdir(QStringLiteral("Ablage")));
    const QString target = env.home() + QStringLiteral("/Ablage");
    ::chmod(QFile::encodeName(target).constData(), 0700);
    writeBytes(target + QStringLiteral("/bb1A2B.tmp"), "{\\rtf1 eigenes}");
    writeBytes(target + QStringLiteral("/snapshots.lst"), "x\n");
    ASSERT_TRUE(QFile::link(target, temp + QStringLiteral("/brivex-undo-folder-L1nkXy")));
    // a copy of the program that is still going, with a snapshot of its own
    UndoStore running;
    QByteArray text = "{\\rtf1 laufend}";
    const UndoDocument doc{[&] { return text; }, [] { return 0; }, [] { return quint64(1); },
                           [&](const QByteArray &rtf, int) { text = rtf; }};
    running.backup(doc);
    ASSERT_TRUE(QFile::exists(running.file(1)));

    ASSERT_EQ(run(0).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFile::exists(unmarked + QStringLiteral("/bb1A2B.tmp")));
    EXPECT_TRUE(QFile::exists(open + QStringLiteral("/bb1A2B.tmp")));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/bb1A2B.tmp")));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/snapshots.lst")));
    EXPECT_TRUE(QFile::exists(running.file(1)));
    // and the running copy takes its folder away when it empties its store
    const QString runningFolder = QFileInfo(running.file(1)).absolutePath();
    running.clear();
    EXPECT_FALSE(QFileInfo::exists(runningFolder));
}

// A named pipe (or a link to a device) where a data file, the per-user
// store or the icon cache belongs never blocks a start (an open of a pipe
// waits for a writer, a device never ends): the start goes through, the
// entry is moved aside and named, and the file is made anew where the
// program makes it.
TEST_F(KillTest, APipeInPlaceOfAFileNeverBlocksTheStart) {
    const QString config = env.config() + QStringLiteral("/Brivex/");
    struct Case {
        QString path;
        bool named;          // a box names the file
        bool recreated;      // a regular file stands there after the start and exit
        bool device = false; // a link to /dev/zero instead of a pipe
    };
    const Case cases[] = {
        {env.file(QStringLiteral("Tandrel.ini")), true, true},
        {env.file(QStringLiteral("Brivex.ini")), true, true},
        {env.file(QStringLiteral("Brivex.pdb")), true, false},
        {env.file(QStringLiteral("Termine.ini")), true, true},
        {config + QStringLiteral("Brivex 1.4.ini"), true, true},
        {env.cache() + QStringLiteral("/brivex/icons.cache"), false, true},
        {env.file(QStringLiteral("Brivex.pdb")), true, false, true},
        {env.file(QStringLiteral("Termine.ini")), true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.device ? " (device)" : ""));
        ASSERT_EQ(run(0).exitCode, 0);
        QFile::remove(c.path);
        if (c.device)
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), c.path));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(c.path).constData(), 0600), 0);
        const HelperOutcome o = run(0);
        EXPECT_EQ(o.exitCode, 0) << o.out.toStdString();
        const QStringList boxes =
            o.out.split(u'\n').filter(QRegularExpression(QStringLiteral("^box ")));
        EXPECT_EQ(boxes.join(u'\n').contains(QFileInfo(c.path).fileName()), c.named)
            << o.out.toStdString();
        EXPECT_EQ(QFileInfo(c.path).isFile(), c.recreated);
        EXPECT_FALSE(QFileInfo(c.path).exists() && !QFileInfo(c.path).isFile());
        // And the start after it says nothing more.
        const HelperOutcome next = run(0);
        EXPECT_EQ(next.exitCode, 0);
        EXPECT_FALSE(next.out.contains(QStringLiteral("box "))) << next.out.toStdString();
        // The entry moved aside goes before the next case.
        const QFileInfoList entries =
            QDir(QFileInfo(c.path).path()).entryInfoList(QDir::System | QDir::Files | QDir::Hidden);
        for (const QFileInfo &e : entries)
            if ((e.exists() && !e.isFile() && !e.isDir()) || e.isSymLink())
                QFile::remove(e.filePath());
    }
}

// The program's writes replace what stands at their own paths: a data file
// or the icon cache that is a link to a file elsewhere becomes a file of its
// own, and the file the link named is never written.
TEST_F(KillTest, AWriteReplacesALinkAndNeverWritesThroughIt) {
    ASSERT_EQ(run(0).exitCode, 0);
    const QString elsewhere = env.temp() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    const QStringList linked = {env.file(QStringLiteral("Tandrel.ini")),
                                env.file(QStringLiteral("Termine.ini")),
                                env.cache() + QStringLiteral("/brivex/icons.cache")};
    for (int i = 0; i < linked.size(); ++i) {
        const QString target = elsewhere + QStringLiteral("/target%1").arg(i);
        // The target holds what the program would read, with LF line ends,
        // which a write changes; the cache a damaged one, which is drawn anew.
        QByteArray content = readBytes(linked[i]).replace("\r\n", "\n");
        if (i == 1)
            content = "[Termine]\n0=01.01.2999   10:00       Schild abholen\n";
        if (i == 2)
            content = "kaputt";
        writeBytes(target, content);
        QFile::remove(linked[i]);
        ASSERT_TRUE(QFile::link(target, linked[i]));
    }
    QMap<QString, QByteArray> before;
    for (int i = 0; i < linked.size(); ++i)
        before.insert(linked[i], readBytes(elsewhere + QStringLiteral("/target%1").arg(i)));
    const HelperOutcome o = run(0);
    ASSERT_EQ(o.exitCode, 0) << o.out.toStdString();
    for (int i = 0; i < linked.size(); ++i) {
        SCOPED_TRACE(linked[i].toStdString());
        EXPECT_EQ(readBytes(elsewhere + QStringLiteral("/target%1").arg(i)), before[linked[i]]);
        EXPECT_FALSE(QFileInfo(linked[i]).isSymLink());
        EXPECT_TRUE(QFileInfo(linked[i]).isFile());
    }
}

// Two copies on one program folder would each write back what they read at
// their start over the other's changes. A second copy started while the
// first runs says that Brivex is already running, writes nothing and ends;
// once the first has died (killed, its lock never let go by hand) the next
// start takes the folder over.
TEST_F(KillTest, ASecondCopyOnTheSameFolderSaysSoAndEnds) {
    ASSERT_EQ(run(0).exitCode, 0);
    QProcess first;
    prepare(first);
    first.start(QStringLiteral(KILL_HELPER_EXE), {QStringLiteral("hold")});
    ASSERT_TRUE(first.waitForStarted());
    QByteArray said;
    while (!said.contains("started") && first.waitForReadyRead(30000))
        said += first.readAllStandardOutput();
    ASSERT_TRUE(said.contains("started")) << said.constData();
    const QMap<QString, QByteArray> before = snapshot();

    const HelperOutcome second = run(0);
    EXPECT_EQ(second.exitCode, 2) << second.out.toStdString();
    EXPECT_TRUE(second.out.contains(
        QStringLiteral("box Brivex läuft bereits mit dem Programmordner \"%1\"").arg(env.home())))
        << second.out.toStdString();
    EXPECT_EQ(snapshot(), before);

    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    const HelperOutcome after = run(0);
    EXPECT_EQ(after.exitCode, 0) << after.out.toStdString();
    EXPECT_FALSE(after.out.contains(QStringLiteral("läuft bereits")));
}

} // namespace
