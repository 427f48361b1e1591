// The document commands of the main window through its menu items: save and
// the written name, the save question of New, Open and the last file, the
// long-text warning, failed saves and opens, find, the editing commands and
// the font dialog.
#include "TestEnv.h"
#include "core/editor/DocumentFile.h"
#include "core/formats/Rtf.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/platform/Dialogs.h"
#include "core/platform/UserStore.h"
#include "editor/frmFontDialog.h"
#include "foundation/CommonControls.h"
#include "foundation/frmWait.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowTest.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <memory>

#include "support/PlainUser.h"
#include "support/RealModals.h"

#include <QFileDialog>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brivex;

namespace {

// The folder of RTF fixture files, set at build time.
const char *const kFixtures = RTF_FIXTURES;

// The documents of tests/fixtures/documents/make_documents.py, made once for
// the run in a folder of its own ("" when Python is not there to make them).
QString madeDocuments() {
    // dir and made are statics, so the script runs at most once per process. The QTemporaryDir
    // lives until the program exits and removes its folder then. The script gets up to 300
    // seconds. A missing python3, a folder that could not be made, a timeout, a crash or a nonzero
    // exit all give "", on which the tests skip.
    static QTemporaryDir dir(QStringLiteral("/tmp/brivex-documents-XXXXXX"));
    static const bool made = [] {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty() || !dir.isValid())
            return false;
        QProcess p;
        p.start(python, {QString::fromUtf8(DOCUMENTS_SCRIPT), dir.path()});
        return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }();
    return made ? dir.path() : QString();
}

// Every test starts with a new, shown main window and the version text "1.4", so the title reads
// "Brivex v1.4 - " followed by the path. Dokumente under the test home is both the current folder
// and the document folder.
class Documents : public test::MainWindowTest {
  protected:
    void SetUp() override {
        createMain();
        settings().VersionText = QStringLiteral("1.4");
        settings().CountBlanks = 1;
        showMain(false);
        // File dialog calls made while the window started are dropped, so tests see only their
        // own.
        CommonDialog::fileDialogCalls().clear(); // the start's own calls
        oldCwd = QDir::currentPath();
        dir = env.home() + QStringLiteral("/Dokumente");
        QDir().mkpath(dir);
        QDir::setCurrent(dir);
    }
    void TearDown() override {
        // The old current folder is put back before the base class tears down the window.
        QDir::setCurrent(oldCwd);
        MainWindowTest::TearDown();
    }

    QString path(const QString &name) const { return dir + QLatin1Char('/') + name; }
    // The user types the text in place of the editor's: the text changes
    // (unsaved), and the release of each key prices it.
    void edit(const QString &text) {
        box->setFocus();
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        if (text.isEmpty())
            key(Qt::Key_Delete);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                key(Qt::Key_Return);
            typeText(lines[i]);
        }
        key(Qt::Key_Home, Qt::ControlModifier); // the caret back at the start
    }
    QString text() const { return test::child<RichBox>(w, "rtfText")->Text(); }
    QString panel1() const { return test::child<StatusBar>(w, "StatusBar1")->panelText(1); }
    // LastFile as kept in the user store, under the program's title and its store section.
    QString lastFileStored() const {
        return UserStore::GetSetting(settings::appTitle(),
                                     QString::fromLatin1(settings::StoreSection),
                                     QStringLiteral("LastFile"));
    }
    std::vector<QString> titles() const {
        std::vector<QString> t;
        for (const auto &b : dlg::shownBoxes())
            t.push_back(b.title);
        return t;
    }
    // shown and boxText go through every box in the log. boxText gives the prompt of the first box
    // with that title, or an empty string if there is none.
    bool shown(const QString &title) const {
        for (const auto &b : dlg::shownBoxes())
            if (b.title == title)
                return true;
        return false;
    }
    QString boxText(const QString &title) const {
        for (const auto &b : dlg::shownBoxes())
            if (b.title == title)
                return b.prompt;
        return {};
    }
    // The RTF is made by a RichBox, so the file is in the editor's own RTF.
    void writeRtf(const QString &name, const QString &plain) {
        RichBox box;
        box.setText(plain);
        test::writeBytes(path(name), box.TextRTFBytes());
    }
    // The file is read back by a RichBox and compared as plain text, so formatting bytes play no
    // part.
    QString fileText(const QString &name) {
        RichBox box;
        box.LoadFile(path(name));
        return box.Text();
    }

    // dir is the document folder; some tests point it elsewhere.
    QString oldCwd, dir;
};

// ---------------------------------------------------------------------------
// Save

TEST_F(Documents, SaveWritesTheChosenNameWithRtfAppendedAndNamesItEverywhere) {
    // ".rtf" is kept only when the name ends in it in lower case. Any other name gets ".rtf"
    // appended, even one with another extension such as ".txt".
    const struct {
        const char *chosen, *written;
    } cases[] = {{"Brief", "Brief.rtf"},
                 {"Brief.rtf", "Brief.rtf"},
                 {"Brief.RTF", "Brief.RTF.rtf"},
                 {"Brief.txt", "Brief.txt.rtf"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        // The folder is emptied for each case, so no earlier file leads to an overwrite question,
        // which would leave a box in the log.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        edit(QStringLiteral("Hallo Welt"));
        dlg::scriptFileName(path(QString::fromUtf8(c.chosen)));
        test::child<QAction>(w, "mnuSave")->trigger();
        const QString written = path(QString::fromUtf8(c.written));
        EXPECT_TRUE(QFileInfo::exists(written));
        EXPECT_EQ(fileText(QString::fromUtf8(c.written)), QStringLiteral("Hallo Welt"));
        // The written name, not the chosen one, appears in the title, the status panel, the
        // last-file menu item, the document path and the stored last file.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Brivex v1.4 - ") + written);
        EXPECT_EQ(panel1(), written);
        EXPECT_TRUE(test::child<QAction>(w, "mnuLastFile")->isVisible());
        EXPECT_EQ(test::child<QAction>(w, "mnuLastFile")->text(), written);
        EXPECT_EQ(document().DocumentPath, written);
        EXPECT_EQ(lastFileStored(), written);
        EXPECT_EQ(document().DocumentSaved, 1);
        EXPECT_TRUE(dlg::shownBoxes().empty());
    }
    // The last call is the fourth case's save dialog.
    const auto &call = CommonDialog::fileDialogCalls().back();
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.filter, QStringLiteral("RTF-Dokument (*.rtf)|*.rtf"));
    EXPECT_EQ(call.flags, 6148);
    // The dialog offers the name of its last use.
    EXPECT_EQ(call.fileName, path(QStringLiteral("Brief.RTF")));
}

// The step for the real save or open dialog: the name typed in, the dialog
// accepted.
test::RealModals::Step chooseFile(const QString &file) {
    // The folder is set first, so the bare file name typed into the field is taken in that folder.
    // An ASSERT here ends only this step.
    return [file](QWidget *m) {
        auto *d = qobject_cast<QFileDialog *>(m);
        ASSERT_NE(d, nullptr) << m->metaObject()->className();
        // Typed into its name field, as the user types a name.
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        d->setDirectory(QFileInfo(file).path());
        name->setText(QFileInfo(file).fileName());
        static_cast<QDialog *>(d)->accept(); // QFileDialog's own, which checks the name
    };
}

// A file made a day before this run of the program.
void writeOld(const QString &path, const QByteArray &bytes) {
    // The modification time is set a day back, so the file is older than this run's start, as a
    // leftover of an earlier run would be. The file is opened because setFileTime works on an open
    // file.
    test::writeBytes(path, bytes);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
}

