// Writes on a really full file system (a small tmpfs where the machine lets
// the test mount one, otherwise a file-size limit): every data file keeps its
// old content and the user is told in German which file could not be saved.
#include "TestEnv.h"
#include "core/formats/IniFile.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorLog.h"
#include "core/foundation/Settings.h"
#include "core/foundation/modGlobal.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/platform/SafeWrite.h"
#include "core/pricelists/PriceList.h"
#include "support/PlainUser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brivex;
using namespace brivex::test;

namespace {

// A folder on which no more data fits.
class FullDisk {
  public:
    explicit FullDisk(const QString &folder) : m_folder(folder) {
        QDir().mkpath(folder);
        m_mounted =
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk() {
        release();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool tmpfs() const { return m_mounted; }
    // From now on nothing more fits: the tmpfs is filled up, or (without a
    // tmpfs) no file may grow beyond a few bytes.
    void fill() {
        if (m_mounted) {
            QFile filler(m_folder + QStringLiteral("/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(512, 'x');
            while (filler.write(block) == block.size()) {
            }
            return;
        }
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        m_limited = true;
    }
    void release() {
        if (m_limited)
            ::setrlimit(RLIMIT_FSIZE, &m_old);
        m_limited = false;
    }

  private:
    QString m_folder;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_old{};
};

class FullDiskTest : public BrivexTest {
  protected:
    QString dir = env.home() + QStringLiteral("/disk");
    QString file(const char *name) const {
        return dir + QLatin1Char('/') + QString::fromUtf8(name);
    }
    bool toldAbout(const QString &path) const {
        for (const dlg::ShownBox &b : dlg::shownBoxes())
            if (b.prompt.contains(QDir::toNativeSeparators(path)) &&
                b.prompt.contains(QStringLiteral("nicht gespeichert")))
                return true;
        return false;
    }
};

TEST_F(FullDiskTest, EveryDataFileKeepsItsContentAndTheUserIsTold) {
    FullDisk disk(dir);
    qputenv("BRIVEX_HOME", QFile::encodeName(dir)); // the error log goes there too
    SCOPED_TRACE(disk.tmpfs() ? "tmpfs" : "file-size limit");
    // Data files as a user has them (each larger than the limit's few bytes).
    const QString sf = file("Tandrel.ini"), af = file("Brivex.ini"), log = file("Error.log"),
                  pdb = file("Brivex.pdb"), termine = file("Termine.ini");
    writeBytes(sf, "[Brivex 1.4 INI-Datei]\r\nVersion=1.4\r\n[Einstellungen]\r\nMwst=19\r\nMa\xdf"
                   "einheit=mm\r\n"
                   "Index1=2\r\nIndex2=1\r\nTVorn=0\r\nLZ=1\r\nSnd=\r\n");
    writeBytes(af, "[Einstellungen]\r\nIndexp1=1\r\nIndexp2=1\r\n[Rabatte]\r\n5.00 "
                   "EUR\r\n[RabatteTip]\r\nMontage\r\n");
    writeBytes(pdb, "[Versalien]\r\n0=10 mm\r\n[Preise]\r\n0=1.00 EUR\r\n");
    writeBytes(termine, "[Termine]\r\n0=01.01.2999   10:00 Schild abholen\r\n");
    writeBytes(log, "[Fehlermeldung]\r\nFehlernummer=5\r\n");
    QMap<QString, QByteArray> before;
    for (const QString &p : {sf, af, pdb, termine, log})
        before.insert(p, readBytes(p));
    const int filesBefore = int(QDir(dir).entryList(QDir::Files | QDir::Hidden).size());

    disk.fill();
    // A key written through the settings layer.
    INISetValue(sf, QStringLiteral("Einstellungen"), QStringLiteral("Mwst"), QStringLiteral("16"));
    EXPECT_TRUE(toldAbout(sf));
    // The exit's save of both settings files.
    ProgramSettings settings;
    settings.VatPercent = 7;
    settings.SurchargeTable.values[1] = QStringLiteral("9.00 EUR");
    settings.SurchargeTable.values[2] = QStringLiteral("3.00 EUR");
    try {
        SaveSettings(settings, sf, af, 0);
        ADD_FAILURE() << "a failed save must be reported";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.description.contains(QDir::toNativeSeparators(sf)))
            << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(QDir::toNativeSeparators(af)))
            << e.description.toStdString();
    }
    // The price list's OK.
    PriceList list;
    for (int i = 0; i < 20; ++i)
        list.append(QStringLiteral("%1 mm").arg(i * 10), QStringLiteral("%1.00 EUR").arg(i));
    EXPECT_THROW(WritePriceList(HeightPriceList, list, pdb), AppError);
    // The planner's list, written as one change.
    {
        ini::WriteBatch batch;
        ini::deleteSection(termine, QStringLiteral("Termine"));
        ini::writeString(termine, QStringLiteral("Termine"), QStringLiteral("0"),
                         QStringLiteral("02.01.2999   10:00 Neu"));
        EXPECT_THROW(batch.commitOrThrow(), AppError);
    }
    // The error log is passed over without a word.
    dlg::resetSeams();
    WriteErrorLog(7, QStringLiteral("Nicht genügend Speicher"), QStringLiteral("Test"));
    EXPECT_TRUE(dlg::shownBoxes().empty());
    disk.release();

    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(readBytes(it.key()), it.value()) << it.key().toStdString();
    // No temporary file is left behind, and the next read sees the old values.
    EXPECT_EQ(int(QDir(dir).entryList(QDir::Files | QDir::Hidden).size()),
              filesBefore + (disk.tmpfs() ? 1 : 0));
    EXPECT_EQ(ini::readString(sf, QStringLiteral("Einstellungen"), QStringLiteral("Mwst")),
              QStringLiteral("19"));
    EXPECT_EQ(ini::readSection(af, QStringLiteral("Rabatte")),
              QStringList{QStringLiteral("5.00 EUR")});
}

TEST_F(FullDiskTest, FailureTextNamesTheFileAndTheCause) {
    QDir().mkpath(dir);
    const QString path = file("Brivex.ini");
    // No file there: nothing is said to be kept.
    EXPECT_EQ(writeFailureText(path, ENOSPC),
              QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden. Auf dem "
                             "Datenträger ist kein Platz mehr frei.")
                  .arg(QDir::toNativeSeparators(path)));
    writeBytes(path, "[Rabatte]\r\n");
    EXPECT_EQ(writeFailureText(path, ENOSPC),
              QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden. Auf dem "
                             "Datenträger ist kein Platz mehr "
                             "frei. Der bisherige Inhalt der Datei ist erhalten geblieben.")
                  .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(writeFailureNumber(ENOSPC), err::DiskFull);
    EXPECT_EQ(writeFailureNumber(EACCES), err::PermissionDenied);
    // Every cause is named, none only as a "Schreibfehler".
    for (const int e : {ENAMETOOLONG, EIO, ELOOP, EBUSY, EXDEV, EMLINK, ENOMEM, 0}) {
        SCOPED_TRACE(e);
        const QString text = writeFailureText(path, e);
        EXPECT_FALSE(text.contains(QStringLiteral("Schreibfehler"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(text.endsWith(QStringLiteral("ist erhalten geblieben.")));
    }
    // A name longer than the file system takes is told as that.
    QString error;
    EXPECT_FALSE(writeFileSafely(file("") + QString(256, QLatin1Char('n')), "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("länger, als das Dateisystem erlaubt")))
        << error.toStdString();
    QFile::remove(path);
    // A folder where the file belongs, and a missing folder.
    QDir().mkpath(path);
    EXPECT_FALSE(writeFileSafely(path, "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Ordner"))) << error.toStdString();
    EXPECT_FALSE(writeFileSafely(file("fehlt/Brivex.ini"), "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nicht vorhanden"))) << error.toStdString();
}

// A write replaces what stands at its own path: a link there (to a file
// elsewhere, to a device, to nothing) becomes the new file, and what it
// pointed to is left as it was.
TEST_F(FullDiskTest, AWriteReplacesALinkNotItsTarget) {
    QDir().mkpath(dir);
    const QString elsewhere = env.temp() + QStringLiteral("/fremd.rtf");
    writeBytes(elsewhere, "fremd");
    const QString targets[] = {elsewhere, QStringLiteral("/dev/null"),
                               env.temp() + QStringLiteral("/fehlt.rtf")};
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        const QString path = file("Brief.rtf");
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path));
        QString error;
        ASSERT_TRUE(writeFileSafely(path, "neu", &error)) << error.toStdString();
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(readBytes(path), "neu");
    }
    EXPECT_EQ(readBytes(elsewhere), "fremd");
    EXPECT_FALSE(QFileInfo::exists(env.temp() + QStringLiteral("/fehlt.rtf")));
    // A pipe at the path is refused, with the cause named.
    const QString pipe = file("Termine.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(writeFileSafely(pipe, "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("keine gewöhnliche Datei"))) << error.toStdString();
}

// Every write is one replacement, and the replaced file keeps its
// permissions.
TEST_F(FullDiskTest, OneReplacementPerChange) {
    QDir().mkpath(dir);
    QStringList replaced;
    setReplacementHook([&](const QString &p) { replaced << QFileInfo(p).fileName(); });
    const QString af = file("Brivex.ini");
    std::array<QString, 106> rows{};
    rows[1] = QStringLiteral("5.00 EUR");
    INISetArray(af, QStringLiteral("Rabatte"), rows);
    EXPECT_EQ(replaced, QStringList{QStringLiteral("Brivex.ini")});
    QFile::setPermissions(af, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadGroup);
    replaced.clear();
    ProgramSettings settings;
    SaveSettings(settings, file("Tandrel.ini"), af, 0);
    EXPECT_EQ(replaced.size(), 2);
    EXPECT_TRUE(replaced.contains(QStringLiteral("Tandrel.ini")) &&
                replaced.contains(QStringLiteral("Brivex.ini")));
    const QFileDevice::Permissions perms = QFile::permissions(af);
    EXPECT_TRUE(perms & QFileDevice::ReadGroup);
    EXPECT_FALSE(perms & (QFileDevice::WriteGroup | QFileDevice::ReadOther));
    replaced.clear();
    WriteErrorLog(5, QStringLiteral("Ungültiger Prozeduraufruf"), QStringLiteral("Test"));
    EXPECT_EQ(replaced, QStringList{QStringLiteral("Error.log")});
    setReplacementHook(nullptr);
}

} // namespace

