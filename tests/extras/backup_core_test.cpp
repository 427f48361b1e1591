// The backup set and its copy logic, without the dialog.
#include "TestEnv.h"
#include "core/extras/Backup.h"
#include "core/platform/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace brivex;
using namespace brivex::backup;

namespace {

// Each test gets its own home from the base fixture; folder() builds paths under it.
class BackupCore : public test::BrivexTest {
  protected:
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    // So folder("prog/sub") works, and calling folder() twice for the same name is harmless.
    QString folder(const QString &name) {
        const QString p = env.home() + QStringLiteral("/") + name;
        QDir().mkpath(p);
        return p;
    }
};

// Each entry becomes "label=name" in array order, so one list comparison checks both the
// label-to-file pairing and the order.
QStringList namesOf(const std::array<BackupFile, 4> &order) {
    QStringList out;
    for (const BackupFile &f : order)
        out << QString::fromLatin1(f.label) + QLatin1Char('=') + QString::fromLatin1(f.name);
    return out;
}

TEST(BackupSet, OrdersAndNames) {
    EXPECT_EQ(namesOf(presenceOrder()),
              (QStringList{"Termine=Termine.ini", "Einstellungen=Tandrel.ini", "Rabatte=Brivex.ini",
                           "Preise=Brivex.pdb"}));
    EXPECT_EQ(namesOf(copyOrder()), (QStringList{"Einstellungen=Tandrel.ini", "Termine=Termine.ini",
                                                 "Rabatte=Brivex.ini", "Preise=Brivex.pdb"}));
}

// Paths of up to 48 characters come back unchanged, including the empty one. Anything longer keeps
// its first 48 characters plus " ...". For example, 49 and 53 characters give the same result.
TEST(BackupSet, PathLabelIsCutAfter48Characters) {
    const QString p48(48, QLatin1Char('a'));
    const struct {
        QString path, shown;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("/tmp"), QStringLiteral("/tmp")},
        {p48, p48},
        {p48 + QStringLiteral("b"), p48 + QStringLiteral(" ...")},
        {p48 + QStringLiteral("bcdef"), p48 + QStringLiteral(" ...")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shortenedPath(c.path), c.shown) << c.path.toStdString();
}

TEST_F(BackupCore, PresentLabelsInPresenceOrderWithCrLf) {
    const QString dir = folder(QStringLiteral("bak"));
    test::writeBytes(dir + QStringLiteral("/Brivex.pdb"), "p");
    test::writeBytes(dir + QStringLiteral("/Termine.ini"), "t");
    // The folder carries a backup file's name, but presentLabels must skip it. Only regular files
    // count.
    QDir().mkdir(dir + QStringLiteral("/Brivex.ini")); // a folder does not count
    const QStringList labels = presentLabels(dir);
    // The result follows presence order, not the order the files were written.
    EXPECT_EQ(labels, (QStringList{"Termine", "Preise"}));
    // labelList puts a CRLF after every label, including the last one.
    EXPECT_EQ(labelList(labels), QStringLiteral("Termine\r\nPreise\r\n"));
    EXPECT_TRUE(presentLabels(folder(QStringLiteral("empty"))).isEmpty());
}

// Only the selected file is copied. The target's old Brivex.pdb is longer than the new one, yet
// the result must equal the new bytes exactly, so the copy replaces the file whole and leaves no
// old tail. Termine.ini in the target keeps its old content even though the source has a newer
// one.
TEST_F(BackupCore, CopySetCopiesOnlyTheSelectedFilesWholeAndOverwrites) {
    const QString from = folder(QStringLiteral("from")), to = folder(QStringLiteral("to"));
    static const char raw[] = "[Liste]\r\n\x00\xe4\xff binary";
    // The length comes from sizeof minus the terminator, so the bytes after the embedded zero stay
    // in the data.
    const QByteArray pdb(raw, sizeof raw - 1);
    test::writeBytes(from + QStringLiteral("/Brivex.pdb"), pdb);
    test::writeBytes(from + QStringLiteral("/Termine.ini"), "new termine");
    test::writeBytes(to + QStringLiteral("/Brivex.pdb"), "an old, much longer price list file");
    test::writeBytes(to + QStringLiteral("/Termine.ini"), "old termine");

    const CopyResult copied = copySet(from, to, {FileId::Preise});
    EXPECT_EQ(copied.copied, QStringList{"Brivex.pdb"});
    EXPECT_TRUE(copied.missing.isEmpty());
    EXPECT_EQ(test::readBytes(to + QStringLiteral("/Brivex.pdb")), pdb);
    EXPECT_EQ(test::readBytes(to + QStringLiteral("/Termine.ini")), QByteArray("old termine"));
    // Listing hidden files as well makes sure no temporary file is left beside the targets.
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Brivex.pdb", "Termine.ini"}));
}

// A missing source does not stop the others. copied holds file names in copy order, and missing
// holds labels.
TEST_F(BackupCore, AMissingSourceIsNamedAndTheOthersAreCopied) {
    const QString from = folder(QStringLiteral("from")), to = folder(QStringLiteral("to"));
    test::writeBytes(from + QStringLiteral("/Tandrel.ini"), "settings");
    // Termine.ini is missing in the source: the second file in copy order.
    test::writeBytes(from + QStringLiteral("/Brivex.ini"), "adjustments");
    test::writeBytes(to + QStringLiteral("/Termine.ini"), "kept");
    const CopyResult r =
        copySet(from, to, {FileId::Einstellungen, FileId::Termine, FileId::Rabatte});
    EXPECT_EQ(r.copied, (QStringList{"Tandrel.ini", "Brivex.ini"}));
    EXPECT_EQ(r.missing, QStringList{"Termine"});
    // missingList writes each missing entry as "label (file name)" followed by CRLF.
    EXPECT_EQ(missingList(r.missing), QStringLiteral("Termine (Termine.ini)\r\n"));
    EXPECT_EQ(test::readBytes(to + QStringLiteral("/Tandrel.ini")), QByteArray("settings"));
    EXPECT_EQ(test::readBytes(to + QStringLiteral("/Brivex.ini")), QByteArray("adjustments"));
    EXPECT_EQ(test::readBytes(to + QStringLiteral("/Termine.ini")), QByteArray("kept"));

    // None of the selected files there: nothing copied, the error names them.
    try {
        // When none of the selected files exists in the source, copySet throws error 53 instead of
        // returning. Its description is a header line followed by one "label (name)" line per
        // file.
        copySet(from, to, {FileId::Termine, FileId::Preise});
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 53);
        EXPECT_EQ(e.description,
                  QStringLiteral(
                      "Datei nicht gefunden:\r\nTermine (Termine.ini)\r\nPreise (Brivex.pdb)\r\n"));
    }
    // The target still holds the same three files, so the failed call neither added nor removed
    // anything.
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A set is whole or not there: when one copy fails, no target file changes.
TEST_F(BackupCore, AFailedCopyChangesNoTargetFileAndLeavesNoTemporary) {
    const QString from = folder(QStringLiteral("from")), to = folder(QStringLiteral("to"));
    for (const char *n : {"Tandrel.ini", "Termine.ini", "Brivex.ini", "Brivex.pdb"})
        test::writeBytes(from + QStringLiteral("/") + QString::fromLatin1(n),
                         QByteArray("new ") + n);
    test::writeBytes(to + QStringLiteral("/Tandrel.ini"), "old settings");
    test::writeBytes(to + QStringLiteral("/Termine.ini"), "old termine");
    // A folder at the third target path makes that write fail with error 70. The test requires
    // that the first two targets keep their old bytes and that the fourth is never created. The
    // set is therefore only put in place once every copy has succeeded.
    QDir().mkdir(to + QStringLiteral("/Brivex.ini")); // the third copy cannot be written
    try {
        copySet(from, to,
                {FileId::Einstellungen, FileId::Termine, FileId::Rabatte, FileId::Preise});
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 70);
    }
    EXPECT_EQ(test::readBytes(to + QStringLiteral("/Tandrel.ini")), QByteArray("old settings"));
    EXPECT_EQ(test::readBytes(to + QStringLiteral("/Termine.ini")), QByteArray("old termine"));
    EXPECT_FALSE(QFile::exists(to + QStringLiteral("/Brivex.pdb")));
    // NoDotAndDotDot with Hidden lists every leftover entry except the Brivex.ini folder, which
    // the Files filter skips. A staged temporary would show up here.
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Tandrel.ini", "Termine.ini"}));
}