// A save cut short in an earlier run (a kill, a power cut) left its
// temporary file beside the documents: the first save into that folder, by
// the menu or by the exit's question, removes it. The user's own copies
// beside the documents stay, whatever they are called, and so do a
// temporary file that another running copy of the program holds, one of
// another user, a newer one (another copy saving right now) and a link
// with the program's mark (and the file it names).
TEST_F(Documents, ASaveIntoAFolderRemovesOnlyTheProgramsOwnLeftovers) {
    // The user's copies have names like the program's, one even with a random-looking suffix. None
    // starts with "." and holds "~brivex-", and all must stay.
    const char *const users[] = {"Angebot.rtf.backup", "Brief.RTF.kopie1", "Kunden.ini.sicher",
                                 "Fehler.log.alt001", "Angebot.rtf.Ab12Cd"};
    // Each way of saving writes into a new folder of its own, so that its save is the first into
    // that folder.
    for (const bool atExit : {false, true}) {
        SCOPED_TRACE(atExit ? "exit question" : "menu");
        dir = env.home() + (atExit ? QStringLiteral("/Ende") : QStringLiteral("/Menü"));
        QDir().mkpath(dir);
        for (const char *n : users)
            writeOld(path(QString::fromLatin1(n)), "Eigenes");
        // Five files carry the program's mark. Only cut, which is old, unheld, the user's own and
        // a plain file, is to be removed.
        const QString cut = path(QStringLiteral(".Angebot.rtf.~brivex-Ab12Cd34.tmp"));
        const QString held = path(QStringLiteral(".Angebot.rtf.~brivex-Hh12Hh34.tmp"));
        const QString foreign = path(QStringLiteral(".Angebot.rtf.~brivex-Ff12Ff34.tmp"));
        const QString fresh = path(QStringLiteral(".Angebot.rtf.~brivex-Nn12Nn34.tmp"));
        const QString link = path(QStringLiteral(".Angebot.rtf.~brivex-Ll12Ll34.tmp"));
        const QString linked = env.home() + QStringLiteral("/verlinkt.rtf");
        for (const QString &f : {cut, held, foreign})
            writeOld(f, "{\\rtf1 halb");
        writeOld(linked, "Ziel");
        ASSERT_TRUE(QFile::link(linked, link));
        // Another user's (a shared folder).
        const bool foreignMade =
            ::getuid() == 0 && ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;
        // Written after this copy of the program started, as another copy would.
        test::writeBytes(fresh, "{\\rtf1 halb");
        // Another copy of the program saving right now holds its file.
        const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

        const QString typed = atExit ? QStringLiteral("Bis bald") : QStringLiteral("Hallo Welt");
        edit(typed);
        // The hook is replaced by a no-op, so the close through the exit question makes its save
        // without ending the program.
        MainWindowProbe::endProgramHook() = [] {};
        {
            test::RealModals modals;
            // At exit, the close asks whether to save: "&Ja", then the save dialog gets Brief.rtf.
            // From the menu, only the save dialog appears.
            if (atExit) {
                modals.thenClick(QStringLiteral("&Ja"))
                    .then(chooseFile(path(QStringLiteral("Brief.rtf"))));
                w->close();
            } else {
                modals.then(chooseFile(path(QStringLiteral("Brief.rtf"))));
                test::child<QAction>(w, "mnuSave")->trigger();
            }
            // allAnswered means every scripted step was used. unexpected lists modal windows that
            // no step answered.
            EXPECT_TRUE(modals.allAnswered());
            EXPECT_TRUE(modals.unexpected().isEmpty())
                << modals.unexpected().join(u',').toStdString();
        }
        ::close(holder);
        EXPECT_EQ(fileText(QStringLiteral("Brief.rtf")), typed);
        for (const char *n : users)
            EXPECT_EQ(test::readBytes(path(QString::fromLatin1(n))), "Eigenes") << n;
        EXPECT_FALSE(QFileInfo::exists(cut));
        for (const QString &f : {held, fresh})
            EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(QFileInfo::exists(foreign), foreignMade);
        // The link stays a link, and the file it names keeps its content.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(test::readBytes(linked), "Ziel");
    }
}

// A document opened through a link is written where the link points: the
// link stays a link, the file it names gets the new text, and nothing is
// left beside either. A file of several names keeps them all.
TEST_F(Documents, ASaveThroughALinkWritesTheFileItNamesAndKeepsHardLinks) {
    const QString data = env.home() + QStringLiteral("/data");
    QDir().mkpath(data);
    // The path "../data/" puts the file in data beside the document folder. The link in the
    // document folder names it by the same relative path.
    writeRtf(QStringLiteral("../data/angebot.rtf"), QStringLiteral("alt"));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("../data/angebot.rtf"), path(QStringLiteral("angebot.rtf"))));
    // A second name of the price offer, in the data folder.
    ASSERT_EQ(::link(QFile::encodeName(data + QStringLiteral("/angebot.rtf")).constData(),
                     QFile::encodeName(data + QStringLiteral("/kopie.rtf")).constData()),
              0);
    {
        test::RealModals modals;
        modals.then(chooseFile(path(QStringLiteral("angebot.rtf"))));
        test::child<QAction>(w, "mnuOpen")->trigger();
        EXPECT_TRUE(modals.allAnswered());
    }
    ASSERT_EQ(text(), QStringLiteral("alt"));
    edit(QStringLiteral("neu"));
    {
        test::RealModals modals;
        // The save dialog gets the link's name. That file exists, so the overwrite question is
        // answered "&Ja".
        modals.then(chooseFile(path(QStringLiteral("angebot.rtf"))))
            .thenClick(QStringLiteral("&Ja"));
        test::child<QAction>(w, "mnuSave")->trigger();
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u',').toStdString();
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("angebot.rtf"))).isSymLink());
    EXPECT_EQ(fileText(QStringLiteral("../data/angebot.rtf")), QStringLiteral("neu"));
    EXPECT_EQ(fileText(QStringLiteral("../data/kopie.rtf")), QStringLiteral("neu"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(data + QStringLiteral("/kopie.rtf")).constData(), &st), 0);
    // Two names for the file after the save means it was written in place. Both names still show
    // the new text rather than one being replaced by a new file.
    EXPECT_EQ(st.st_nlink, 2u);
    // The document folder holds only the link; the System filter counts links as well.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // The document path stays the link's name, not that of the file it names.
    EXPECT_EQ(document().DocumentPath, path(QStringLiteral("angebot.rtf")));
}