// The clean-up of cut-short saves removes files with the program's mark
// that are the user's own, older than this run and held by no running copy,
// and nothing else: no file of the user's, whatever it is called (also the
// names older versions gave their temporary files), no link, no pipe (nor
// waits at one), no folder, no file of another user or of a copy of the
// program that is writing it now.
TEST(WriteLeftovers, OnlyTheProgramsOwnTemporaryFilesGo) {
    struct Case {
        const char *name;
        bool removed;
    };
    const Case cases[] = {
        {".Tandrel.ini.~brivex-AbC123xY.tmp", true},
        {".Angebot.rtf.~brivex-zzzzzzzz.tmp", true},
        {".~brivex-00000000.tmp", true},
        {".\xc3\xa4.~brivex-a1B2c3D4.tmp", true},
        {"Brivex.pdb.backup", false},
        {"Tandrel.ini.sicher", false},
        {"Termine.ini.Kopie1", false},
        {"Brivex.ini.alt001", false},
        {"Tandrel.ini.AbC123", false},
        {"Angebot.rtf.~brivex-AbC123xY.tmp", false},   // not hidden
        {".Angebot.rtf.~brivex-AbC123x.tmp", false},   // seven letters
        {".Angebot.rtf.~brivex-AbC123xYz.tmp", false}, // nine
        {".Angebot.rtf.~brivex-AbC-23xY.tmp", false},
        {".Angebot.rtf.~brivex-AbC123xY.tmp.alt", false},
        {".Angebot.rtf.~brivex-AbC123xY.TMP", false},
        {".Angebot.rtf.brivex-AbC123xY.tmp", false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    const auto plant = [&](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("x");
        f.flush();
        ASSERT_TRUE(f.setFileTime(before, QFileDevice::FileModificationTime));
    };
    for (const Case &c : cases)
        plant(dir.filePath(QString::fromUtf8(c.name)));
    // What else a folder may hold under a name with the mark.
    const QString outside = dir.filePath(QStringLiteral("Ziel.rtf"));
    plant(outside);
    const QString link = dir.filePath(QStringLiteral(".Ziel.rtf.~brivex-Link0000.tmp"));
    ASSERT_TRUE(QFile::link(outside, link));
    const QString pipe = dir.filePath(QStringLiteral(".Ziel.rtf.~brivex-Pipe0000.tmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral(".Ziel.rtf.~brivex-Dir00000.tmp"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString foreign = dir.filePath(QStringLiteral(".Ziel.rtf.~brivex-Fremd000.tmp"));
    plant(foreign);
    // Another user's where the test may give it one (as root).
    const bool foreignMade =
        ::getuid() == 0 && ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;
    const QString fresh = dir.filePath(QStringLiteral(".Ziel.rtf.~brivex-Neu00000.tmp"));
    writeBytes(fresh, "x");
    const QString held = dir.filePath(QStringLiteral(".Ziel.rtf.~brivex-Halten00.tmp"));
    plant(held);
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(removeWriteLeftovers(dir.path()), foreignMade ? 4 : 5);
    ::close(holder);
    for (const Case &c : cases)
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromUtf8(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside));
    for (const QString &kept : {pipe, folder, fresh, held})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_EQ(QFileInfo::exists(foreign), foreignMade);
}

// A document in a folder where no new file may be made is written in place;
// where the disk has no room for the new content, the old content stays
// whole and the cause is told.
TEST_F(FullDiskTest, ADocumentWrittenInPlaceKeepsItsContentOnAFullDisk) {
    FullDisk disk(dir);
    SCOPED_TRACE(disk.tmpfs() ? "tmpfs" : "file-size limit");
    const QString doc = file("Angebot.rtf");
    const QByteArray old = "{\\rtf1 alt}";
    writeBytes(doc, old);
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0555), 0);
    struct Restore {
        QString dir;
        ~Restore() { ::chmod(QFile::encodeName(dir).constData(), 0755); }
    } restore{dir};
    QString error;
    {
        test::AsPlainUser plain;
        if (!plain.ok())
            GTEST_SKIP() << "the test's privileges cannot be set aside";
        ASSERT_TRUE(writeDocumentSafely(doc, "{\\rtf1 neu}", &error)) << error.toStdString();
    }
    EXPECT_EQ(readBytes(doc), "{\\rtf1 neu}");
    disk.fill();
    {
        test::AsPlainUser plain;
        const QByteArray big(disk.tmpfs() ? 256 * 1024 : 4096, 'x');
        EXPECT_FALSE(writeDocumentSafely(doc, big, &error));
    }
    disk.release();
    EXPECT_EQ(readBytes(doc), "{\\rtf1 neu}");
    EXPECT_TRUE(error.contains(QStringLiteral("kein Platz")) ||
                error.contains(QStringLiteral("zu groß")))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("ist erhalten geblieben.")));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), disk.tmpfs() ? 2 : 1);
}