// Links at the target's paths (to a file outside, to the source itself, to
// nothing) are replaced by the copies; the files they name stay as they were.
TEST_F(BackupCore, LinksAtTheTargetPathsAreReplacedAndNothingOutsideIsWritten) {
    const QString from = folder(QStringLiteral("from")), to = folder(QStringLiteral("to")),
                  outside = folder(QStringLiteral("outside"));
    for (const char *n : {"Tandrel.ini", "Termine.ini", "Brivex.ini", "Brivex.pdb"})
        test::writeBytes(from + QStringLiteral("/") + QString::fromLatin1(n),
                         QByteArray("new ") + n);
    test::writeBytes(outside + QStringLiteral("/a.ini"), "outside");
    // The three links point to a file outside the target, to the source file itself, and to a path
    // that does not exist.
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/a.ini"), to + QStringLiteral("/Tandrel.ini")));
    ASSERT_TRUE(
        QFile::link(from + QStringLiteral("/Termine.ini"), to + QStringLiteral("/Termine.ini")));
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/none.ini"), to + QStringLiteral("/Brivex.ini")));
    const CopyResult r =
        copySet(from, to, {FileId::Einstellungen, FileId::Termine, FileId::Rabatte});
    EXPECT_EQ(r.copied, (QStringList{"Tandrel.ini", "Termine.ini", "Brivex.ini"}));
    for (const char *n : {"Tandrel.ini", "Termine.ini", "Brivex.ini"}) {
        const QString target = to + QStringLiteral("/") + QString::fromLatin1(n);
        // After the copy, each target is a plain file holding the new bytes. The link is replaced,
        // not written through.
        EXPECT_FALSE(QFileInfo(target).isSymLink()) << n;
        EXPECT_EQ(test::readBytes(target), QByteArray("new ") + n) << n;
    }
    // The file the first link pointed to is unchanged, and no none.ini was created by following
    // the dangling link.
    EXPECT_EQ(test::readBytes(outside + QStringLiteral("/a.ini")), QByteArray("outside"));
    EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList{"a.ini"});
    EXPECT_EQ(test::readBytes(from + QStringLiteral("/Termine.ini")),
              QByteArray("new Termine.ini"));
    // The System filter also lists broken links, so this checks that no link or stray file remains
    // in the target.
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"Brivex.ini", "Tandrel.ini", "Termine.ini"}));

    // A single copy the same way.
    ASSERT_TRUE(QFile::remove(to + QStringLiteral("/Tandrel.ini")));
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/a.ini"), to + QStringLiteral("/Tandrel.ini")));
    // copyFile on its own also replaces a link at the target instead of writing through it.
    copyFile(from + QStringLiteral("/Tandrel.ini"), to + QStringLiteral("/Tandrel.ini"));
    EXPECT_FALSE(QFileInfo(to + QStringLiteral("/Tandrel.ini")).isSymLink());
    EXPECT_EQ(test::readBytes(outside + QStringLiteral("/a.ini")), QByteArray("outside"));
}

