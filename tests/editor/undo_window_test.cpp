// Undo and redo through the real main window, keys sent to rtfText: one
// change per step both ways, the commands' states, the snapshot files, the
// caret after the toolbar undo, and the store kept by a cancelled exit.
#include "EditorWindow.h"
#include "foundation/CommonControls.h"
#include "platform/RtfDocument.h"
#include "support/RealModals.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <atomic>
#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace brivex;

namespace {

class UndoWindow : public test::EditorWindow {
  protected:
    void undoByKey() { key(Qt::Key_U, Qt::ControlModifier); }
    void redoByKey() { key(Qt::Key_F2); }
};

TEST_F(UndoWindow, EachUndoAndRedoIsOneTypedCharacter) {
    // Nothing to redo at the start.
    EXPECT_FALSE(test::child<QAction>(w, "mnuRedo")->isEnabled());
    redoByKey();
    EXPECT_EQ(box->Text(), "");
    typeText(QStringLiteral("XY"));
    ASSERT_EQ(box->Text(), "XY");
    EXPECT_TRUE(test::child<QAction>(w, "mnuUndo")->isEnabled());
    EXPECT_FALSE(test::child<QAction>(w, "mnuRedo")->isEnabled());

    undoByKey();
    EXPECT_EQ(box->Text(), "X");
    EXPECT_EQ(box->SelStart(), 1);
    EXPECT_TRUE(test::child<QAction>(w, "mnuUndo")->isEnabled());
    EXPECT_TRUE(test::child<QAction>(w, "mnuRedo")->isEnabled());
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), "1");

    undoByKey();
    EXPECT_EQ(box->Text(), "");
    EXPECT_FALSE(test::child<QAction>(w, "mnuUndo")->isEnabled());
    EXPECT_FALSE(test::child<QPushButton>(w, "cmdUndo")->isEnabled());
    EXPECT_TRUE(test::child<QAction>(w, "mnuRedo")->isEnabled());

    redoByKey();
    EXPECT_EQ(box->Text(), "X");
    EXPECT_TRUE(test::child<QAction>(w, "mnuRedo")->isEnabled());
    // Redo prices the text it shows.
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), "1");

    redoByKey();
    EXPECT_EQ(box->Text(), "XY");
    EXPECT_EQ(box->SelStart(), 2);
    EXPECT_FALSE(test::child<QAction>(w, "mnuRedo")->isEnabled());
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), "2");
    // Loading a snapshot is a change of the text like any other.
    EXPECT_EQ(document().DocumentSaved, 0);
}