namespace {

class CutSaves : public BrivexTest {
  protected:
    QString notes() const { return env.config() + QStringLiteral("/Brivex/"); }
    // A file made an hour before this run of the program.
    static void plantOld(const QString &path, const QByteArray &bytes) {
        writeBytes(path, bytes);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
    QStringList inPlaceNotes() const {
        return QDir(notes()).entryList({QStringLiteral(".~brivex-*.alt")},
                                       QDir::Files | QDir::Hidden);
    }
    // The start: the document of two names, doc and second, has its old
    // content back under both, its note is gone, nothing is told and no copy
    // is made beside it (a folder given holds just the two names).
    void expectPutBackSilently(const QString &doc, const QString &second, const QByteArray &old,
                               const QString &folder = {}) {
        removeLeftoversOfCutSaves();
        EXPECT_EQ(readBytes(doc), old);
        EXPECT_EQ(readBytes(second), old);
        EXPECT_TRUE(inPlaceNotes().isEmpty());
        const QStringList told = takeCutSaveNotices();
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        if (!folder.isEmpty()) {
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
        }
    }
    // Writes bytes into doc (a file of two names: written in place) in a
    // process of its own that ends abruptly at step, as if killed there; its
    // note is dated back, as one of an earlier run is.
    void cutSave(const QString &doc, const QByteArray &bytes, InPlaceStep step) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setInPlaceStepHook([step](const QString &, InPlaceStep at) {
                if (at == step)
                    ::_exit(9);
            });
            writeDocumentSafely(doc, bytes);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << status;
        const QStringList made = inPlaceNotes();
        ASSERT_EQ(made.size(), 1);
        QFile f(notes() + made[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
};

} // namespace

// The start follows the notes of saves cut short: in a folder a note names
// it removes the program's temporary files (and nothing of the user's), and
// each note goes. A note of an earlier version of a write in place cannot
// tell a half written document from a finished save or the user's later
// work: the document stays as it is, the old content goes into a copy
// beside it, and the user is told of both. A note that a running copy holds
// (its save runs now) is left alone, and so is the folder it names.
TEST_F(CutSaves, TheStartFollowsTheNotesOfSavesCutShortOnly) {
    QDir().mkpath(notes());
    const QString cutFolder = env.temp() + QStringLiteral("/Abgebrochen");
    const QString runningFolder = env.temp() + QStringLiteral("/Laufend");
    QDir().mkpath(cutFolder);
    QDir().mkpath(runningFolder);
    const QString cut = cutFolder + QStringLiteral("/.Brief.rtf.~brivex-Cut00000.tmp");
    const QString users = cutFolder + QStringLiteral("/Brief.rtf.backup");
    const QString running = runningFolder + QStringLiteral("/.Brief.rtf.~brivex-Run00000.tmp");
    plantOld(cut, "halb");
    plantOld(users, "Eigenes");
    plantOld(running, "halb");
    const QString cutNote = notes() + QStringLiteral(".~brivex-Note0001.ort");
    const QString runningNote = notes() + QStringLiteral(".~brivex-Note0002.ort");
    plantOld(cutNote, QFile::encodeName(cutFolder));
    plantOld(runningNote, QFile::encodeName(runningFolder));
    // Documents written in place when an earlier version was killed: one
    // as it was before, one changed.
    const QString doc = env.temp() + QStringLiteral("/Angebot.rtf");
    writeBytes(doc, "{\\rtf1 neu und unvollst");
    const QString copyNote = notes() + QStringLiteral(".~brivex-Note0003.alt");
    plantOld(copyNote, QFile::encodeName(doc) + '\0' + "{\\rtf1 alt}");
    const QString same = env.temp() + QStringLiteral("/Brief.rtf");
    writeBytes(same, "{\\rtf1 Brief}");
    const QString sameNote = notes() + QStringLiteral(".~brivex-Note0004.alt");
    plantOld(sameNote, QFile::encodeName(same) + '\0' + "{\\rtf1 Brief}");
    const int holder = ::open(QFile::encodeName(runningNote).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(removeLeftoversOfCutSaves(), 1);
    ::close(holder);
    EXPECT_FALSE(QFile::exists(cut));
    EXPECT_EQ(readBytes(users), "Eigenes");
    EXPECT_TRUE(QFile::exists(running));
    EXPECT_FALSE(QFile::exists(cutNote));
    EXPECT_TRUE(QFile::exists(runningNote));
    EXPECT_EQ(readBytes(doc), "{\\rtf1 neu und unvollst");
    const QString copy = env.temp() + QStringLiteral("/Angebot (alter Inhalt).rtf");
    EXPECT_EQ(readBytes(copy), "{\\rtf1 alt}");
    EXPECT_FALSE(QFile::exists(copyNote));
    EXPECT_EQ(readBytes(same), "{\\rtf1 Brief}");
    EXPECT_FALSE(QFile::exists(sameNote));
    EXPECT_FALSE(QFile::exists(env.temp() + QStringLiteral("/Brief (alter Inhalt).rtf")));
    const QStringList told = takeCutSaveNotices();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("\"%1\"").arg(doc))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("\"%1\"").arg(copy))) << told[0].toStdString();
}

// A write in place killed at each of its steps, and what may happen to the
// document before the next start: the old content goes back only into a
// document that holds pieces of the new content over the old one (also
// under its second name); one that holds the new content whole keeps it.
// Whatever else stands there (the user's later change, another file, a
// link to a file elsewhere, nothing) is left as it is, no link is followed,
// and the old content goes into a copy beside the document, or in the
// settings folder where no file can be made there; a document that cannot
// be written any more keeps what the cut write left, with the copy. The
// user is told of each copy.
TEST_F(CutSaves, AWriteInPlaceCutShortIsPutBackOnlyIntoTheDocumentAsItWasLeft) {
    const QString docs = env.temp() + QStringLiteral("/Ablage");
    QDir().mkpath(docs);
    const QString doc = docs + QStringLiteral("/Angebot.rtf");
    const QString second = docs + QStringLiteral("/Zweitname.rtf");
    const QString moved = docs + QStringLiteral("/Verschoben.rtf");
    const QString elsewhere = env.temp() + QStringLiteral("/fremd.rtf");
    const QString beside = docs + QStringLiteral("/Angebot (alter Inhalt).rtf");
    const QString saved = notes() + QStringLiteral("Gerettete Inhalte/Angebot (alter Inhalt).rtf");
    const QByteArray old = "{\\rtf1 alt " + QByteArray(10000, 'a') + "}";
    const QByteArray shorter = "{\\rtf1 neu " + QByteArray(5000, 'n') + "}";
    const QByteArray longer = "{\\rtf1 neu " + QByteArray(20000, 'n') + "}";
    const QByteArray later = "{\\rtf1 sp\xe4ter von Hand}";
    enum class Then {
        Nothing,
        ChangedInPlace,
        Replaced,
        LinkPutThere,
        MovedAway,
        NoteCutInItsWrite,
        ChangedInAFolderWithoutRoom,
        DocumentMadeReadOnly
    };
    enum class Want { Old, New, Later, AsCut, LinkKept, Gone };
    struct Case {
        const char *name;
        InPlaceStep step;
        QByteArray bytes;
        Then then;
        Want want;
        QString copy; // where the old content is kept; empty: nowhere
    };
    const Case cases[] = {
        {"cut, nothing since", InPlaceStep::NewWritten, shorter, Then::Nothing, Want::Old,
         QString()},
        {"killed before its first byte", InPlaceStep::OldKept, shorter, Then::Nothing, Want::Old,
         QString()},
        {"killed once the room for a longer one is taken", InPlaceStep::OldKept, longer,
         Then::Nothing, Want::Old, QString()},
        {"a longer new content all in, not synced", InPlaceStep::NewWritten, longer, Then::Nothing,
         Want::New, QString()},
        {"synced, the note not yet removed", InPlaceStep::NewSynced, shorter, Then::Nothing,
         Want::New, QString()},
        {"changed in place since", InPlaceStep::NewWritten, shorter, Then::ChangedInPlace,
         Want::Later, beside},
        {"replaced by another program since", InPlaceStep::NewWritten, shorter, Then::Replaced,
         Want::Later, beside},
        {"a link to a file elsewhere put there", InPlaceStep::NewWritten, shorter,
         Then::LinkPutThere, Want::LinkKept, beside},
        {"moved away", InPlaceStep::NewWritten, shorter, Then::MovedAway, Want::Gone, beside},
        {"the note cut in its own write", InPlaceStep::OldKept, shorter, Then::NoteCutInItsWrite,
         Want::Old, QString()},
        {"changed, the folder taking no new file", InPlaceStep::NewWritten, shorter,
         Then::ChangedInAFolderWithoutRoom, Want::Later, saved},
        {"cut, the document read-only now", InPlaceStep::NewWritten, shorter,
         Then::DocumentMadeReadOnly, Want::AsCut, beside},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(QFile::encodeName(docs).constData(), 0755);
        for (const QString &f : QDir(docs).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(docs + QLatin1Char('/') + f);
        QFile::remove(saved);
        QDir().rmdir(QFileInfo(saved).path());
        writeBytes(doc, old);
        ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()),
                  0);
        cutSave(doc, c.bytes, c.step);
        const QByteArray cut = readBytes(doc);
        const QString note = notes() + inPlaceNotes().value(0);
        bool plainUser = false;
        switch (c.then) {
        case Then::Nothing:
            break;
        case Then::ChangedInPlace:
            writeBytes(doc, later);
            break;
        case Then::Replaced:
            writeBytes(doc + QStringLiteral(".neu"), later);
            ASSERT_EQ(::rename(QFile::encodeName(doc + QStringLiteral(".neu")).constData(),
                               QFile::encodeName(doc).constData()),
                      0);
            break;
        case Then::LinkPutThere:
            writeBytes(elsewhere, "fremd");
            ASSERT_TRUE(QFile::remove(doc));
            ASSERT_TRUE(QFile::link(elsewhere, doc));
            break;
        case Then::MovedAway:
            ASSERT_TRUE(QFile::rename(doc, moved));
            break;
        case Then::NoteCutInItsWrite: {
            QFile f(note);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(f.size() / 2));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                      QFileDevice::FileModificationTime));
            break;
        }
        case Then::ChangedInAFolderWithoutRoom:
            writeBytes(doc, later);
            ASSERT_EQ(::chmod(QFile::encodeName(docs).constData(), 0555), 0);
            plainUser = true;
            break;
        case Then::DocumentMadeReadOnly:
            ASSERT_EQ(::chmod(QFile::encodeName(doc).constData(), 0444), 0);
            plainUser = true;
            break;
        }
        {
            std::optional<AsPlainUser> plain;
            if (plainUser) {
                plain.emplace();
                if (!plain->ok()) {
                    ADD_FAILURE() << "the test's privileges cannot be set aside";
                    continue;
                }
            }
            removeLeftoversOfCutSaves();
        }
        ::chmod(QFile::encodeName(docs).constData(), 0755);
        switch (c.want) {
        case Want::Old:
            EXPECT_EQ(readBytes(doc), old);
            EXPECT_EQ(readBytes(second), old);
            break;
        case Want::New:
            EXPECT_EQ(readBytes(doc), c.bytes);
            break;
        case Want::Later:
            EXPECT_EQ(readBytes(doc), later);
            break;
        case Want::AsCut:
            EXPECT_EQ(readBytes(doc), cut);
            break;
        case Want::LinkKept:
            EXPECT_TRUE(QFileInfo(doc).isSymLink());
            EXPECT_EQ(readBytes(elsewhere), "fremd");
            EXPECT_EQ(readBytes(second), cut);
            break;
        case Want::Gone:
            EXPECT_FALSE(QFileInfo::exists(doc));
            EXPECT_EQ(readBytes(moved), cut);
            break;
        }
        EXPECT_TRUE(inPlaceNotes().isEmpty());
        const QStringList told = takeCutSaveNotices();
        if (c.copy.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
            EXPECT_FALSE(QFileInfo::exists(beside));
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(saved).path()));
        } else {
            EXPECT_EQ(QFileInfo::exists(QFileInfo(saved).path()), c.copy == saved);
            EXPECT_EQ(readBytes(c.copy), old);
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(QStringLiteral("\"%1\"").arg(doc)))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QStringLiteral("\"%1\"").arg(c.copy)))
                << told[0].toStdString();
        }
        // Followed once: the next start finds nothing more.
        removeLeftoversOfCutSaves();
        EXPECT_TRUE(takeCutSaveNotices().isEmpty());
    }
}