// A document of another user in a shared folder keeps its owner and group
// when it is saved (as root, the test gives it another owner).
TEST_F(Documents, ADocumentOfAnotherUserKeepsItsOwner) {
    if (::getuid() != 0)
        GTEST_SKIP() << "only root may give a file another owner";
    writeRtf(QStringLiteral("Gemeinsam.rtf"), QStringLiteral("alt"));
    const QByteArray file = QFile::encodeName(path(QStringLiteral("Gemeinsam.rtf")));
    // The file is given another owner and group and mode 0666. All three must be the same after
    // the save.
    ASSERT_EQ(::chown(file.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(file.constData(), 0666), 0);
    edit(QStringLiteral("neu"));
    {
        test::RealModals modals;
        modals.then(chooseFile(path(QStringLiteral("Gemeinsam.rtf"))))
            .thenClick(QStringLiteral("&Ja"));
        test::child<QAction>(w, "mnuSave")->trigger();
        EXPECT_TRUE(modals.allAnswered());
    }
    EXPECT_EQ(fileText(QStringLiteral("Gemeinsam.rtf")), QStringLiteral("neu"));
    struct stat st {};
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
}

// A document the user may write, in a folder where the user may make no
// new file, is saved in place; a new file there is refused with the cause,
// and nothing there is said to be kept.
TEST_F(Documents, ADocumentInAFolderWithoutNewFilesIsSavedInPlace) {
    writeRtf(QStringLiteral("Angebot.rtf"), QStringLiteral("alt"));
    // The document may be written by its owner, while the folder's mode 0555 forbids new entries
    // in it.
    QFile::setPermissions(path(QStringLiteral("Angebot.rtf")), QFileDevice::ReadOwner |
                                                                   QFileDevice::WriteOwner |
                                                                   QFileDevice::ReadGroup);
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
    // The destructor gives the folder 0755 back however the test ends, after an ASSERT or a skip
    // included.
    struct Restore {
        QString dir;
        ~Restore() { ::chmod(QFile::encodeName(dir).constData(), 0755); }
    } restore{dir};
    // AsPlainUser sets the test's privileges aside while it lives, since root is not bound by the
    // folder's mode.
    test::AsPlainUser plain;
    if (!plain.ok())
        GTEST_SKIP() << "the test's privileges cannot be set aside";
    {
        // This attempt must fail; otherwise the folder still takes new files and the case is not
        // tested.
        QFile attempt(path(QStringLiteral("Versuch")));
        ASSERT_FALSE(attempt.open(QIODevice::WriteOnly)) << "the folder still takes new files";
    }
    const QFileDevice::Permissions perms = QFile::permissions(path(QStringLiteral("Angebot.rtf")));

    edit(QStringLiteral("neu"));
    {
        test::RealModals modals;
        modals.then(chooseFile(path(QStringLiteral("Angebot.rtf"))))
            .thenClick(QStringLiteral("&Ja"));
        test::child<QAction>(w, "mnuSave")->trigger();
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u',').toStdString();
        // One box only: the overwrite question, and no error.
        EXPECT_EQ(modals.boxes().size(), 1u); // the question, no error
    }
    EXPECT_EQ(fileText(QStringLiteral("Angebot.rtf")), QStringLiteral("neu"));
    EXPECT_EQ(QFile::permissions(path(QStringLiteral("Angebot.rtf"))), perms);
    // The copy of the old content, kept while the new was written, is gone.
    EXPECT_TRUE(QDir(env.config() + QStringLiteral("/Brivex"))
                    .entryList({QStringLiteral(".~brivex-*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    EXPECT_EQ(document().DocumentSaved, 1);
    // One file in the folder, the document itself, and no temporary file beside it.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A new document there cannot be made: said with the cause, and with
    // no word of a content kept.
    edit(QStringLiteral("neuer Brief"));
    {
        test::RealModals modals;
        modals.then(chooseFile(path(QStringLiteral("Neu.rtf")))).thenClick(QStringLiteral("OK"));
        test::child<QAction>(w, "mnuSave")->trigger();
        ASSERT_EQ(modals.boxes().size(), 1u);
        EXPECT_EQ(modals.boxes()[0].title, QStringLiteral("Fehler"));
        // The message ends after the cause. Unlike a failed overwrite, it has no sentence that the
        // old content was kept, as there was none.
        EXPECT_EQ(modals.boxes()[0].text,
                  QStringLiteral("Die Datei \"") + path(QStringLiteral("Neu.rtf")) +
                      QStringLiteral("\" konnte nicht gespeichert werden. Zugriff verweigert."));
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Neu.rtf"))));
}

// Every name the file system takes can be saved, up to 255 bytes (the
// temporary file's name is shortened, its mark kept), umlauts included.
TEST_F(Documents, NamesOfUpTo255BytesAreSaved) {
    // 245 + 4 = 249 bytes and 251 + 4 = 255. 125 "ä" of two UTF-8 bytes each plus "x.rtf" give 250
    // + 5 = 255. The temporary file's name is longer than the document's, so it has to be
    // shortened to fit.
    const QString names[] = {
        QString(245, QLatin1Char('a')) + QStringLiteral(".rtf"),
        QString(251, QLatin1Char('b')) + QStringLiteral(".rtf"),
        QString(125, QChar(0xe4)) + QStringLiteral("x.rtf"), // 255 bytes in UTF-8
    };
    for (const QString &name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        edit(QStringLiteral("Inhalt ") + name.left(3));
        test::RealModals modals;
        modals.then(chooseFile(path(name)));
        test::child<QAction>(w, "mnuSave")->trigger();
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u',').toStdString();
        EXPECT_EQ(fileText(name), QStringLiteral("Inhalt ") + name.left(3));
        EXPECT_EQ(document().DocumentPath, path(name));
    }
    // Three documents remain, and no temporary file.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(Documents, SaveAsksBeforeReplacingTheFileItWritesNotTheOneChosen) {
    // Brief.txt is another file of the same base name. Brief.txt.rtf is what a save under the name
    // "Brief.txt" writes.
    test::writeBytes(path(QStringLiteral("Brief.txt")), "Textdatei");
    writeRtf(QStringLiteral("Brief.txt.rtf"), QStringLiteral("alt"));
    edit(QStringLiteral("neu"));

    dlg::scriptFileName(path(QStringLiteral("Brief.txt")));
    dlg::scriptAnswer(dlg::No);
    test::child<QAction>(w, "mnuSave")->trigger();
    // The question names Brief.txt.rtf, the file that would be replaced.
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt,
              QStringLiteral("Die Datei \"") + path(QStringLiteral("Brief.txt.rtf")) +
                  QStringLiteral("\" ist bereits vorhanden.\r\nMöchten Sie sie ersetzen?"));
    EXPECT_EQ(fileText(QStringLiteral("Brief.txt.rtf")), QStringLiteral("alt"));
    // The declined save leaves the document unsaved and without a path.
    EXPECT_EQ(document().DocumentSaved, 0);
    EXPECT_TRUE(document().DocumentPath.isEmpty());

    dlg::scriptFileName(path(QStringLiteral("Brief.txt")));
    dlg::scriptAnswer(dlg::Yes);
    test::child<QAction>(w, "mnuSave")->trigger();
    EXPECT_EQ(fileText(QStringLiteral("Brief.txt.rtf")), QStringLiteral("neu"));
    // Brief.txt itself is never touched.
    EXPECT_EQ(test::readBytes(path(QStringLiteral("Brief.txt"))), QByteArray("Textdatei"));
    EXPECT_EQ(document().DocumentSaved, 1);
}

TEST_F(Documents, AFailedSaveKeepsTheOldFileAndTheDocumentAndSaysSo) {
    // A write-protected file: the write fails after the question.
    const QString name = QStringLiteral("Angebot.rtf");
    writeRtf(name, QStringLiteral("alt"));
    // Read-only for owner and group, so the question comes first and the write fails after Yes.
    QFile::setPermissions(path(name), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QByteArray before = test::readBytes(path(name));
    edit(QStringLiteral("neu"));
    const QString caption = w->windowTitle();

    dlg::scriptFileName(path(name));
    dlg::scriptAnswer(dlg::Yes);
    test::child<QAction>(w, "mnuSave")->trigger();
    EXPECT_EQ(test::readBytes(path(name)), before);
    ASSERT_TRUE(shown(QStringLiteral("Fehler")));
    // The message gives the cause and says that the file's old content was kept.
    EXPECT_EQ(boxText(QStringLiteral("Fehler")),
              QStringLiteral("Die Datei \"") + path(name) +
                  QStringLiteral("\" konnte nicht gespeichert werden. Zugriff verweigert. Der "
                                 "bisherige Inhalt der Datei ist erhalten geblieben."));
    // ErrorLabel names the main window's save routine.
    EXPECT_EQ(ErrorLabel, QStringLiteral("MAIN-SaveNow"));
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_TRUE(document().DocumentPath.isEmpty());
    EXPECT_EQ(document().DocumentSaved, 0);
    EXPECT_EQ(text(), QStringLiteral("neu"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left";
}

// ---------------------------------------------------------------------------
// The question of New, Open and the last file

enum class Cmd { New, Open, Last };
// One row per command and answer. savedAfter is DocumentSaved afterwards, written tells whether
// Gesichert.rtf was made, and pathAfter is the document path afterwards, relative to the folder.
struct QuestionCase {
    const char *what;
    Cmd cmd;
    int answer;        // 0: no question (nothing unsaved)
    bool saveDialogOk; // after Yes
    bool openDialogOk; // Open
    const char *textAfter;
    int savedAfter;
    bool written; // "Gesichert.rtf" holds the unsaved text
    const char *pathAfter;
};

// gtest prints a parameter through PrintTo, so a failure names its case.
void PrintTo(const QuestionCase &c, std::ostream *os) { *os << c.what; }

class DocumentQuestion : public Documents, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(DocumentQuestion, EveryAnswerDoesWhatItSays) {
    const QuestionCase &c = GetParam();
    // alt.rtf is the document's path, which the last-file command opens. neu.rtf is what the open
    // dialog gets.
    writeRtf(QStringLiteral("alt.rtf"), QStringLiteral("Altes Dokument"));
    writeRtf(QStringLiteral("neu.rtf"), QStringLiteral("Neues Dokument"));
    document().DocumentPath = path(QStringLiteral("alt.rtf"));
    edit(QStringLiteral("Ungespeichert"));
    // With no question expected, the document is marked saved.
    if (c.answer == 0)
        document().DocumentSaved = 1;
    // The percentage, the count and the status panel get values that New would reset, so the test
    // can see whether it did.
    test::child<NumberEdit>(w, "txtProzentDM")->setText(QStringLiteral("5.00"));
    test::child<NumberEdit>(w, "txtStück")->setText(QStringLiteral("3"));
    test::child<StatusBar>(w, "StatusBar1")->setPanelText(1, QStringLiteral("vorher"));
    // Scripted dialogs are used in the order they appear: the answer to the question, then the
    // save dialog's name after Yes (empty means cancelled), then the open dialog's name.
    if (c.answer)
        dlg::scriptAnswer(c.answer);
    if (c.answer == dlg::Yes)
        dlg::scriptFileName(c.saveDialogOk ? path(QStringLiteral("Gesichert")) : QString());
    if (c.cmd == Cmd::Open)
        dlg::scriptFileName(c.openDialogOk ? path(QStringLiteral("neu.rtf")) : QString());

    switch (c.cmd) {
    case Cmd::New:
        test::child<QAction>(w, "mnuNeu")->trigger();
        break;
    case Cmd::Open:
        test::child<QAction>(w, "mnuOpen")->trigger();
        break;
    case Cmd::Last:
        test::child<QAction>(w, "mnuLastFile")->trigger();
        break;
    }

    // asked means the first box is the save question.
    const bool asked =
        !dlg::shownBoxes().empty() &&
        dlg::shownBoxes()[0].prompt == QStringLiteral("Möchten Sie die Änderungen speichern?");
    EXPECT_EQ(asked, c.answer != 0);
    if (asked) {
        EXPECT_EQ(dlg::shownBoxes()[0].style, int(dlg::YesNoCancel) + dlg::Question);
        EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Brivex"));
    }
    EXPECT_FALSE(shown(QStringLiteral("Fehler")));
    EXPECT_EQ(text(), QString::fromUtf8(c.textAfter));
    EXPECT_EQ(document().DocumentSaved, c.savedAfter);
    EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("Gesichert.rtf"))), c.written);
    if (c.written) {
        EXPECT_EQ(fileText(QStringLiteral("Gesichert.rtf")), QStringLiteral("Ungespeichert"));
    }
    EXPECT_EQ(document().DocumentPath, path(QString::fromUtf8(c.pathAfter)));

    // changed means the command replaced the editor's text.
    const bool changed = text() != QStringLiteral("Ungespeichert");
    // Whatever was done, the price follows what the editor shows.
    EXPECT_EQ(lastCalculation().TextLength, text().size());
    // A New that went through resets the percentage to 0.00 and the count to 1, and empties the
    // panel. A New that did not leaves all three alone.
    if (c.cmd == Cmd::New) {
        // A New that did not go through changes nothing at all.
        EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(),
                  changed ? QStringLiteral("0.00") : QStringLiteral("5.00"));
        EXPECT_EQ(test::child<NumberEdit>(w, "txtStück")->text(),
                  changed ? QStringLiteral("1") : QStringLiteral("3"));
        EXPECT_EQ(panel1(), changed ? QString() : QStringLiteral("vorher"));
    } else if (changed) {
        // An open or last-file command that replaced the text shows the new path in the panel.
        EXPECT_EQ(panel1(), document().DocumentPath);
    } else {
        EXPECT_EQ(panel1(), QStringLiteral("vorher"));
    }
    // After Yes and a finished save, the open dialog is the second file dialog. No name is preset,
    // and its filter offers RTF, text and all files.
    if (c.cmd == Cmd::Open && c.answer == dlg::Yes && c.saveDialogOk) {
        // The open dialog after a save starts without a name.
        ASSERT_EQ(CommonDialog::fileDialogCalls().size(), 2u);
        EXPECT_TRUE(CommonDialog::fileDialogCalls()[1].fileName.isEmpty());
        EXPECT_EQ(CommonDialog::fileDialogCalls()[1].filter,
                  QStringLiteral(
                      "RTF-Dokument (*.rtf)|*.rtf|Textdatei (*.txt)|*.txt|Alle Dateien (*.*)|*.*"));
    }
}

// Three rows as worked examples. "OpenYesOpenCancelled" saves to Gesichert.rtf (saved 1, path
// Gesichert.rtf) and keeps the text when the open dialog is cancelled. "LastYes" saves to
// Gesichert.rtf yet opens alt.rtf, the path from before the save. "NewYes" saves and then empties,
// ending with saved 0 and the new path.
constexpr int Yes = dlg::Yes, No = dlg::No, Cancel = dlg::Cancel;
INSTANTIATE_TEST_SUITE_P(
    Answers, DocumentQuestion,
    ::testing::Values(
        QuestionCase{"NewUnasked", Cmd::New, 0, false, false, "", 0, false, "alt.rtf"},
        QuestionCase{"NewYes", Cmd::New, Yes, true, false, "", 0, true, "Gesichert.rtf"},
        QuestionCase{"NewYesDialogCancelled", Cmd::New, Yes, false, false, "Ungespeichert", 0,
                     false, "alt.rtf"},
        QuestionCase{"NewNo", Cmd::New, No, false, false, "", 0, false, "alt.rtf"},
        QuestionCase{"NewCancel", Cmd::New, Cancel, false, false, "Ungespeichert", 0, false,
                     "alt.rtf"},
        QuestionCase{"OpenUnasked", Cmd::Open, 0, false, true, "Neues Dokument", 1, false,
                     "neu.rtf"},
        QuestionCase{"OpenYes", Cmd::Open, Yes, true, true, "Neues Dokument", 1, true, "neu.rtf"},
        QuestionCase{"OpenYesOpenCancelled", Cmd::Open, Yes, true, false, "Ungespeichert", 1, true,
                     "Gesichert.rtf"},
        QuestionCase{"OpenYesSaveCancelled", Cmd::Open, Yes, false, true, "Ungespeichert", 0, false,
                     "alt.rtf"},
        QuestionCase{"OpenNo", Cmd::Open, No, false, true, "Neues Dokument", 1, false, "neu.rtf"},
        QuestionCase{"OpenNoOpenCancelled", Cmd::Open, No, false, false, "Ungespeichert", 0, false,
                     "alt.rtf"},
        QuestionCase{"OpenCancel", Cmd::Open, Cancel, false, true, "Ungespeichert", 0, false,
                     "alt.rtf"},
        QuestionCase{"LastUnasked", Cmd::Last, 0, false, false, "Altes Dokument", 1, false,
                     "alt.rtf"},
        QuestionCase{"LastYes", Cmd::Last, Yes, true, false, "Altes Dokument", 1, true, "alt.rtf"},
        QuestionCase{"LastYesDialogCancelled", Cmd::Last, Yes, false, false, "Ungespeichert", 0,
                     false, "alt.rtf"},
        QuestionCase{"LastNo", Cmd::Last, No, false, false, "Altes Dokument", 1, false, "alt.rtf"},
        QuestionCase{"LastCancel", Cmd::Last, Cancel, false, false, "Ungespeichert", 0, false,
                     "alt.rtf"}),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(Documents, NewAfterTheSavedDocumentAsksNothingAndEmptiesTheLabels) {
    edit(QStringLiteral("Text"));
    // The first New finds unsaved text, so its question is shown.
    test::child<QAction>(w, "mnuNeu")->trigger();
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
    dlg::resetSeams();
    // No discards the text: the editor is empty, the price counts 0 characters, and Save is off.
    dlg::scriptAnswer(dlg::No);
    test::child<QAction>(w, "mnuNeu")->trigger();
    EXPECT_TRUE(text().isEmpty());
    EXPECT_EQ(lastCalculation().TextLength, 0);
    EXPECT_FALSE(test::child<QAction>(w, "mnuSave")->isEnabled());
    // The next command sees the empty editor: no question.
    dlg::resetSeams();
    writeRtf(QStringLiteral("neu.rtf"), QStringLiteral("Neu"));
    dlg::scriptFileName(path(QStringLiteral("neu.rtf")));
    test::child<QPushButton>(w, "cmdOpen")->click();
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_EQ(text(), QStringLiteral("Neu"));
}

// ---------------------------------------------------------------------------
// Long texts

TEST_F(Documents, OpenAndLastFileWarnAboveSixtyFiveThousandCharacters) {
    const struct {
        int letters;
        bool warned;
    } cases[] = {{64998, false}, {64999, true}, {65001, true}, {10, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.letters);
        // A line break counts two characters: 64998 + 2 = 65000.
        test::writeBytes(path(QStringLiteral("lang.txt")), QByteArray(c.letters, 'a') + "\r\n");
        for (bool viaLastFile : {false, true}) {
            dlg::resetSeams();
            // The document is marked saved, so no save question comes between.
            document().DocumentSaved = 1;
            if (viaLastFile) {
                document().DocumentPath = path(QStringLiteral("lang.txt"));
                test::child<QAction>(w, "mnuLastFile")->trigger();
            } else {
                dlg::scriptFileName(path(QStringLiteral("lang.txt")));
                test::child<QAction>(w, "mnuOpen")->trigger();
            }
            EXPECT_EQ(text().size(), c.letters + 2);
            EXPECT_EQ(shown(QStringLiteral("HINWEIS")), c.warned) << viaLastFile;
            if (c.warned) {
                // The warning is an exclamation box titled "HINWEIS".
                EXPECT_EQ(dlg::shownBoxes().back().style, int(dlg::Exclamation));
                EXPECT_TRUE(boxText(QStringLiteral("HINWEIS"))
                                .startsWith(QStringLiteral("Durch die komplexen Berechnungen")));
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Round trips and failed opens

TEST_F(Documents, DocumentsOfOtherProgramsSurviveOpenSaveReopen) {
    // Two RTF fixtures and a text file of single bytes are each opened, saved to kopie.rtf and
    // opened again. The second open must give the same text and the same RTF bytes as the first.
    QFile::copy(QString::fromUtf8(kFixtures) + QStringLiteral("/wordpad.rtf"),
                path(QStringLiteral("wordpad.rtf")));
    QFile::copy(QString::fromUtf8(kFixtures) + QStringLiteral("/word.rtf"),
                path(QStringLiteral("word.rtf")));
    test::writeBytes(path(QStringLiteral("notiz.txt")),
                     "Gr\xFC\xDF\x65 f\xFCr 5 \x80\r\nZweite Zeile");
    for (const char *name : {"wordpad.rtf", "word.rtf", "notiz.txt"}) {
        SCOPED_TRACE(name);
        dlg::resetSeams();
        document().DocumentSaved = 1;
        dlg::scriptFileName(path(QString::fromUtf8(name)));
        test::child<QAction>(w, "mnuOpen")->trigger();
        // One fixture holds hidden text, which the open drops and reports in one box. The others
        // open without any box.
        if (QByteArrayView(name) == "word.rtf") {
            // its hidden text is not kept, and the open says so
            ASSERT_EQ(dlg::shownBoxes().size(), 1u);
            EXPECT_TRUE(dlg::shownBoxes()[0].prompt.contains(QStringLiteral("ausgeblendeter Text")))
                << dlg::shownBoxes()[0].prompt.toStdString();
        } else {
            ASSERT_TRUE(dlg::shownBoxes().empty()) << dlg::shownBoxes()[0].prompt.toStdString();
        }
        const QString firstText = text();
        const QByteArray firstRtf = test::child<RichBox>(w, "rtfText")->TextRTFBytes();
        ASSERT_FALSE(firstText.isEmpty());

        dlg::scriptFileName(path(QStringLiteral("kopie.rtf")));
        dlg::scriptAnswer(dlg::Yes); // replace the copy of the previous round
        test::child<QAction>(w, "mnuSave")->trigger();
        dlg::scriptFileName(path(QStringLiteral("kopie.rtf")));
        test::child<QAction>(w, "mnuOpen")->trigger();
        EXPECT_EQ(text(), firstText);
        EXPECT_EQ(test::child<RichBox>(w, "rtfText")->TextRTFBytes(), firstRtf);
    }
    // The plain text: Windows-1252 decoded, in the base format.
    EXPECT_EQ(text(), QStringLiteral("Grüße für 5 €\r\nZweite Zeile"));
    // A text file gets the editor's base format: size 8, no bold, italic or underline, and the
    // button text colour.
    test::child<RichBox>(w, "rtfText")->select(0, 5);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelFontSize().value_or(0), 8);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelBold().value_or(true), false);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelItalic().value_or(true), false);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelUnderline().value_or(true), false);
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    // Colours compare as one number, red + 256 × green + 65536 × blue. Pure red (255, 0, 0) is
    // 255, the value the red fixture text is checked against below.
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelColor().value_or(-1),
              buttonText.red() + 256 * buttonText.green() + 65536 * buttonText.blue());
}

// A long document opens at its top with the caret at the start in the
// format of its first character, whatever the editor showed before, and is
// laid out down to its end once the window is idle.
TEST_F(Documents, ALongDocumentOpensAtItsTopReadyToType) {
    // 3000 paragraphs. The first holds only the given word, bold at 14 points; the rest hold
    // "Zeile p der Beschriftung" at 10 points. Alignment cycles through three values by p % 3, and
    // the base font and size are given to rtf::write.
    auto longDocument = [](const QString &first) {
        rtf::Document d;
        for (int p = 0; p < 3000; ++p) {
            rtf::Paragraph para;
            para.align = p % 3;
            rtf::Run run;
            run.text = p == 0 ? first : QStringLiteral("Zeile %1 der Beschriftung").arg(p);
            run.fmt.bold = p == 0;
            run.fmt.size = p == 0 ? 14 : 10;
            para.runs << run;
            d.paragraphs << para;
        }
        return rtf::write(d, QStringLiteral("Arial"), 8);
    };
    test::writeBytes(path(QStringLiteral("erstes.rtf")), longDocument(QStringLiteral("Erstes")));
    test::writeBytes(path(QStringLiteral("zweites.rtf")), longDocument(QStringLiteral("Zweites")));
    RichBox *r = test::child<RichBox>(w, "rtfText");
    QScrollBar *bar = r->verticalScrollBar();
    document().DocumentSaved = 1;
    dlg::scriptFileName(path(QStringLiteral("erstes.rtf")));
    test::child<QAction>(w, "mnuOpen")->trigger();
    // The first document is scrolled to its end, so the scroll bar is away from the top when the
    // second one opens.
    r->moveCursor(QTextCursor::End);
    r->ensureCursorVisible();
    ASSERT_GT(bar->value(), 0);

    dlg::resetSeams();
    // A typed character stores the document in the undo store first.
    test::typeText(r, QStringLiteral("x"));
    // The typed "x" makes the document unsaved, so the open asks, and No discards it.
    ASSERT_EQ(document().DocumentSaved, 0);
    dlg::scriptAnswer(dlg::No);
    dlg::scriptFileName(path(QStringLiteral("zweites.rtf")));
    test::child<QAction>(w, "mnuOpen")->trigger();
    // The second document's text arrives with the long-text warning: 3000 lines of about 26
    // characters are well above 65000.
    EXPECT_TRUE(text().startsWith(QStringLiteral("Zweites\r\nZeile 1 der Beschriftung\r\n")));
    EXPECT_TRUE(shown(QStringLiteral("HINWEIS")));
    // The caret is at 0 with nothing selected and the scroll bar at the top. The caret takes the
    // format of the first character: bold, 14.
    EXPECT_EQ(r->SelStart(), 0);
    EXPECT_EQ(r->SelLength(), 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(r->SelBold().value_or(false), true);
    EXPECT_EQ(r->SelFontSize().value_or(0), 14);
    EXPECT_EQ(document().DocumentSaved, 1);
    EXPECT_GT(lastCalculation().TextLength, 10000) << "the price is of the new text";
    test::child<QAction>(w, "mnuUndo")
        ->trigger(); // nothing stored: the edit before the open is gone
    EXPECT_TRUE(text().startsWith(QStringLiteral("Zweites\r\n")));

    QTextDocument *doc = r->document();
    // Layout goes on after the open. The wait ends when the last paragraph has lines, or after 30
    // seconds. 3000 paragraphs of at least 10 pixels each give a height above 30000, yet the view
    // stays at the top and the end can still be reached.
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc->lastBlock().layout()->lineCount() > 0; }, 30000));
    EXPECT_GT(doc->documentLayout()->documentSize().height(), 3000 * 10);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_GT(bar->maximum(), 0);
    r->moveCursor(QTextCursor::End);
    r->ensureCursorVisible();
    EXPECT_GT(bar->value(), bar->maximum() / 2);
}