// sameLocation must treat a trailing slash, "." and "..", and a symbolic link to the folder all as
// the same folder. A subfolder, another folder, a path that does not exist and the empty string
// are all not the same.
TEST_F(BackupCore, SameLocationIsTheSameFolderHoweverItIsWritten) {
    const QString dir = folder(QStringLiteral("prog"));
    folder(QStringLiteral("prog/sub"));
    const QString other = folder(QStringLiteral("other"));
    // The link is a second name for dir, so it must compare equal even though its spelling shares
    // nothing with dir.
    ASSERT_TRUE(QFile::link(dir, env.home() + QStringLiteral("/link")));
    const struct {
        QString path;
        bool same;
    } cases[] = {
        {dir, true},
        {dir + QStringLiteral("/"), true},
        {dir + QStringLiteral("/sub/.."), true},
        {dir + QStringLiteral("/./"), true},
        {env.home() + QStringLiteral("/link"), true},
        {dir + QStringLiteral("/sub"), false},
        {other, false},
        {dir + QStringLiteral("/fehlt"), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sameLocation(c.path, dir), c.same) << c.path.toStdString();
}

// Each case expects its own error number. A missing source and a source that is a folder give 53.
// A missing target folder gives 76. A target that is a folder gives 70.
TEST_F(BackupCore, CopyFileErrors) {
    const QString from = folder(QStringLiteral("from"));
    test::writeBytes(from + QStringLiteral("/a.ini"), "a");
    const struct {
        const char *what;
        QString source, target;
        int number;
    } cases[] = {
        {"missing source", from + QStringLiteral("/none.ini"), from + QStringLiteral("/x.ini"), 53},
        {"source is a folder", from, env.home() + QStringLiteral("/x.ini"), 53},
        {"missing target folder", from + QStringLiteral("/a.ini"),
         from + QStringLiteral("/no/x.ini"), 76},
        {"target is a folder", from + QStringLiteral("/a.ini"), folder(QStringLiteral("dir")), 70},
    };
    for (const auto &c : cases) {
        // SCOPED_TRACE adds the case's description to any failure inside this iteration.
        SCOPED_TRACE(c.what);
        try {
            copyFile(c.source, c.target);
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, c.number);
        }
    }
}