// A write in place of a longer content killed after its first pages (the
// rest of the room it took still zeros); the start that puts the old content
// back is killed in turn before it cuts the document to the old length.
// The start after it still tells the document for one a write cut short
// and puts the old content back whole, silently.
TEST_F(CutSaves, AStartKilledWhilePuttingAnOldContentBackLeavesItToTheNext) {
    const QString docs = env.temp() + QStringLiteral("/Ablage");
    QDir().mkpath(docs);
    const QString doc = docs + QStringLiteral("/Angebot.rtf");
    const QString second = docs + QStringLiteral("/Zweitname.rtf");
    const QByteArray old = "{\\rtf1 alt " + QByteArray(10000, 'a') + "}";
    const QByteArray longer = "{\\rtf1 neu " + QByteArray(20000, 'n') + "}";
    writeBytes(doc, old);
    ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()), 0);
    cutSave(doc, longer, InPlaceStep::OldKept);
    // What the kill left of the write: its first three pages, past the old
    // content's end.
    {
        QFile f(doc);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.size(), longer.size());
        ASSERT_EQ(f.write(longer.first(3 * 4096)), 3 * 4096);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setInPlaceStepHook([](const QString &, InPlaceStep at) {
            if (at == InPlaceStep::OldPutBack)
                ::_exit(9);
        });
        removeLeftoversOfCutSaves();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << status;
    ASSERT_EQ(inPlaceNotes().size(), 1);
    ASSERT_NE(readBytes(doc), old);

    expectPutBackSilently(doc, second, old, docs);
}