// An open that takes long lets the window repaint, under the busy pointer,
// while the document is built, and the document arrives whole. (The wait
// before the window repaints is a second; here it is none.)
TEST_F(Documents, ALongOpenRepaintsTheWindowUnderTheBusyPointer) {
    // 20000 paragraphs, each of two runs "Zeile p ", plain then bold.
    rtf::Document d;
    for (int p = 0; p < 20000; ++p) {
        rtf::Paragraph para;
        for (int r = 0; r < 2; ++r) {
            rtf::Run run;
            run.text = QStringLiteral("Zeile %1 ").arg(p);
            run.fmt.bold = r == 1;
            para.runs << run;
        }
        d.paragraphs << para;
    }
    test::writeBytes(path(QStringLiteral("lang.rtf")), rtf::write(d, QStringLiteral("Arial"), 8));
    // For each paint of the main window, PaintWatch records the shape of the override cursor, or
    // -1 when there is none.
    struct PaintWatch : QObject {
        std::vector<int> pointers; // the override pointer of each paint (-1: none)
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::Paint)
                pointers.push_back(QApplication::overrideCursor()
                                       ? int(QApplication::overrideCursor()->shape())
                                       : -1);
            return false;
        }
    } watch;
    const int busyAfter = document::busyAfterMs();
    // A busy time of 0 makes the open repaint at once. The old value is put back afterwards.
    document::setBusyAfterMs(0);
    w->installEventFilter(&watch);
    w->update(); // something to paint, as a window over it would leave
    dlg::scriptFileName(path(QStringLiteral("lang.rtf")));
    test::child<QAction>(w, "mnuOpen")->trigger();
    w->removeEventFilter(&watch);
    document::setBusyAfterMs(busyAfter);
    ASSERT_FALSE(watch.pointers.empty()) << "no repaint while the document loaded";
    // The first paint came under the wait cursor. After the open no override cursor remains, and
    // updates of the editor are on again.
    EXPECT_EQ(watch.pointers.front(), int(Qt::WaitCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(text(), d.plainText());
    EXPECT_TRUE(test::child<RichBox>(w, "rtfText")->updatesEnabled());
}

// The wait before the window repaints counts from the start of the open:
// the checks of a long file, before the editor changes, repaint it already,
// and a long text file repaints as an RTF file does.
TEST_F(Documents, ALongOpenRepaintsFromItsStartForRtfAndTextFiles) {
    QByteArray txt, rtfBody;
    // 30000 lines with the same text in both files. In the RTF only "der" is bold and "\par" ends
    // each line, so both read "Zeile 0 der Liste\r\n", "Zeile 1 der Liste\r\n", and so on.
    for (int p = 0; p < 30000; ++p) {
        txt += "Zeile " + QByteArray::number(p) + " der Liste\r\n";
        rtfBody += "Zeile " + QByteArray::number(p) + " {\\b der} Liste\\par\r\n";
    }
    test::writeBytes(path(QStringLiteral("lang.txt")), txt);
    test::writeBytes(path(QStringLiteral("lang.rtf")), "{\\rtf1\\ansi " + rtfBody + "}");
    for (const char *name : {"lang.txt", "lang.rtf"}) {
        SCOPED_TRACE(name);
        // Each round starts from "Vorher", marked saved, so the open asks nothing.
        edit(QStringLiteral("Vorher"));
        document().DocumentSaved = 1;
        struct PaintWatch : QObject {
            RichBox *box = nullptr;
            std::vector<int> pointers; // the override pointer of each paint (-1: none)
            std::vector<bool> before;  // the editor still held the old text
            bool eventFilter(QObject *, QEvent *e) override {
                if (e->type() == QEvent::Paint) {
                    pointers.push_back(QApplication::overrideCursor()
                                           ? int(QApplication::overrideCursor()->shape())
                                           : -1);
                    before.push_back(box->Text() == QStringLiteral("Vorher"));
                }
                return false;
            }
        } watch;
        watch.box = test::child<RichBox>(w, "rtfText");
        const int busyAfter = document::busyAfterMs();
        document::setBusyAfterMs(0);
        w->installEventFilter(&watch);
        w->update();
        dlg::scriptFileName(path(QString::fromUtf8(name)));
        test::child<QAction>(w, "mnuOpen")->trigger();
        w->removeEventFilter(&watch);
        document::setBusyAfterMs(busyAfter);
        ASSERT_FALSE(watch.pointers.empty()) << "no repaint while the document loaded";
        EXPECT_EQ(watch.pointers.front(), int(Qt::WaitCursor));
        // The first paint came while the old text was still there, during the checks made before
        // the editor changes.
        EXPECT_TRUE(watch.before.front()) << "the first repaint came after the checks";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The text is plain ASCII, so Latin-1 gives the same characters. EXPECT_TRUE on == keeps a
        // failure from printing both long texts.
        EXPECT_TRUE(text() == QString::fromLatin1(txt));
        EXPECT_TRUE(test::child<RichBox>(w, "rtfText")->updatesEnabled());
    }
}

TEST_F(Documents, WordPadFormatsArriveInTheEditor) {
    document().DocumentSaved = 1;
    dlg::scriptFileName(QString::fromUtf8(kFixtures) + QStringLiteral("/wordpad.rtf"));
    test::child<QAction>(w, "mnuOpen")->trigger();
    // In the fixture, "Schilder" is bold, and "Mitte rot" is red (255 in the packed colour),
    // underlined and centred.
    const int at = int(text().indexOf(QStringLiteral("Schilder")));
    ASSERT_GE(at, 0);
    test::child<RichBox>(w, "rtfText")->select(at, 8);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelBold().value_or(false), true);
    const int red = int(text().indexOf(QStringLiteral("Mitte rot")));
    test::child<RichBox>(w, "rtfText")->select(red, 9);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelColor().value_or(0), 255);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelUnderline().value_or(false), true);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelAlignment().value_or(0),
              int(RichBox::alignCenter));
}

