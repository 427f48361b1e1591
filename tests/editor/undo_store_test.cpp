// The undo store with a plain document of bytes: one step per change both
// ways, the life cycle of the snapshot files, slots without a file, the
// counter's limit and the clean-up of files that an ended run left behind.
#include "TestEnv.h"
#include "core/editor/UndoStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <csignal>
#include <latch>
#include <sys/resource.h>
#include <thread>

using namespace brivex;

namespace {

// A document whose whole content is its bytes.
struct FakeDoc {
    QByteArray text;
    int caret = 0;
    quint64 rev = 1;
    int restores = 0;
    UndoDocument doc() {
        UndoDocument d;
        d.save = [this] { return text; };
        d.caret = [this] { return caret; };
        d.revision = [this] { return rev; };
        d.restore = [this](const QByteArray &t, int c) {
            text = t;
            caret = c;
            ++rev;
            ++restores;
        };
        return d;
    }
    // Typing one character: the snapshot comes first.
    void type(UndoStore &s, char ch) {
        s.backup(doc());
        text += ch;
        caret = int(text.size());
        ++rev;
    }
};

class UndoStoreTest : public test::BrivexTest {
  protected:
    void SetUp() override {
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("TMPDIR", m_oldTmp); }
    // The snapshot files in the temporary folder and in the stores' folders
    // in it.
    QStringList snapshotFiles() const {
        QStringList files = QDir(tmp.path()).entryList({QStringLiteral("bb*.tmp")}, QDir::Files);
        for (const QString &folder : QDir(tmp.path())
                                         .entryList({QStringLiteral("brivex-undo-folder-*")},
                                                    QDir::Dirs | QDir::NoDotAndDotDot))
            files += QDir(tmp.filePath(folder)).entryList({QStringLiteral("bb*.tmp")}, QDir::Files);
        return files;
    }

    QTemporaryDir tmp;
    QByteArray m_oldTmp;
};

TEST_F(UndoStoreTest, EveryStateIsReachableOneStepAtATime) {
    UndoStore s;
    FakeDoc d;
    for (char ch : {'X', 'Y', 'Z'})
        d.type(s, ch);
    EXPECT_EQ(s.count(), 3);
    EXPECT_TRUE(s.canUndo(d.rev));
    EXPECT_FALSE(s.canRedo(d.rev));

    const QByteArray back[] = {"XY", "X", ""};
    for (const QByteArray &want : back) {
        ASSERT_TRUE(s.undo(d.doc()));
        EXPECT_EQ(d.text, want);
        EXPECT_EQ(d.caret, want.size());
    }
    EXPECT_FALSE(s.canUndo(d.rev));
    EXPECT_FALSE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "");

    const QByteArray forward[] = {"X", "XY", "XYZ"};
    for (const QByteArray &want : forward) {
        ASSERT_TRUE(s.redo(d.doc()));
        EXPECT_EQ(d.text, want);
    }
    EXPECT_FALSE(s.canRedo(d.rev));
    EXPECT_FALSE(s.redo(d.doc()));
    // The shown state was stored once, at the first undo: four slots, one
    // file each.
    EXPECT_EQ(s.count(), 4);
    EXPECT_EQ(snapshotFiles().size(), 4);
}

TEST_F(UndoStoreTest, SnapshotBeforeAPasteUndoesThePaste) {
    UndoStore s;
    FakeDoc d;
    for (char ch : {'A', 'B', 'C'})
        d.type(s, ch);
    // A paste takes its snapshot before it changes the text.
    s.backup(d.doc());
    d.text += "DE";
    d.caret = 5;
    ++d.rev;
    ASSERT_TRUE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "ABC");
    EXPECT_EQ(d.caret, 3);
    ASSERT_TRUE(s.redo(d.doc()));
    EXPECT_EQ(d.text, "ABCDE");
    EXPECT_EQ(d.caret, 5);
}

TEST_F(UndoStoreTest, ChangeAfterUndoDropsTheNewerSlotsAndTheirFiles) {
    UndoStore s;
    FakeDoc d;
    d.type(s, 'X');
    d.type(s, 'Y');
    s.undo(d.doc());
    s.undo(d.doc()); // shows "", slot 1 of 3
    ASSERT_EQ(d.text, "");
    const QString dropped2 = s.file(2), dropped3 = s.file(3);
    ASSERT_TRUE(QFile::exists(dropped2));
    // The editor shows slot 1: the snapshot before Z stores nothing new.
    d.type(s, 'Z');
    EXPECT_EQ(s.count(), 1);
    EXPECT_EQ(s.index(), 1);
    EXPECT_FALSE(QFile::exists(dropped2));
    EXPECT_FALSE(QFile::exists(dropped3));
    EXPECT_FALSE(s.canRedo(d.rev));
    ASSERT_TRUE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "");
    ASSERT_TRUE(s.redo(d.doc()));
    EXPECT_EQ(d.text, "Z");
}