// A write in place on a stick cut short; before the next start the stick
// was taken out and put in again (its file system mounted anew: another
// device number, other inode numbers). The document as the cut write left
// it still gets its old content back, under both its names, silently.
TEST_F(CutSaves, ADocumentOnAStickPluggedInAgainGetsItsOldContentBack) {
    const QString stick = env.temp() + QStringLiteral("/Stick");
    QDir().mkpath(stick);
    const QByteArray at = QFile::encodeName(stick);
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no file system can be mounted here";
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{at};
    const QString doc = stick + QStringLiteral("/Angebot.rtf");
    const QString second = stick + QStringLiteral("/Zweitname.rtf");
    const QByteArray old = "{\\rtf1 alt " + QByteArray(10000, 'a') + "}";
    writeBytes(doc, old);
    ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()), 0);
    cutSave(doc, "{\\rtf1 neu " + QByteArray(5000, 'n') + "}", InPlaceStep::NewWritten);
    const QByteArray cut = readBytes(doc);
    ASSERT_NE(cut, old);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(doc).constData(), &before), 0);
    ASSERT_EQ(::umount2(at.constData(), 0), 0);
    // Other sticks in the meantime take the device number the first had.
    QList<QByteArray> others;
    struct UnmountAll {
        const QList<QByteArray> &at;
        ~UnmountAll() {
            for (const QByteArray &a : at)
                ::umount2(a.constData(), MNT_DETACH);
        }
    } unmountOthers{others};
    struct stat again {};
    do {
        if (!others.isEmpty()) {
            ASSERT_EQ(::umount2(at.constData(), 0), 0);
        }
        others << QFile::encodeName(env.temp() + QStringLiteral("/Anderer%1").arg(others.size()));
        QDir().mkpath(QFile::decodeName(others.last()));
        ASSERT_EQ(::mount("tmpfs", others.last().constData(), "tmpfs", 0, "size=64k"), 0);
        ASSERT_EQ(::mount("tmpfs", at.constData(), "tmpfs", 0, "size=1m"), 0);
        ASSERT_EQ(::stat(at.constData(), &again), 0);
    } while (again.st_dev == before.st_dev && others.size() < 8);
    writeBytes(stick + QStringLiteral("/Liesmich.txt"), "Stick");
    writeBytes(doc, cut);
    QFile::remove(stick + QStringLiteral("/Liesmich.txt"));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(doc).constData(), &after), 0);
    ASSERT_TRUE(after.st_dev != before.st_dev && after.st_ino != before.st_ino);
    ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()), 0);

    expectPutBackSilently(doc, second, old, stick);
}