TEST_F(Documents, AFailedOpenChangesNothing) {
    test::writeBytes(path(QStringLiteral("bild.txt")),
                     QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // one paragraph too long to lay out, as RTF and as a text file
    const QByteArray paragraph(document::MaxParagraphChars + 1, 'a');
    test::writeBytes(path(QStringLiteral("absatz.rtf")), "{\\rtf1 " + paragraph + "\\par}");
    test::writeBytes(path(QStringLiteral("absatz.txt")), "Zeile\r\n" + paragraph + "\r\n");
    // one word too long to lay out (a paragraph of it within the limit)
    test::writeBytes(path(QStringLiteral("wort.rtf")),
                     "{\\rtf1 kurz " + QByteArray(document::MaxWordChars + 1, 'w') + " kurz}");
    const struct {
        const char *name, *says;
    } cases[] = {{"fehlt.rtf", "Datei nicht gefunden"},
                 {"bild.txt", "kein Textdokument"},
                 {"absatz.rtf", "einen Absatz von 1.000.001 Zeichen"},
                 {"absatz.txt", "einen Absatz von 1.000.001 Zeichen"},
                 {"wort.rtf", "ein Wort von 100.001 Zeichen"}};
    // alt.rtf is opened first, so the path, title, panel and last file all name it. Bold unsaved
    // text follows, and its RTF and the title are kept for comparison.
    writeRtf(QStringLiteral("alt.rtf"), QStringLiteral("x"));
    dlg::scriptFileName(path(QStringLiteral("alt.rtf")));
    test::child<QAction>(w, "mnuOpen")->trigger();
    edit(QStringLiteral("Fetter Text"));
    test::child<RichBox>(w, "rtfText")->select(0, 6);
    test::child<RichBox>(w, "rtfText")->setSelBold(true);
    const QByteArray rtf = test::child<RichBox>(w, "rtfText")->TextRTFBytes();
    const QString caption = w->windowTitle();
    for (bool viaLastFile : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            dlg::resetSeams();
            // No to the save question, then the failing open.
            dlg::scriptAnswer(dlg::No);
            if (viaLastFile) {
                document().DocumentPath = path(QString::fromUtf8(c.name));
                test::child<QAction>(w, "mnuLastFile")->trigger();
            } else {
                dlg::scriptFileName(path(QString::fromUtf8(c.name)));
                test::child<QAction>(w, "mnuOpen")->trigger();
            }
            // The message names the cause and the file. ErrorLabel names the routine of the
            // command used.
            ASSERT_TRUE(shown(QStringLiteral("Fehler")));
            EXPECT_TRUE(boxText(QStringLiteral("Fehler")).contains(QString::fromUtf8(c.says)))
                << boxText(QStringLiteral("Fehler")).toStdString();
            EXPECT_TRUE(boxText(QStringLiteral("Fehler")).contains(QString::fromUtf8(c.name)));
            EXPECT_EQ(ErrorLabel, viaLastFile ? QStringLiteral("MAIN-mnuLastFile")
                                              : QStringLiteral("MAIN-LoadNow"));
            EXPECT_EQ(test::child<RichBox>(w, "rtfText")->TextRTFBytes(), rtf);
            EXPECT_EQ(w->windowTitle(), caption);
            EXPECT_EQ(panel1(), path(QStringLiteral("alt.rtf")));
            EXPECT_EQ(test::child<QAction>(w, "mnuLastFile")->text(),
                      path(QStringLiteral("alt.rtf")));
            // The document stays unsaved. Through Open the path stays alt.rtf; on the last-file
            // route the test set the path itself.
            EXPECT_EQ(document().DocumentSaved, 0);
            if (!viaLastFile) {
                EXPECT_EQ(document().DocumentPath, path(QStringLiteral("alt.rtf")));
            }
        }
    }
}