// Every way an edit command reaches the editor stores the document before
// the change: one undo takes back exactly that change, redo brings it again.
TEST_F(UndoWindow, EveryWayOfCuttingPastingAndDeletingIsUndoneInOneStep) {
    settings().CountBlanks = 1;
    const auto selectLastWord = [this] {
        key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const auto nothing = [] {};
    const struct {
        const char *way, *typed;
        std::function<void()> select, command;
        const char *after;
    } cases[] = {
        {"Ctrl+X", "Hallo Welt", selectLastWord, [this] { key(Qt::Key_X, Qt::ControlModifier); },
         "Hallo "},
        {"Menü Ausschneiden", "Hallo Welt", selectLastWord, [this] { triggerAction("mnuCut"); },
         "Hallo "},
        {"Knopf Ausschneiden", "Hallo Welt", selectLastWord, [this] { click("cmdCut"); }, "Hallo "},
        {"Shift+Entf", "Hallo Welt", selectLastWord,
         [this] { key(Qt::Key_Delete, Qt::ShiftModifier); }, "Hallo "},
        {"Menü Löschen", "Hallo Welt", selectLastWord, [this] { triggerAction("mnuDelete"); },
         "Hallo "},
        {"Entf", "Hallo Welt", selectLastWord, [this] { key(Qt::Key_Delete); }, "Hallo "},
        {"Ctrl+V", "ABC", nothing, [this] { key(Qt::Key_V, Qt::ControlModifier); }, "ABCDE"},
        {"Shift+Einfg", "ABC", nothing, [this] { key(Qt::Key_Insert, Qt::ShiftModifier); },
         "ABCDE"},
        {"Menü Einfügen", "ABC", nothing, [this] { triggerAction("mnuPaste"); }, "ABCDE"},
        {"Knopf Einfügen", "ABC", nothing, [this] { click("cmdPaste"); }, "ABCDE"},
        {"Ctrl+Einfg, dann Shift+Einfg", "ABC",
         [this] {
             key(Qt::Key_Home, Qt::ShiftModifier);
             key(Qt::Key_Insert, Qt::ControlModifier); // copy: no change
             key(Qt::Key_End);
         },
         [this] { key(Qt::Key_Insert, Qt::ShiftModifier); }, "ABCABC"},
        {"Ctrl+C, dann Ctrl+V", "ABC",
         [this] {
             key(Qt::Key_Left, Qt::ShiftModifier);
             key(Qt::Key_C, Qt::ControlModifier); // copy: no change
             key(Qt::Key_End);
         },
         [this] { key(Qt::Key_V, Qt::ControlModifier); }, "ABCC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        triggerAction("mnuNeu");
        QApplication::clipboard()->setText(QStringLiteral("DE")); // from another program
        typeText(QString::fromUtf8(c.typed));
        c.select();
        const int caret = box->SelStart();
        c.command();
        QApplication::processEvents();
        ASSERT_EQ(box->Text(), QString::fromUtf8(c.after));
        EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(),
                  QString::number(box->Text().size()));
        EXPECT_EQ(document().DocumentSaved, 0);
        undoByKey();
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(box->SelStart(), caret);
        EXPECT_TRUE(test::child<QAction>(w, "mnuRedo")->isEnabled());
        redoByKey();
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.after));
        // And the typing before it is one character per step, as ever.
        undoByKey();
        undoByKey();
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.typed).chopped(1));
        document().DocumentSaved = 1; // the next round's New asks nothing
    }
}

// Text dropped from another program is one undo step too, and is priced.
TEST_F(UndoWindow, ADropIsUndoneInOneStep) {
    typeText(QStringLiteral("ABC"));
    QMimeData mime;
    mime.setText(QStringLiteral("DE"));
    const QPoint at = box->cursorRect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
    QApplication::processEvents();
    ASSERT_EQ(box->Text(), "ABCDE");
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), "5");
    undoByKey();
    EXPECT_EQ(box->Text(), "ABC");
    redoByKey();
    EXPECT_EQ(box->Text(), "ABCDE");
}

// All text selected and deleted: nothing is left to count, yet the old text
// is one undo away.
TEST_F(UndoWindow, UndoStaysAvailableWhenTheWholeTextIsDeleted) {
    typeText(QStringLiteral("Hallo"));
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    ASSERT_EQ(box->Text(), "");
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), "0");
    EXPECT_TRUE(test::child<QAction>(w, "mnuUndo")->isEnabled());
    EXPECT_TRUE(test::child<QPushButton>(w, "cmdUndo")->isEnabled());
    undoByKey();
    EXPECT_EQ(box->Text(), "Hallo");
}

TEST_F(UndoWindow, TheDeleteKeyIsAStepAndKeysThatChangeNothingKeepRedo) {
    typeText(QStringLiteral("ABC"));
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    typeText(QStringLiteral("X"));
    ASSERT_EQ(box->Text(), "XBC");
    undoByKey();
    EXPECT_EQ(box->Text(), "BC");
    undoByKey();
    EXPECT_EQ(box->Text(), "ABC");

    // Backspace at the start and Delete at the end change nothing: what
    // redo brings back stays.
    key(Qt::Key_Home);
    key(Qt::Key_Backspace);
    key(Qt::Key_End);
    key(Qt::Key_Delete);
    EXPECT_EQ(box->Text(), "ABC");
    EXPECT_TRUE(test::child<QAction>(w, "mnuRedo")->isEnabled());
    redoByKey();
    EXPECT_EQ(box->Text(), "BC");
    redoByKey();
    EXPECT_EQ(box->Text(), "XBC");
}