TEST_F(BackupCore, CopyOntoItselfKeepsTheFile) {
    const QString dir = folder(QStringLiteral("same"));
    test::writeBytes(dir + QStringLiteral("/Brivex.pdb"), "prices");
    // The same file is named two ways. Copying it onto itself must leave its content whole instead
    // of truncating it first.
    copyFile(dir + QStringLiteral("/Brivex.pdb"), dir + QStringLiteral("/./Brivex.pdb"));
    EXPECT_EQ(test::readBytes(dir + QStringLiteral("/Brivex.pdb")), QByteArray("prices"));
}

// makeFolder returns 0 on success and 58 when the folder already exists. It returns 76 when the
// parent is missing, and then writes a description into d.
TEST_F(BackupCore, MakeFolderResults) {
    const QString parent = folder(QStringLiteral("p"));
    QString d;
    EXPECT_EQ(makeFolder(parent, QStringLiteral("neu"), &d), 0);
    EXPECT_TRUE(QFileInfo(parent + QStringLiteral("/neu")).isDir());
    EXPECT_EQ(makeFolder(parent, QStringLiteral("neu"), &d), 58);
    EXPECT_EQ(makeFolder(parent + QStringLiteral("/fehlt"), QStringLiteral("x"), &d), 76);
    // d is checked right after the parent-missing call, so the description belongs to error 76.
    EXPECT_EQ(d, QStringLiteral("Pfad nicht gefunden"));
    // Names that name no new folder are refused before anything is made.
    for (const char *bad : {"", "/", ".", "..", "neu/..", "./"})
        EXPECT_EQ(makeFolder(parent, QString::fromLatin1(bad), &d), 52) << bad;
}

} // namespace