TEST_F(UndoStoreTest, AChangeWithoutSnapshotAfterAnUndoIsKeptAndNotRedoneAway) {
    UndoStore s;
    FakeDoc d;
    for (char ch : {'A', 'B'})
        d.type(s, ch);
    s.undo(d.doc()); // "A", the tip "AB" in slot 3
    d.text = "";     // the Delete key: no snapshot
    ++d.rev;
    EXPECT_FALSE(s.canRedo(d.rev));
    EXPECT_FALSE(s.redo(d.doc()));
    EXPECT_EQ(d.text, "");
    ASSERT_TRUE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "A");
    ASSERT_TRUE(s.redo(d.doc()));
    EXPECT_EQ(d.text, "");
}

TEST_F(UndoStoreTest, ListsGrowByTenWithNothingLost) {
    UndoStore s;
    FakeDoc d;
    EXPECT_EQ(s.capacity(), 0);
    for (int i = 0; i < 10; ++i)
        d.type(s, char('a' + i));
    EXPECT_EQ(s.capacity(), 10);
    d.type(s, 'k');
    EXPECT_EQ(s.capacity(), 20);
    EXPECT_EQ(s.count(), 11);
    for (int n = 1; n <= 11; ++n) {
        EXPECT_TRUE(QFile::exists(s.file(n))) << n;
        EXPECT_EQ(s.position(n), n - 1);
    }
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "");
}

TEST_F(UndoStoreTest, ClearDeletesEveryFileAndStartsAtSlotOne) {
    UndoStore s;
    FakeDoc d;
    for (int i = 0; i < 25; ++i)
        d.type(s, 'x');
    EXPECT_EQ(snapshotFiles().size(), 25);
    s.clear();
    EXPECT_EQ(snapshotFiles().size(), 0);
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.index(), 0);
    EXPECT_FALSE(s.canUndo(d.rev));
    d.type(s, 'y');
    EXPECT_EQ(s.index(), 1);
    // No list file is left behind by a store that was cleared.
    s.clear();
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(UndoStoreTest, SnapshotFilesAreTheUsersOnly) {
    UndoStore s;
    FakeDoc d;
    d.text = "{\\rtf1 geheim}";
    d.type(s, 'x');
    const QFileInfo info(s.file(1));
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(test::readBytes(info.filePath()), QByteArray("{\\rtf1 geheim}"));
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST_F(UndoStoreTest, WithoutATemporaryFolderUndoChangesNothing) {
    qputenv("TMPDIR", (tmp.path() + QStringLiteral("/missing")).toLocal8Bit());
    UndoStore s;
    FakeDoc d;
    for (char ch : {'A', 'B'})
        d.type(s, ch);
    EXPECT_EQ(s.count(), 2);
    EXPECT_FALSE(s.usable(1));
    EXPECT_FALSE(s.canUndo(d.rev));
    EXPECT_FALSE(s.undo(d.doc()));
    EXPECT_FALSE(s.redo(d.doc()));
    EXPECT_EQ(d.text, "AB");
    EXPECT_EQ(d.restores, 0);
}

TEST_F(UndoStoreTest, AFullFolderIsReportedOnceNamingItAndTheStoreGoesOn) {
    UndoStore s;
    QStringList notices;
    s.setNotice([&](const QString &text) { notices << text; });
    FakeDoc d;
    d.type(s, 'A');
    ASSERT_TRUE(s.usable(1));
    // No file may grow past 64 bytes now: as a full disk, each snapshot's
    // write fails.
    d.text = QByteArray(1000, 'x');
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto *oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    for (char ch : {'B', 'C', 'D'})
        d.type(s, ch);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(s.count(), 4);
    EXPECT_FALSE(s.usable(2));
    EXPECT_FALSE(s.usable(4));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(tmp.path())))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QStringLiteral("kein Platz mehr frei")));
    // Room again: the next snapshot is stored, and nothing more is said.
    d.type(s, 'E');
    EXPECT_TRUE(s.usable(5));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(snapshotFiles().size(), 2);
}