// Documents whose layout would take minutes (a paragraph of 30,000 fonts in
// one word, lines Qt's line breaker cannot break, two million paragraphs)
// are refused before anything is built, naming the file, and the document
// in the editor stays as it was.
TEST_F(Documents, DocumentsTooSlowToLayOutAreRefusedBeforeTheEditorChanges) {
    // The documents come from the script; without python3 the test is skipped.
    const QString made = madeDocuments();
    if (made.isEmpty())
        GTEST_SKIP() << "needs python3 to make the documents";
    const struct {
        const char *name, *says;
    } cases[] = {
        {"fonts_30000_one_paragraph.rtf", "ein Wort von 30.000 Zeichen"},
        {"boxdraw_900k.rtf", "ein Wort von 900.000 Zeichen"},
        {"nonbreaking_hyphen_450k.rtf", "ein Wort von 900.000 Zeichen"},
        {"word_joiner_200k.rtf", "ein Wort von 600.000 Zeichen"},
        {"boxdraw_900k.txt", "ein Wort von 900.000 Zeichen"},
        {"empty_paragraphs_2M.rtf", "in 2.000.001 Absätzen"},
    };
    writeRtf(QStringLiteral("alt.rtf"), QStringLiteral("Altes Dokument"));
    dlg::scriptFileName(path(QStringLiteral("alt.rtf")));
    test::child<QAction>(w, "mnuOpen")->trigger();
    edit(QStringLiteral("Ungespeicherter Text"));
    const QByteArray rtf = test::child<RichBox>(w, "rtfText")->TextRTFBytes();
    const QString caption = w->windowTitle();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dlg::resetSeams();
        dlg::scriptAnswer(dlg::No);
        const QString file = made + QLatin1Char('/') + QString::fromUtf8(c.name);
        dlg::scriptFileName(file);
        test::child<QAction>(w, "mnuOpen")->trigger();
        ASSERT_TRUE(shown(QStringLiteral("Fehler")));
        EXPECT_TRUE(boxText(QStringLiteral("Fehler")).contains(QString::fromUtf8(c.says)))
            << boxText(QStringLiteral("Fehler")).toStdString();
        // The message quotes the file's full path.
        EXPECT_TRUE(boxText(QStringLiteral("Fehler"))
                        .contains(QStringLiteral("\"") + file + QStringLiteral("\"")));
        // The editor, title, path and saved state are all unchanged, the refusal having come
        // before anything was built.
        EXPECT_EQ(test::child<RichBox>(w, "rtfText")->TextRTFBytes(), rtf);
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_EQ(document().DocumentPath, path(QStringLiteral("alt.rtf")));
        EXPECT_EQ(document().DocumentSaved, 0);
    }
}