TEST_F(UndoWindow, TypingAfterAnUndoDiscardsTheNewerSlotsAndTheirFiles) {
    typeText(QStringLiteral("XY"));
    undoByKey();
    undoByKey();
    ASSERT_EQ(box->Text(), "");
    ASSERT_EQ(store().count(), 3);
    const QString newer2 = store().file(2), newer3 = store().file(3);
    typeText(QStringLiteral("Z"));
    // deleted by the store's writer thread, after the key
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(newer2), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(newer3), 30000);
    EXPECT_EQ(snapshotFiles().size(), 1);
    EXPECT_FALSE(test::child<QAction>(w, "mnuRedo")->isEnabled());
    redoByKey();
    EXPECT_EQ(box->Text(), "Z");
    undoByKey();
    EXPECT_EQ(box->Text(), "");
}

TEST_F(UndoWindow, TheEleventhSnapshotGrowsTheListsWithNothingLost) {
    typeText(QStringLiteral("abcdefghij"));
    EXPECT_EQ(store().capacity(), 10);
    typeText(QStringLiteral("k"));
    EXPECT_EQ(store().capacity(), 20);
    EXPECT_EQ(snapshotFiles().size(), 11);
    for (int i = 10; i >= 0; --i) {
        undoByKey();
        EXPECT_EQ(box->Text(), QStringLiteral("abcdefghijk").left(i));
    }
}

TEST_F(UndoWindow, NewDeletesEverySnapshotFile) {
    typeText(QStringLiteral("0123456789012345678901234"));
    EXPECT_EQ(store().count(), 25);
    EXPECT_EQ(snapshotFiles().size(), 25);
    {
        // Ctrl+N, and "Nein" to the question whether to save.
        test::RealModals modals;
        modals.thenClick(QStringLiteral("&Nein"));
        key(Qt::Key_N, Qt::ControlModifier);
        modals.settle();
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_TRUE(modals.unexpected().isEmpty());
    }
    EXPECT_EQ(box->Text(), "");
    EXPECT_TRUE(snapshotFiles().isEmpty());
    EXPECT_FALSE(test::child<QAction>(w, "mnuRedo")->isEnabled());
    // The next snapshot is slot 1 again.
    typeText(QStringLiteral("x"));
    EXPECT_EQ(store().index(), 1);
    EXPECT_EQ(snapshotFiles().size(), 1);
}

TEST_F(UndoWindow, SavingDeletesEverySnapshotFile) {
    typeText(QStringLiteral("0123456789012345678901234"));
    EXPECT_EQ(store().count(), 25);
    EXPECT_EQ(snapshotFiles().size(), 25);
    undoByKey();
    dlg::scriptFileName(env.file(QStringLiteral("Zahlen")));
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(document().DocumentSaved, 1);
    EXPECT_TRUE(snapshotFiles().isEmpty());
    EXPECT_FALSE(test::child<QAction>(w, "mnuRedo")->isEnabled());
    // An undo on the empty store changes nothing.
    const QString before = box->Text();
    undoByKey();
    QTest::mouseClick(test::child<QPushButton>(w, "cmdUndo"), Qt::LeftButton);
    EXPECT_EQ(box->Text(), before);
    typeText(QStringLiteral("x"));
    EXPECT_EQ(store().index(), 1);
}

TEST_F(UndoWindow, WithoutATemporaryFolderUndoChangesNothingAndSaysSoOnce) {
    const QString missing = env.temp() + QStringLiteral("/nicht-da");
    qputenv("TMPDIR", missing.toLocal8Bit());
    typeText(QStringLiteral("AB"));
    undoByKey();
    QTest::mouseClick(test::child<QPushButton>(w, "cmdUndo"), Qt::LeftButton);
    redoByKey();
    QApplication::processEvents();
    EXPECT_EQ(box->Text(), "AB");
    EXPECT_EQ(store().count(), 2);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_TRUE(dlg::shownBoxes()[0].prompt.contains(QDir::toNativeSeparators(missing)));
    EXPECT_TRUE(dlg::shownBoxes()[0].prompt.contains(QStringLiteral("fehlt")));
}