// The editor has each key's file written by the store's writer thread.
// While the writer is held back, undo and redo still go one step at a time
// through the bytes kept in memory, and what reads the files waits for them;
// a write that fails leaves its slot without a file as one at once does, and
// an emptied store leaves no file behind.
TEST_F(UndoStoreTest, FilesWrittenByTheWriterThreadAreThereBeforeAnythingReadsThem) {
    // made before the store, so they outlive its writer
    std::atomic<int> written = 0;
    std::latch gate(1), second(1);
    UndoStore s;
    s.setWriteInBackground([&] { ++written; });
    s.setBeforeEachWrite([&] { gate.wait(); });
    // An assertion that ends the test early lets the writer go on.
    struct Release {
        std::latch &a, &b;
        ~Release() {
            for (std::latch *l : {&a, &b})
                if (!l->try_wait())
                    l->count_down();
        }
    } release{gate, second};
    QStringList notices;
    s.setNotice([&](const QString &text) { notices << text; });
    FakeDoc d;
    for (char ch : {'X', 'Y', 'Z'})
        d.type(s, ch);
    EXPECT_EQ(written, 0);
    ASSERT_TRUE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "XY");
    ASSERT_TRUE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "X");
    ASSERT_TRUE(s.redo(d.doc()));
    EXPECT_EQ(d.text, "XY");
    gate.count_down();
    QFile last(s.file(3));
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_EQ(last.readAll(), "XY");
    // The writer tells of each write once it is done with it, after the
    // files are there: on a busy machine that may come a little later.
    for (int i = 0; written < 3 && i < 3000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(written, 3);
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(s.usable(n)) << n;

    // A key after the undo: the writer deletes the newer slot's file.
    const QString newer = s.file(4);
    ASSERT_TRUE(QFile::exists(newer));
    d.type(s, 'A');
    s.finishWrite();
    EXPECT_FALSE(QFile::exists(newer));
    EXPECT_EQ(snapshotFiles().size(), 3);

    // A full disk when the writer comes to the file.
    d.text = QByteArray(1000, 'x');
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto *oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    d.type(s, 'B');
    s.finishWrite();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    const int failed = s.count();
    EXPECT_FALSE(s.usable(failed));
    EXPECT_EQ(notices.size(), 1);
    ASSERT_TRUE(s.undo(d.doc())); // stores the shown text, passes over the slot
    EXPECT_EQ(d.text, "XY");

    // Emptied while files still wait to be written: none is left.
    s.setBeforeEachWrite([&] { second.wait(); });
    for (char ch : {'C', 'D', 'E'})
        d.type(s, ch);
    ASSERT_TRUE(s.undo(d.doc()));
    d.type(s, 'G'); // the newer slots' files wait to be deleted
    second.count_down();
    s.clear();
    EXPECT_TRUE(snapshotFiles().isEmpty());
    d.type(s, 'F');
    s.finishWrite();
    EXPECT_EQ(s.count(), 1);
    EXPECT_TRUE(s.usable(1));
}

TEST_F(UndoStoreTest, SlotsWithoutAFileArePassedOver) {
    UndoStore s;
    FakeDoc d;
    d.type(s, 'A'); // slot 1 ""
    // The folder goes away for one snapshot.
    qputenv("TMPDIR", (tmp.path() + QStringLiteral("/missing")).toLocal8Bit());
    d.type(s, 'B'); // slot 2 "A", no file
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    d.type(s, 'C'); // slot 3 "AB"
    ASSERT_FALSE(s.usable(2));
    ASSERT_TRUE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "AB");
    ASSERT_TRUE(s.undo(d.doc()));
    EXPECT_EQ(d.text, ""); // not an empty load of slot 2: that one is skipped
    ASSERT_TRUE(s.redo(d.doc()));
    EXPECT_EQ(d.text, "AB");
    // A file that vanished is passed over the same way.
    QFile::remove(s.file(1));
    EXPECT_FALSE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "AB");
    EXPECT_FALSE(s.canUndo(d.rev));
}