// A document of a save cut short that a running copy of the program
// writes right now (it holds the document while it writes): the start
// leaves it and the note alone, and says nothing; the start after that
// write puts the old content back.
TEST_F(CutSaves, ADocumentAnotherCopyWritesNowIsLeftToTheNextStart) {
    const QString docs = env.temp() + QStringLiteral("/Ablage");
    QDir().mkpath(docs);
    const QString doc = docs + QStringLiteral("/Angebot.rtf");
    const QString second = docs + QStringLiteral("/Zweitname.rtf");
    const QByteArray old = "{\\rtf1 alt " + QByteArray(10000, 'a') + "}";
    writeBytes(doc, old);
    ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()), 0);
    cutSave(doc, "{\\rtf1 neu " + QByteArray(5000, 'n') + "}", InPlaceStep::NewWritten);
    const QByteArray cut = readBytes(doc);
    const int writer = ::open(QFile::encodeName(doc).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);

    removeLeftoversOfCutSaves();
    EXPECT_EQ(readBytes(doc), cut);
    EXPECT_EQ(inPlaceNotes().size(), 1);
    EXPECT_TRUE(takeCutSaveNotices().isEmpty());
    EXPECT_EQ(QDir(docs).entryList(QDir::Files | QDir::Hidden).size(), 2);
    ::close(writer);

    removeLeftoversOfCutSaves();
    EXPECT_EQ(readBytes(doc), old);
    EXPECT_TRUE(inPlaceNotes().isEmpty());
    EXPECT_TRUE(takeCutSaveNotices().isEmpty());
}