// Every file made in a folder while it watches, with the mode each had
// whenever it was looked at: at its creation and after each write, close or
// change of its attributes (a thread on inotify).
class FolderWatch {
  public:
    explicit FolderWatch(const QString &folder) {
        m_dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        m_fd = ::inotify_init1(IN_CLOEXEC);
        EXPECT_GE(
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_TO),
            0);
        EXPECT_EQ(::pipe2(m_stop, O_CLOEXEC), 0);
        m_thread = std::thread([this] { run(); });
    }
    ~FolderWatch() {
        stop();
        ::close(m_fd);
        ::close(m_dir);
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }
    void stop() {
        if (!m_thread.joinable())
            return;
        // What is queued is still read: the last events are not lost.
        const char c = 0;
        EXPECT_EQ(::write(m_stop[1], &c, 1), 1);
        m_thread.join();
    }
    // Name -> the modes seen (permission bits and the file type); empty for
    // a file that was gone before it could be looked at.
    std::map<std::string, std::vector<mode_t>> seen;

  private:
    void run() {
        alignas(inotify_event) char buf[64 * 1024];
        for (;;) {
            pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                return;
            // Asked to stop: what is queued is read first.
            if (!(fds[0].revents & POLLIN)) {
                if (fds[1].revents)
                    return;
                continue;
            }
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                at += ssize_t(sizeof(inotify_event) + e->len);
                if (!e->len)
                    continue;
                // A file already gone (renamed, removed) is still named.
                std::vector<mode_t> &modes = seen[e->name];
                struct stat st {};
                if (::fstatat(m_dir, e->name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                    modes.push_back(st.st_mode);
            }
        }
    }
    int m_fd = -1, m_dir = -1;
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};

TEST_F(UndoWindow, EveryFileMadeInTheTemporaryFolderIsTheUsersOnlyFromItsFirstByte) {
    // In the temporary folder itself the first snapshot makes the store's
    // folder, for the user only from the start; every file is made in it.
    FolderWatch watch(env.temp());
    typeText(QStringLiteral("G"));
    watch.stop();
    int folders = 0;
    for (const auto &[name, modes] : watch.seen) {
        for (mode_t m : modes) {
            EXPECT_EQ(m & 077, 0u) << name << " mode " << std::oct << (m & 0777);
            if (S_ISDIR(m)) {
                EXPECT_TRUE(
                    QString::fromStdString(name).startsWith(QStringLiteral("brivex-undo-folder-")))
                    << name;
                ++folders;
            } else {
                EXPECT_TRUE(S_ISREG(m)) << name;
            }
        }
    }
    EXPECT_GT(folders, 0);
    ASSERT_EQ(undoFolders().size(), 1);
    FolderWatch inside(undoFolders().front());
    typeText(QStringLiteral("eheimer Text"));
    undoByKey();
    redoByKey();
    typeText(QStringLiteral("!"));
    inside.stop();
    ASSERT_FALSE(inside.seen.empty());
    int temporaries = 0;
    static const QRegularExpression snapshot(QStringLiteral("^bb[0-9A-F]{4}\\.tmp$"));
    for (const auto &[name, modes] : inside.seen) {
        for (mode_t m : modes) {
            EXPECT_TRUE(S_ISREG(m)) << name;
            EXPECT_EQ(m & 077, 0u) << name << " mode " << std::oct << (m & 0777);
        }
        if (snapshot.match(QString::fromStdString(name)).hasMatch())
            ++temporaries;
    }
    // The snapshot files, written where they were made, were among them.
    EXPECT_GT(temporaries, 0);
}

// A long document is written whole into its snapshot, for the user only,
// by the time the key is handled.
TEST_F(UndoWindow, TheSnapshotOfAKeyHoldsTheWholeDocumentForTheUserOnly) {
    QString text;
    for (int i = 0; text.size() < 300000; ++i)
        text += QStringLiteral("Zeile %1 mit Schrift\r\n").arg(i);
    box->setText(text);
    box->setSelStart(int(box->Text().size()));
    const QByteArray before = box->TextRTFBytes();
    typeText(QStringLiteral("Z"));
    ASSERT_TRUE(store().usable(store().count()));
    const QString path = store().file(store().count());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == before);
    undoByKey();
    EXPECT_EQ(box->Text(), text);
}