TEST_F(UndoStoreTest, UndoWithoutRoomForTheShownTextKeepsIt) {
    UndoStore s;
    FakeDoc d;
    d.type(s, 'A');
    d.type(s, 'B');
    qputenv("TMPDIR", (tmp.path() + QStringLiteral("/missing")).toLocal8Bit());
    // "AB" cannot be stored: the undo does not take it away.
    EXPECT_FALSE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "AB");
    EXPECT_EQ(s.count(), 2);
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    ASSERT_TRUE(s.undo(d.doc()));
    EXPECT_EQ(d.text, "A");
    ASSERT_TRUE(s.redo(d.doc()));
    EXPECT_EQ(d.text, "AB");
}

TEST_F(UndoStoreTest, PastTheLimitTheOldestSlotsGo) {
    UndoStore s(5);
    FakeDoc d;
    QStringList first;
    for (int i = 0; i < 8; ++i) {
        d.type(s, char('a' + i));
        if (i < 3)
            first << s.file(s.count());
    }
    EXPECT_EQ(s.count(), 5);
    EXPECT_EQ(s.index(), 5);
    // The oldest slots' files are gone; a later snapshot may have been given
    // a freed name again (names come from the clock), then it is a kept slot.
    QStringList kept;
    for (int i = 1; i <= s.count(); ++i)
        kept << s.file(i);
    for (const QString &f : first)
        EXPECT_TRUE(!QFile::exists(f) || kept.contains(f)) << f.toStdString();
    EXPECT_EQ(snapshotFiles().size(), 5);
    // The newest states are all there; undo stops at the oldest kept.
    QList<QByteArray> seen;
    while (s.undo(d.doc()))
        seen << d.text;
    EXPECT_EQ(seen, (QList<QByteArray>{"abcdefg", "abcdef", "abcde", "abcd"}));
    EXPECT_EQ(snapshotFiles().size(), 5);
}

TEST_F(UndoStoreTest, LeftoversOfAnEndedRunAreRemovedNotThoseOfARunningOne) {
    // A run that is still going: its files stay.
    UndoStore running;
    FakeDoc d;
    d.type(running, 'x');
    const QString runningFile = running.file(1);

    // A run that ended without clearing: its list names its files, its lock
    // names a process that no longer exists.
    QProcess gone;
    gone.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    ASSERT_TRUE(gone.waitForFinished());
    const qint64 deadPid = gone.readAllStandardOutput().trimmed().toLongLong();
    ASSERT_GT(deadPid, 0);
    const QString base = tmp.path() + QStringLiteral("/brivex-undo-") + QString::number(deadPid) +
                         QStringLiteral("-1.lst");
    const QString leftA = tmp.path() + QStringLiteral("/bbA001.tmp"),
                  leftB = tmp.path() + QStringLiteral("/bbA002.tmp");
    test::writeBytes(leftA, "{\\rtf1 a}");
    test::writeBytes(leftB, "{\\rtf1 b}");
    const QString foreign =
        tmp.path() + QStringLiteral("/bbA003.tmp"); // not on the list: another program's
    test::writeBytes(foreign, "x");
    const QString outside = env.file(QStringLiteral("bbA004.tmp")); // listed, but in another folder
    test::writeBytes(outside, "x");
    test::writeBytes(
        base, (leftA + QLatin1Char('\n') + leftB + QLatin1Char('\n') + outside + QLatin1Char('\n'))
                  .toLocal8Bit());
    test::writeBytes(base + QStringLiteral(".lock"), QByteArray::number(deadPid) + "\nbrivex\n" +
                                                         QSysInfo::machineHostName().toUtf8() +
                                                         "\n");

    // One of this version that ended: nobody holds its list locked.
    const QString leftC = tmp.path() + QStringLiteral("/bbA005.tmp");
    test::writeBytes(leftC, "{\\rtf1 c}");
    const QString ended = tmp.path() + QStringLiteral("/brivex-snapshots-") +
                          QString::number(deadPid) + QStringLiteral("-5f3a9c.lst");
    test::writeBytes(ended, (leftC + QLatin1Char('\n')).toLocal8Bit());

    EXPECT_EQ(UndoStore::removeLeftovers(tmp.path()), 3);
    EXPECT_FALSE(QFile::exists(leftC));
    EXPECT_FALSE(QFile::exists(ended));
    EXPECT_FALSE(QFile::exists(leftA));
    EXPECT_FALSE(QFile::exists(leftB));
    EXPECT_FALSE(QFile::exists(base));
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(runningFile));
    ASSERT_TRUE(running.undo(d.doc()));
    EXPECT_EQ(d.text, "");
}

} // namespace