// A cut save's document grown since far past both contents (another
// program wrote a big file under its name): the start leaves it as it is
// without reading it in (its memory would not hold it), keeps the old
// content in a copy beside it and tells the user.
TEST_F(CutSaves, ADocumentGrownFarPastBothContentsIsNotReadIn) {
    const QString docs = env.temp() + QStringLiteral("/Ablage");
    QDir().mkpath(docs);
    const QString doc = docs + QStringLiteral("/Angebot.rtf");
    const QString second = docs + QStringLiteral("/Zweitname.rtf");
    const QString copy = docs + QStringLiteral("/Angebot (alter Inhalt).rtf");
    const QByteArray old = "{\\rtf1 alt " + QByteArray(10000, 'a') + "}";
    writeBytes(doc, old);
    ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()), 0);
    cutSave(doc, "{\\rtf1 neu " + QByteArray(5000, 'n') + "}", InPlaceStep::NewWritten);
    constexpr off_t big = off_t(8) << 30;
    ASSERT_EQ(::truncate(QFile::encodeName(doc).constData(), big), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for the program, not for the file.
        rlimit room{};
        ::getrlimit(RLIMIT_AS, &room);
        QFile status(QStringLiteral("/proc/self/status"));
        qint64 used = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    used = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        room.rlim_cur = rlim_t(used + (qint64(1) << 30));
        if (used == 0 || ::setrlimit(RLIMIT_AS, &room) != 0)
            ::_exit(3);
        try {
            removeLeftoversOfCutSaves();
        } catch (...) {
            ::_exit(4); // out of memory
        }
        ::_exit(takeCutSaveNotices().size() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "the memory of a process cannot be limited here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(QFileInfo(doc).size(), qint64(big));
    EXPECT_EQ(readBytes(copy), old);
    EXPECT_TRUE(inPlaceNotes().isEmpty());
    QFile::remove(doc);
    QFile::remove(second);
}

// A write in place on a stick cut short; the next starts come while the
// stick is out (its folder there, empty). They leave the note for the start
// that finds the stick again, keep the old content in the settings folder
// meanwhile and say so once; the start with the stick in puts the old
// content back into the document as the cut write left it.
TEST_F(CutSaves, ADocumentOnAStickThatIsOutWaitsForItsReturn) {
    const QString stick = env.temp() + QStringLiteral("/Stick");
    QDir().mkpath(stick);
    const QByteArray at = QFile::encodeName(stick);
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no file system can be mounted here";
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{at};
    const QString doc = stick + QStringLiteral("/Angebot.rtf");
    const QString second = stick + QStringLiteral("/Zweitname.rtf");
    const QString saved = notes() + QStringLiteral("Gerettete Inhalte/Angebot (alter Inhalt).rtf");
    const QByteArray old = "{\\rtf1 alt " + QByteArray(10000, 'a') + "}";
    writeBytes(doc, old);
    ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()), 0);
    cutSave(doc, "{\\rtf1 neu " + QByteArray(5000, 'n') + "}", InPlaceStep::NewWritten);
    const QByteArray cut = readBytes(doc);
    ASSERT_EQ(::umount2(at.constData(), 0), 0);

    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first start without the stick" : "the next one");
        removeLeftoversOfCutSaves();
        EXPECT_EQ(inPlaceNotes().size(), 1);
        EXPECT_TRUE(QDir(stick).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_EQ(readBytes(saved), old);
        EXPECT_EQ(QDir(QFileInfo(saved).path()).entryList(QDir::Files).size(), 1);
        const QStringList told = takeCutSaveNotices();
        if (first) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(QStringLiteral("\"%1\"").arg(doc)))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QStringLiteral("\"%1\"").arg(saved)))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QStringLiteral("nicht erreichbar")))
                << told[0].toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        }
    }

    ASSERT_EQ(::mount("tmpfs", at.constData(), "tmpfs", 0, "size=1m"), 0);
    writeBytes(doc, cut);
    ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()), 0);
    expectPutBackSilently(doc, second, old);
}