TEST_F(UndoWindow, AFileListLinkedToAnotherFileIsNeverWrittenThrough) {
    // Links where the list of this run's snapshot files could be expected,
    // pointing at a file of the user's.
    const QString victim = env.file(QStringLiteral("Kundenliste.txt"));
    test::writeBytes(victim, "bleibt wie es ist\r\n");
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QStringList planted;
    for (int n = 1; n <= 200; ++n) {
        const QString link = env.temp() + QStringLiteral("/brivex-undo-%1-%2.lst").arg(pid).arg(n);
        ASSERT_TRUE(QFile::link(victim, link));
        planted << QFileInfo(link).fileName();
    }
    typeText(QStringLiteral("AB"));
    EXPECT_EQ(test::readBytes(victim), QByteArray("bleibt wie es ist\r\n"));
    // The list is a file of its own, the user's only, in the store's folder.
    ASSERT_EQ(undoFolders().size(), 1);
    const QFileInfo list(undoFolders().front() + QStringLiteral("/snapshots.lst"));
    EXPECT_TRUE(list.isFile());
    EXPECT_FALSE(list.isSymLink());
    EXPECT_EQ(list.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    EXPECT_TRUE(test::readBytes(list.filePath()).contains(QFile::encodeName(store().file(1))));
    // Undo works all the same.
    undoByKey();
    EXPECT_EQ(box->Text(), "A");
}

// Another user of the machine takes every name a snapshot can have in the
// shared temporary folder beforehand, as links to a file of the user's: the
// snapshots are made in the store's own folder, for the user only, so undo
// goes on, nothing is said and nothing is written through a link.
TEST_F(UndoWindow, NamesTakenInTheSharedTemporaryFolderStopNoUndo) {
    const QString victim = env.file(QStringLiteral("Kundenliste.txt"));
    test::writeBytes(victim, "bleibt wie es ist\r\n");
    for (unsigned n = 1; n <= 0xFFFF; ++n)
        ASSERT_TRUE(QFile::link(
            victim, env.temp() + QStringLiteral("/bb") +
                        QString::number(n, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                        QStringLiteral(".tmp")));
    const QString typed = QStringLiteral("ABCDEFGHIJKLMNO");
    typeText(typed);
    QApplication::processEvents();
    EXPECT_TRUE(dlg::shownBoxes().empty());
    for (QWidget *t : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMessageBox *>(t) && t->isVisible())
            << static_cast<QMessageBox *>(t)->text().toStdString();
    EXPECT_EQ(test::readBytes(victim), QByteArray("bleibt wie es ist\r\n"));
    ASSERT_EQ(undoFolders().size(), 1);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(undoFolders().front()).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(QFileInfo(store().file(1)).absolutePath(), undoFolders().front());
    for (qsizetype n = typed.size(); n > 0; --n) {
        undoByKey();
        EXPECT_EQ(box->Text(), typed.left(n - 1));
    }
    redoByKey();
    EXPECT_EQ(box->Text(), QStringLiteral("A"));
}

TEST_F(UndoWindow, UndoThatCanStoreNoMoreStepsSaysSoOnceWithoutStoppingTheTyping) {
    typeText(QStringLiteral("A"));
    // The temporary folder goes away: no further step can be stored.
    const QString missing = env.temp() + QStringLiteral("/nicht-da");
    qputenv("TMPDIR", missing.toLocal8Bit());
    // The boxes shown for real (any modal one would be closed and named).
    test::RealModals modals;
    auto notices = [] {
        QList<QMessageBox *> shown;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<QMessageBox *>(t); m && m->isVisible())
                shown << m;
        return shown;
    };
    typeText(QStringLiteral("BC"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices().isEmpty(); }, 30000));
    QApplication::processEvents();
    ASSERT_EQ(notices().size(), 1);
    QMessageBox *notice = notices().front();
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("Brivex"));
    EXPECT_EQ(notice->icon(), QMessageBox::Warning);
    EXPECT_TRUE(notice->text().contains(QDir::toNativeSeparators(missing)));
    EXPECT_TRUE(notice->text().contains(QStringLiteral("fehlt")));
    // It stops nothing: it is not modal and asks the desktop not to make it
    // the active window (the offscreen platform activates every window it
    // shows), the keys still go into the editor, and nothing more is said.
    EXPECT_FALSE(notice->isModal());
    EXPECT_TRUE(notice->testAttribute(Qt::WA_ShowWithoutActivating));
    typeText(QStringLiteral("D"));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(box->Text(), "ABCD");
    EXPECT_EQ(notices().size(), 1);
    EXPECT_TRUE(modals.unexpected().isEmpty());
    QTest::mouseClick(notice->buttons().front(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices().isEmpty(); }, 30000));
    // An undo that cannot keep the shown text first leaves it as it is.
    undoByKey();
    EXPECT_EQ(box->Text(), "ABCD");
}