// A document of 14,286 fonts opens whole; the families past the first
// hundred, which no installed font has, are shown in the editor's own font,
// and the box still names each and the save keeps each where it stood.
TEST_F(Documents, ADocumentOfThousandsOfFontsOpensWholeAndItsSaveKeepsEveryName) {
    const QString made = madeDocuments();
    if (made.isEmpty())
        GTEST_SKIP() << "needs python3 to make the documents";
    const QString file = made + QStringLiteral("/fonts_100000.rtf");
    // rtf::read of the original gives the plain text and the font of each run, to compare with the
    // editor and with the save.
    const rtf::Document original = rtf::read(test::readBytes(file));
    document().DocumentSaved = 1;
    dlg::scriptFileName(file);
    test::child<QAction>(w, "mnuOpen")->trigger();
    EXPECT_FALSE(shown(QStringLiteral("Fehler")));
    EXPECT_EQ(text(), original.plainText());
    RichBox *r = test::child<RichBox>(w, "rtfText");
    // The last "x" is in a font that no installed font provides. The selection still names
    // "Font99995", while a QTextCursor at last + 1 reads the format of the character before it,
    // that "x", whose family is the editor's default.
    const int last = int(text().lastIndexOf(QLatin1Char('x')));
    r->select(last, 1);
    EXPECT_EQ(r->SelFontName(), QStringLiteral("Font99995"));
    QTextCursor c(r->document());
    c.setPosition(last + 1);
    EXPECT_EQ(c.charFormat().font().families().value(0), r->document()->defaultFont().family());

    dlg::scriptFileName(path(QStringLiteral("Schriften.rtf")));
    test::child<QAction>(w, "mnuSave")->trigger();
    const rtf::Document saved = rtf::read(test::readBytes(path(QStringLiteral("Schriften.rtf"))));
    EXPECT_EQ(saved.plainText(), original.plainText());
    // fontsOf lists the font of each "x" in order, so equal lists mean every character kept its
    // font where it stood.
    auto fontsOf = [](const rtf::Document &d) {
        QStringList fonts;
        for (const rtf::Paragraph &p : d.paragraphs)
            for (const rtf::Run &run : p.runs)
                for (QChar ch : run.text)
                    if (ch == QLatin1Char('x'))
                        fonts << run.fmt.font;
        return fonts;
    };
    const QStringList fonts = fontsOf(original);
    EXPECT_EQ(QSet<QString>(fonts.begin(), fonts.end()).size(), 14286);
    EXPECT_TRUE(fontsOf(saved) == fonts);
}

// What the editor writes, it opens again: a document of 19 MB saves as more
// than 20 MB, and that file opens whole.
TEST_F(Documents, ADocumentTheEditorSavedOpensAgainWhateverItsSize) {
    const QString made = madeDocuments();
    if (made.isEmpty())
        GTEST_SKIP() << "needs python3 to make the documents";
    document().DocumentSaved = 1;
    dlg::scriptFileName(made + QStringLiteral("/formatted_19MB.rtf"));
    test::child<QAction>(w, "mnuOpen")->trigger();
    EXPECT_FALSE(shown(QStringLiteral("Fehler")));
    const QString opened = text();
    // More than 16 million characters.
    EXPECT_GT(opened.size(), 16000000);
    dlg::resetSeams();
    dlg::scriptFileName(path(QStringLiteral("Auftrag.rtf")));
    test::child<QAction>(w, "mnuSave")->trigger();
    // Above 20 × 1024 × 1024 bytes.
    EXPECT_GT(QFileInfo(path(QStringLiteral("Auftrag.rtf"))).size(), 20 * 1024 * 1024);
    // Another text, marked saved, so the reopen asks nothing and must bring the saved text back.
    edit(QStringLiteral("anderer Text"));
    document().DocumentSaved = 1;
    dlg::resetSeams();
    dlg::scriptFileName(path(QStringLiteral("Auftrag.rtf")));
    test::child<QAction>(w, "mnuOpen")->trigger();
    EXPECT_FALSE(shown(QStringLiteral("Fehler")))
        << boxText(QStringLiteral("Fehler")).toStdString();
    // EXPECT_TRUE on == keeps a failure from printing strings of millions of characters.
    EXPECT_TRUE(text() == opened);
    EXPECT_EQ(document().DocumentPath, path(QStringLiteral("Auftrag.rtf")));
}

// ---------------------------------------------------------------------------
// Find

TEST_F(Documents, FindStartsAtTheCaretAndFindAgainOneAfterTheMatch) {
    // A step is Find, with its scripted input (nullptr for Cancel), or Find again. The expected
    // selection counts only when the text is found.
    struct Step {
        bool again;
        const char *input; // nullptr: Cancel (only for find)
        int selStart, selLength;
        bool notFound;
    };
    // In the main editor, Find starts at the caret and Find again at one after the match's start.
    // In "aaaa" from caret 0, "aa" is found at 0, then at 1, then at 2, then not at all. Case is
    // ignored: "ABC" from caret 1 skips "Abc" and finds "abc" at 4.
    const struct {
        const char *text;
        int caret;
        std::vector<Step> steps;
    } cases[] = {
        {"aaaa",
         0,
         {{false, "aa", 0, 2, false},
          {true, "", 1, 2, false},
          {true, "", 2, 2, false},
          {true, "", 0, 0, true}}},
        {"Abc abc", 0, {{false, "abc", 0, 3, false}, {true, "", 4, 3, false}}},
        {"Abc abc", 1, {{false, "ABC", 4, 3, false}}},
        {"Suchtest", 3, {{false, "x", 0, 0, true}}},
        {"aaaa",
         2,
         {{false, "aa", 2, 2, false}, {false, nullptr, 2, 2, false}, {true, "", 3, 0, true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        edit(QString::fromUtf8(c.text));
        test::child<RichBox>(w, "rtfText")->setSelStart(c.caret);
        // Find again is switched off for each case, so the first Find must switch it on.
        test::child<QAction>(w, "mnuFindAgain")->setEnabled(false);
        int stepNo = 0;
        for (const Step &s : c.steps) {
            SCOPED_TRACE(stepNo++);
            dlg::resetSeams();
            const QString before = editorState().LastSearchText;
            if (s.again) {
                ASSERT_TRUE(test::child<QAction>(w, "mnuFindAgain")->isEnabled());
                test::child<QAction>(w, "mnuFindAgain")->trigger();
            } else {
                dlg::scriptInput(s.input ? QString::fromUtf8(s.input) : QString());
                const bool againBefore = test::child<QAction>(w, "mnuFindAgain")->isEnabled();
                test::child<QAction>(w, "mnuFind")->trigger();
                // Find shows the input box, which the log holds as its first box, titled "Suchen".
                ASSERT_FALSE(dlg::shownBoxes().empty());
                EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Suchen"));
                // A Cancel keeps the search text and the state of Find again.
                if (!s.input) {
                    EXPECT_EQ(editorState().LastSearchText, before);
                    EXPECT_EQ(test::child<QAction>(w, "mnuFindAgain")->isEnabled(), againBefore);
                }
            }
            if (s.notFound) {
                // After Find again, the not-found message is the only box; after Find, it follows
                // the input box.
                ASSERT_EQ(dlg::shownBoxes().size(), s.again ? 1u : 2u);
                EXPECT_EQ(dlg::shownBoxes().back().prompt,
                          QStringLiteral("Suchtext \"") + editorState().LastSearchText +
                              QStringLiteral("\" nicht gefunden!"));
                EXPECT_EQ(dlg::shownBoxes().back().style, int(dlg::OkOnly));
                EXPECT_FALSE(test::child<QAction>(w, "mnuFindAgain")->isEnabled());
            } else if (s.input || s.again) {
                EXPECT_TRUE(test::child<QAction>(w, "mnuFindAgain")->isEnabled());
            }
            // When nothing is found, the caret goes to 0 with nothing selected.
            EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelStart(), s.notFound ? 0 : s.selStart);
            EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelLength(),
                      s.notFound ? 0 : s.selLength);
        }
    }
}

TEST_F(Documents, FindProposesTheSharedSearchText) {
    edit(QStringLiteral("eins zwei eins"));
    editorState().LastSearchText = QStringLiteral("zwei"); // as the container left it
    test::child<QAction>(w, "mnuFind")->trigger();         // OK on the proposal
    // "zwei" stands at 5, after "eins ".
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelStart(), 5);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelLength(), 4);
}