// A document whose name takes nearly all the room a folder gives a name:
// the copy of its old content beside it gets the name shortened (its end
// and the mark kept whole), and a second copy gets a number, never taking
// the first one's place.
TEST_F(CutSaves, TheCopyOfAnOldContentGetsANameTheFolderTakes) {
    const QString docs = env.temp() + QStringLiteral("/Ablage");
    QDir().mkpath(docs);
    const QString stem = QString(120, QChar(0xe4)) + QStringLiteral("xyz"); // 243 bytes
    const QString doc = docs + QLatin1Char('/') + stem + QStringLiteral(".rtf");
    const QString second = docs + QStringLiteral("/Zweitname.rtf");
    QStringList copies;
    for (const char *old : {"{\\rtf1 alt eins}", "{\\rtf1 alt zwei}"}) {
        SCOPED_TRACE(old);
        QFile::remove(second);
        writeBytes(doc, old);
        ASSERT_EQ(::link(QFile::encodeName(doc).constData(), QFile::encodeName(second).constData()),
                  0);
        cutSave(doc, "{\\rtf1 neu " + QByteArray(9000, 'n') + "}", InPlaceStep::NewWritten);
        writeBytes(doc, "{\\rtf1 von Hand}");
        removeLeftoversOfCutSaves();
        EXPECT_TRUE(inPlaceNotes().isEmpty());
        const QStringList told = takeCutSaveNotices();
        ASSERT_EQ(told.size(), 1);
        QStringList made = QDir(docs).entryList(QDir::Files | QDir::Hidden);
        made.removeAll(QFileInfo(doc).fileName());
        made.removeAll(QFileInfo(second).fileName());
        for (const QString &c : std::as_const(copies))
            made.removeAll(c);
        ASSERT_EQ(made.size(), 1) << made.join(u'|').toStdString();
        const QString copy = made[0];
        EXPECT_TRUE(copy.endsWith(copies.isEmpty() ? QStringLiteral(" (alter Inhalt).rtf")
                                                   : QStringLiteral(" (alter Inhalt 2).rtf")))
            << copy.toStdString();
        EXPECT_TRUE(copy.startsWith(QString(60, QChar(0xe4)))) << copy.toStdString();
        EXPECT_EQ(readBytes(docs + QLatin1Char('/') + copy), QByteArray(old));
        EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(docs + QLatin1Char('/') + copy)))
            << told[0].toStdString();
        copies << copy;
    }
    EXPECT_EQ(readBytes(docs + QLatin1Char('/') + copies.value(0)), "{\\rtf1 alt eins}");
}

// A document reached through links is written where they lead, each link
// staying as it was; a link that leads nowhere gets its file made; one that
// leads in a circle, to a device or to a folder is refused with the cause,
// and nothing is written anywhere.
TEST_F(FullDiskTest, ADocumentIsWrittenWhereItsLinksLead) {
    QDir().mkpath(dir + QStringLiteral("/data"));
    const QString target = file("data/angebot.rtf");
    writeBytes(target, "alt");
    ASSERT_TRUE(QFile::link(QStringLiteral("data/angebot.rtf"), file("zwischen.rtf")));
    ASSERT_TRUE(QFile::link(QStringLiteral("zwischen.rtf"), file("angebot.rtf")));
    QString error;
    ASSERT_TRUE(writeDocumentSafely(file("angebot.rtf"), "neu", &error)) << error.toStdString();
    EXPECT_EQ(readBytes(target), "neu");
    EXPECT_TRUE(QFileInfo(file("angebot.rtf")).isSymLink());
    EXPECT_TRUE(QFileInfo(file("zwischen.rtf")).isSymLink());
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
    EXPECT_EQ(QDir(dir + QStringLiteral("/data")).entryList(QDir::Files | QDir::Hidden).size(), 1);

    ASSERT_TRUE(QFile::link(QStringLiteral("data/neu.rtf"), file("neu.rtf")));
    ASSERT_TRUE(writeDocumentSafely(file("neu.rtf"), "frisch", &error)) << error.toStdString();
    EXPECT_EQ(readBytes(file("data/neu.rtf")), "frisch");
    EXPECT_TRUE(QFileInfo(file("neu.rtf")).isSymLink());

    struct Case {
        const char *name, *to, *cause;
    };
    const Case refused[] = {{"kreis.rtf", "kreis.rtf", "im Kreis"},
                            {"null.rtf", "/dev/null", "keine gewöhnliche Datei"},
                            {"ordner.rtf", "data", "Ordner"}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::link(QString::fromUtf8(c.to), file(c.name)));
        EXPECT_FALSE(writeDocumentSafely(file(c.name), "x", &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.cause))) << error.toStdString();
        EXPECT_TRUE(QFileInfo(file(c.name)).isSymLink());
    }
    EXPECT_EQ(readBytes(target), "neu");
}