TEST_F(UndoWindow, ToolbarUndoPutsTheCaretBackWhereItWas) {
    typeText(QStringLiteral("ABCD"));
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    // The menu's undo leaves the caret at the snapshot's place ...
    test::child<QAction>(w, "mnuUndo")->trigger();
    EXPECT_EQ(box->Text(), "ABC");
    EXPECT_EQ(box->SelStart(), 3);
    // ... the toolbar's at the place it had before the click.
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    QTest::mouseClick(test::child<QPushButton>(w, "cmdUndo"), Qt::LeftButton);
    EXPECT_EQ(box->Text(), "AB");
    EXPECT_EQ(box->SelStart(), 1);
    EXPECT_TRUE(box->hasFocus());
    // At most at the end of the text it loaded.
    key(Qt::Key_Right);
    test::child<QAction>(w, "mnuRedo")->trigger();
    key(Qt::Key_End);
    QTest::mouseClick(test::child<QPushButton>(w, "cmdUndo"), Qt::LeftButton);
    EXPECT_EQ(box->Text(), "AB");
    EXPECT_EQ(box->SelStart(), 2);
}

TEST_F(UndoWindow, CancelAtTheExitQuestionKeepsTheUndoHistory) {
    static int ended = 0;
    ended = 0;
    MainWindowProbe::endProgramHook() = [] { ++ended; };
    typeText(QStringLiteral("AB"));
    dlg::scriptAnswer(dlg::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(snapshotFiles().size(), 2);
    undoByKey();
    EXPECT_EQ(box->Text(), "A");
    // No: the program ends and the store is emptied.
    dlg::scriptAnswer(dlg::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(snapshotFiles().isEmpty());
    // and the store's folder with them
    EXPECT_TRUE(undoFolders().isEmpty());
}

} // namespace

namespace {

// Every character of the document with its format as the box sees it, and
// every paragraph's alignment, taken from the document itself (not through
// the writer and the paragraphs it keeps).
struct DocumentDump {
    std::vector<int> aligns;
    QString text;
    std::vector<rtf::CharFormat> chars;
    bool operator==(const DocumentDump &) const = default;
};

DocumentDump dump(const QTextDocument &doc) {
    DocumentDump d;
    const QFont def = doc.defaultFont();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        d.aligns.push_back(rtfdoc::alignOf(b.blockFormat().alignment()));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            d.text += f.text();
            for (int i = 0; i < f.length(); ++i)
                d.chars.push_back(rtfdoc::fromQt(f.charFormat(), def));
        }
        d.text += QLatin1Char('|');
    }
    return d;
}

} // namespace