// ---------------------------------------------------------------------------
// Editing commands

TEST_F(Documents, EditingCommandsChangeRecountAndMarkTheDocument) {
    edit(QStringLiteral("Hallo Welt"));
    document().DocumentSaved = 1;
    test::child<RichBox>(w, "rtfText")->select(0, 6);
    // Cutting the first six characters, "Hallo ", leaves "Welt" and puts them on the clipboard.
    // The price counts 4 and the document is unsaved.
    test::child<QAction>(w, "mnuCut")->trigger();
    EXPECT_EQ(text(), QStringLiteral("Welt"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hallo "));
    EXPECT_EQ(lastCalculation().TextLength, 4);
    EXPECT_EQ(document().DocumentSaved, 0);

    test::child<RichBox>(w, "rtfText")->setSelStart(4);
    // Pasted at the end this gives "WeltHallo ", 10 characters.
    test::child<QPushButton>(w, "cmdPaste")->click();
    EXPECT_EQ(text(), QStringLiteral("WeltHallo "));
    EXPECT_EQ(lastCalculation().TextLength, 10);

    // Delete with nothing selected changes nothing.
    test::child<RichBox>(w, "rtfText")->setSelStart(2);
    test::child<QAction>(w, "mnuDelete")->trigger();
    EXPECT_EQ(text(), QStringLiteral("WeltHallo "));
    // Delete removes the selection without copying it: the clipboard still holds "Hallo ".
    test::child<RichBox>(w, "rtfText")->select(0, 4);
    test::child<QAction>(w, "mnuDelete")->trigger();
    EXPECT_EQ(text(), QStringLiteral("Hallo "));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hallo "));
    EXPECT_EQ(lastCalculation().TextLength, 6);

    // Select all also writes the selection into the shared editor state.
    test::child<QAction>(w, "mnuMarkAll")->trigger();
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelLength(), 6);
    EXPECT_EQ(editorState().EditorSelStart, 0);
    EXPECT_EQ(editorState().EditorSelLength, 6);
}

TEST_F(Documents, CopyAllPutsThePlainTextOnly) {
    edit(QStringLiteral("Zeile 1\r\nZeile 2"));
    test::child<RichBox>(w, "rtfText")->select(0, 5);
    test::child<RichBox>(w, "rtfText")->setSelBold(true);
    test::child<RichBox>(w, "rtfText")->setSelStart(3);
    // Copy all, with part of the text bold and the caret at 3: the clipboard gets only the plain
    // text with CR LF, no HTML and no RTF format, and the caret stays where it was.
    test::child<QPushButton>(w, "cmdCopyAllToClipboard")->click();
    const QMimeData *m = QApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), QStringLiteral("Zeile 1\r\nZeile 2"));
    EXPECT_FALSE(m->hasHtml());
    for (const QString &f : m->formats())
        EXPECT_FALSE(f.contains(QStringLiteral("rtf"))) << f.toStdString();
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelStart(), 3);
}

// ---------------------------------------------------------------------------
// Font dialog

TEST_F(Documents, FontDialogAppliesWhatWasSetAndKeepsWhatAMixedSelectionHad) {
    const QStringList families = QFontDatabase::families();
    // The test needs the second font installed.
    ASSERT_TRUE(families.contains(QStringLiteral("Liberation Serif")));
    edit(QStringLiteral("Eins Zwei"));
    // The two words get different fonts and the second is bold, so the whole selection is mixed in
    // font and in bold. It is marked saved so a change is seen.
    test::child<RichBox>(w, "rtfText")->select(0, 4);
    test::child<RichBox>(w, "rtfText")->setSelFontName(QStringLiteral("Arial"));
    test::child<RichBox>(w, "rtfText")->select(5, 4);
    test::child<RichBox>(w, "rtfText")->setSelFontName(QStringLiteral("Liberation Serif"));
    test::child<RichBox>(w, "rtfText")->setSelBold(true);
    test::child<RichBox>(w, "rtfText")->select(0, 9);
    document().DocumentSaved = 1;

    bool waitHidden = false;
    // execHook is handed the dialog and returns its result. This one checks that the wait window
    // is hidden while the dialog shows, then sets size 14, underline and colour entry 9.
    frmFontDialog::execHook() = [&](frmFontDialog *d) {
        waitHidden = !frmWait::instance()->isVisible();
        EXPECT_TRUE(test::child<QLineEdit>(d, "txtFont")->text().isEmpty())
            << "a mixed font is not preset";
        test::child<QListWidget>(d, "lstSize")
            ->setCurrentItem(test::child<QListWidget>(d, "lstSize")
                                 ->findItems(QStringLiteral("14"), Qt::MatchExactly)
                                 .first());
        test::child<QCheckBox>(d, "chkUnderline")->setChecked(true);
        test::child<QComboBox>(d, "cboColor")->setCurrentIndex(9); // Rot
        test::child<QPushButton>(d, "cmdOK")->click();
        return d->result();
    };
    test::child<QPushButton>(w, "cmdFontMenu")->click();
    // Only what was set is applied: size, underline and red (255). Bold stays mixed, each word
    // keeps its font, and the label shows no font name for the mixed selection.
    EXPECT_TRUE(waitHidden);
    RichBox *r = test::child<RichBox>(w, "rtfText");
    EXPECT_EQ(r->SelFontSize().value_or(0), 14);
    EXPECT_EQ(r->SelUnderline().value_or(false), true);
    EXPECT_EQ(r->SelColor().value_or(0), 255);
    EXPECT_FALSE(r->SelBold().has_value()) << "the mixed bold stays mixed";
    EXPECT_TRUE(r->SelFontName().isEmpty()) << "the two fonts stay";
    r->select(0, 4);
    EXPECT_EQ(r->SelFontName(), QStringLiteral("Arial"));
    r->select(5, 4);
    EXPECT_EQ(r->SelFontName(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(test::child<QLabel>(w, "lblFontAtt")->text(),
              QStringLiteral("Font:   /  Größe: 14 (S/S/S)"));
    EXPECT_EQ(document().DocumentSaved, 0) << "a changed format is unsaved";

    // A uniform selection: the chosen font and style go onto all of it; the
    // dialog offers the values of its last use.
    r->select(0, 9);
    // The dialog keeps its last values, so underline is still ticked. Style row 1 and size "10,5"
    // with a decimal comma give italic, not bold, at 10.5 points over the whole selection.
    frmFontDialog::execHook() = [&](frmFontDialog *d) {
        EXPECT_TRUE(test::child<QCheckBox>(d, "chkUnderline")->isChecked());
        test::child<QListWidget>(d, "lstFont")
            ->setCurrentItem(test::child<QListWidget>(d, "lstFont")
                                 ->findItems(QStringLiteral("Liberation Serif"), Qt::MatchExactly)
                                 .first());
        test::child<QListWidget>(d, "lstStyle")->setCurrentRow(1); // Kursiv
        test::child<QLineEdit>(d, "txtSize")->setText(QStringLiteral("10,5"));
        test::child<QPushButton>(d, "cmdOK")->click();
        return d->result();
    };
    test::child<QAction>(w, "mnuFontmenu")->trigger();
    EXPECT_EQ(r->SelFontName(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(r->SelItalic().value_or(false), true);
    EXPECT_EQ(r->SelBold().value_or(true), false);
    EXPECT_EQ(r->SelFontSize().value_or(0), 10.5);
    EXPECT_EQ(test::child<QLabel>(w, "lblFontAtt")->text(),
              QStringLiteral("Font: Liberation Serif  /  Größe: 10,5 (S/S/S)"));

    // Cancel leaves document and label alone.
    const QByteArray before = r->TextRTFBytes();
    // Cancel with strikethrough ticked leaves the RTF unchanged, shows no error and leaves no
    // override cursor.
    frmFontDialog::execHook() = [](frmFontDialog *d) {
        test::child<QCheckBox>(d, "chkStrikethru")->setChecked(true);
        test::child<QPushButton>(d, "cmdCancel")->click();
        return d->result();
    };
    test::child<QPushButton>(w, "cmdFontMenu")->click();
    EXPECT_EQ(r->TextRTFBytes(), before);
    EXPECT_FALSE(shown(QStringLiteral("Fehler")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