// An undo replaces only the paragraphs that differ from the ones shown. After
// keys in the middle of a formatted text, each step back and forth must show
// the snapshot exactly as loading its file into a fresh box shows it.
TEST_F(UndoWindow, EachStepShowsItsSnapshotAsAFreshLoadAfterEditsInTheMiddle) {
    box->setText(QStringLiteral("Kopfzeile\r\nzweite Zeile\r\ndritte\r\nvierte Zeile\r\nEnde"));
    box->select(10, 6);
    box->setSelBold(true);
    box->select(26, 2);
    box->setSelAlignment(RichBox::alignCenter);
    box->select(34, 6);
    box->setSelColor(0x0000FF);
    box->setSelStart(16);
    typeText(QStringLiteral("ab"));
    key(Qt::Key_Return);
    typeText(QStringLiteral("c"));
    box->setSelStart(0);
    typeText(QStringLiteral("d"));
    box->select(1, 3);
    box->setSelItalic(true);
    box->setSelStart(30);
    key(Qt::Key_Delete);
    typeText(QStringLiteral("e"));
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    typeText(QStringLiteral("f"));
    ASSERT_GE(store().count(), 8);

    const auto showsSlot = [this](int n) {
        QFile f(store().file(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        RichBox fresh;
        fresh.document()->setDefaultFont(box->document()->defaultFont());
        fresh.setTextRTF(bytes);
        EXPECT_TRUE(dump(*box->document()) == dump(*fresh.document()));
        EXPECT_EQ(box->Text(), fresh.Text());
        EXPECT_EQ(box->TextRTFBytes(), bytes);
        EXPECT_EQ(box->SelStart(), store().position(n));
    };
    int steps = 0;
    while (test::child<QAction>(w, "mnuUndo")->isEnabled() && steps < 50) {
        undoByKey();
        ++steps;
        SCOPED_TRACE(steps);
        showsSlot(store().index());
    }
    EXPECT_EQ(store().index(), 1);
    while (test::child<QAction>(w, "mnuRedo")->isEnabled()) {
        redoByKey();
        SCOPED_TRACE(store().index());
        showsSlot(store().index());
    }
    EXPECT_EQ(store().index(), store().count());
}

// The editor writes a snapshot from the bytes of the one before where the
// text did not change. After a long paste, keys at its end and edits before
// them: every slot file is byte for byte a fresh write of the document as it
// was before its step.
TEST_F(UndoWindow, EverySnapshotAfterALongPasteIsAFreshWriteOfItsDocument) {
    QString text;
    for (int i = 0; text.size() < 200000; ++i)
        text += QStringLiteral("Zeile %1 mit Schrift\r\n").arg(i);
    QApplication::clipboard()->setText(text);
    key(Qt::Key_V, Qt::ControlModifier);
    // The editor's own work once the paste is drawn: its timer's step (the
    // RTF made ready) and the events the paste posted.
    (void)box->TextRTFBytes();
    QApplication::processEvents();
    QApplication::processEvents();
    key(Qt::Key_End, Qt::ControlModifier);
    const auto freshWrite = [this] {
        QString raw = box->document()->toRawText();
        raw.truncate(box->document()->characterCount() - 1);
        return rtfdoc::writeRtfRange(*box->document(), raw, 0, int(raw.size()));
    };
    const auto keyInTheMiddle = [this](Qt::Key k) {
        box->setSelStart(box->textLength() / 2);
        key(k);
        key(Qt::Key_End, Qt::ControlModifier);
    };
    const struct {
        const char *step;
        std::function<void()> apply;
    } steps[] = {
        {"a key at the end", [this] { typeText(QStringLiteral("a")); }},
        {"another one", [this] { typeText(QStringLiteral("b")); }},
        {"a line break", [this] { key(Qt::Key_Return); }},
        {"a key on the new line", [this] { typeText(QStringLiteral("c")); }},
        {"bold over the middle",
         [this] {
             box->select(box->textLength() / 2, 40);
             QTest::mouseClick(test::child<ImageBox>(w, "cmdbold"), Qt::LeftButton);
             key(Qt::Key_End, Qt::ControlModifier);
         }},
        {"a key at the end after it", [this] { typeText(QStringLiteral("d")); }},
        {"a key in the middle", [&] { keyInTheMiddle(Qt::Key_X); }},
        {"a key at the end after that", [this] { typeText(QStringLiteral("e")); }},
    };
    std::vector<QByteArray> before;
    const int first = store().count() + 1;
    for (const auto &s : steps) {
        before.push_back(freshWrite());
        s.apply();
    }
    ASSERT_EQ(store().count(), first - 1 + int(std::size(steps)));
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].step);
        QFile f(store().file(first + int(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == before[i]);
    }
}

// On a long text an undo replaces only the paragraph that differs: right
// after a burst of keys it still goes back one key at a time, and redo
// forward again.
TEST_F(UndoWindow, UndoRightAfterABurstOfKeysOnALongTextGoesBackOneKeyAtATime) {
    QString text;
    for (int i = 0; text.size() < 400000; ++i)
        text += QStringLiteral("Zeile %1 mit Schrift\r\n").arg(i);
    box->setText(text);
    box->setSelStart(int(box->Text().size()));
    const QString burst = QStringLiteral("abcdefghij");
    typeText(burst);
    ASSERT_EQ(box->Text(), text + burst);
    for (int n = int(burst.size()) - 1; n >= 0; --n) {
        undoByKey();
        ASSERT_EQ(box->Text(), text + burst.left(n)) << n;
        EXPECT_EQ(box->SelStart(), int(text.size()) + n);
    }
    EXPECT_EQ(store().index(), 1);
    for (int n = 1; n <= int(burst.size()); ++n) {
        redoByKey();
        ASSERT_EQ(box->Text(), text + burst.left(n)) << n;
    }
    EXPECT_FALSE(test::child<QAction>(w, "mnuRedo")->isEnabled());
}

// The snapshot files of the keys are written by the undo store's writer
// thread. Held back as a disk busy with other work holds it, the keys go on
// at once; an undo right after them still goes back one key at a time and
// redo forward again, each snapshot read from memory; once the writer goes
// on, every file holds the document of its step.
TEST_F(UndoWindow, UndoRightAfterKeysWhoseFilesAreNotWrittenYetGoesBackOneKeyAtATime) {
    QString text;
    for (int i = 0; text.size() < 200000; ++i)
        text += QStringLiteral("Zeile %1 mit Schrift\r\n").arg(i);
    box->setText(text);
    box->setSelStart(int(box->Text().size()));
    probe(w).Calc(); // priced as the text was when the user came to it
    std::latch gate(1);
    std::atomic<int> held = 0;
    store().setBeforeEachWrite([&] {
        ++held;
        gate.wait();
    });
    // Whatever way the test ends, the writer goes on and lets go of the gate.
    struct Release {
        std::latch &gate;
        UndoStore &store;
        ~Release() {
            if (!gate.try_wait())
                gate.count_down();
            store.setBeforeEachWrite({});
            store.finishWrite();
        }
    } release{gate, store()};
    const QString burst = QStringLiteral("abcdef");
    std::vector<QByteArray> before; // the document before each key, then after the last
    QStringList counted;            // the counted length shown with each
    for (const QChar ch : burst) {
        before.push_back(box->TextRTFBytes());
        counted << test::child<QLabel>(w, "lblTextlenBox")->text();
        typeText(QString(ch));
    }
    before.push_back(box->TextRTFBytes());
    counted << test::child<QLabel>(w, "lblTextlenBox")->text();
    ASSERT_NE(counted.front(), counted.back());
    ASSERT_EQ(box->Text(), text + burst);
    QTRY_COMPARE_WITH_TIMEOUT(held.load(), 1, 30000); // the first file is held, the others wait
    for (int n = int(burst.size()) - 1; n >= 0; --n) {
        undoByKey();
        ASSERT_EQ(box->Text(), text + burst.left(n)) << n;
        EXPECT_EQ(box->SelStart(), int(text.size()) + n);
        EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), counted[n]) << n;
    }
    for (int n = 1; n <= int(burst.size()); ++n) {
        redoByKey();
        ASSERT_EQ(box->Text(), text + burst.left(n)) << n;
        EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), counted[n]) << n;
    }
    EXPECT_EQ(held.load(), 1);
    gate.count_down();
    // Slot n holds the document before key n; the last slot what the undo
    // found shown.
    ASSERT_EQ(store().count(), int(before.size()));
    for (int n = 1; n <= store().count(); ++n)
        EXPECT_TRUE(test::readBytes(store().file(n)) == before[size_t(n - 1)]) << n;
}
