// The backup dialog driven through its controls and the dialog seams.
#include "TestEnv.h"
#include "core/foundation/Settings.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/UserStore.h"
#include "editor/frmContainer.h"
#include "extras/frmBackup.h"
#include "extras/frmTermine.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
#include "support/MainWindowProbe.h"
#include "support/RealModals.h"
#include "support/UserInput.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>

using namespace brivex;

namespace {

const QString CrLf = QStringLiteral("\r\n");

class BackupWindow : public test::BrivexTest {
  protected:
    void SetUp() override {
        program = QDir::toNativeSeparators(programFolder());
        for (const char *n : {"Termine.ini", "Tandrel.ini", "Brivex.ini", "Brivex.pdb"})
            test::writeBytes(program + QStringLiteral("/") + QString::fromLatin1(n),
                             QByteArray("program ") + n);
        target = env.home() + QStringLiteral("/Sicherung");
        QDir().mkpath(target);
    }
    QString in(const QString &dir, const char *name) {
        return dir + QStringLiteral("/") + QString::fromLatin1(name);
    }
    QString store(const char *key) {
        return GetSetting(settings::appTitle(), QStringLiteral("Prog"), QString::fromLatin1(key));
    }
    std::vector<bool> checked(const frmBackup &w) {
        return {test::child<QCheckBox>(&w, "chkTermine")->isChecked(),
                test::child<QCheckBox>(&w, "chkOptions")->isChecked(),
                test::child<QCheckBox>(&w, "chkRabatt")->isChecked(),
                test::child<QCheckBox>(&w, "chkPrices")->isChecked()};
    }
    std::vector<bool> enabled(const frmBackup &w) {
        return {test::child<QCheckBox>(&w, "chkTermine")->isEnabled(),
                test::child<QCheckBox>(&w, "chkOptions")->isEnabled(),
                test::child<QCheckBox>(&w, "chkRabatt")->isEnabled(),
                test::child<QCheckBox>(&w, "chkPrices")->isEnabled()};
    }
    // Types `path` over what the path field holds and takes it with Enter.
    static void enterPath(frmBackup &w, const QString &path) {
        test::child<QLineEdit>(&w, "Dir1")->setFocus();
        test::child<QLineEdit>(&w, "Dir1")->selectAll();
        QTest::keyClicks(test::child<QLineEdit>(&w, "Dir1"), path);
        QTest::keyClick(test::child<QLineEdit>(&w, "Dir1"), Qt::Key_Return);
    }
    QString program, target;
};

// A backup writes into a folder of the user's: it removes what a backup cut
// short left there (the program's own temporary files, which carry its
// mark) and leaves the user's files alone, however they are called.
TEST_F(BackupWindow, ABackupLeavesTheUsersFilesInTheBackupFolder) {
    const char *const users[] = {"Tandrel.ini.backup", "Angebot.rtf.Kopie1", "Kasse.log.archiv",
                                 "Brivex-Kopiervorgang.txt.alt001"};
    const QDateTime dayBefore = QDateTime::currentDateTime().addDays(-1);
    const auto writeOld = [&](const QString &path) {
        test::writeBytes(path, "Eigenes");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(dayBefore, QFileDevice::FileModificationTime));
    };
    for (const char *n : users)
        writeOld(in(target, n));
    const QString cut = in(target, ".Brivex-Kopiervorgang.txt.~brivex-Ab12Cd34.tmp");
    writeOld(cut);
    frmBackup w;
    w.show();
    enterPath(w, target);
    ASSERT_EQ(w.dirPath(), target);
    {
        test::RealModals modals;
        modals.thenClick(QStringLiteral("OK"));
        QTest::mouseClick(test::child<QPushButton>(&w, "cmdBackup"), Qt::LeftButton);
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u',').toStdString();
        ASSERT_EQ(modals.boxes().size(), 1u);
        EXPECT_EQ(modals.boxes()[0].text, QStringLiteral("Vorgang erfolgreich durchgeführt!"));
    }
    EXPECT_EQ(test::readBytes(in(target, "Brivex.pdb")), QByteArray("program Brivex.pdb"));
    for (const char *n : users)
        EXPECT_EQ(test::readBytes(in(target, n)), "Eigenes") << n;
    EXPECT_FALSE(QFile::exists(cut));
}

TEST_F(BackupWindow, StartsInBackupModeWithAllFilesAndTheNamedControls) {
    frmBackup w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brivex Datenbackup"));
    EXPECT_TRUE(test::child<QRadioButton>(&w, "optBackup")->isChecked());
    EXPECT_EQ(test::child<QPushButton>(&w, "cmdBackup")->text(), QStringLiteral("&Sichern"));
    EXPECT_EQ(checked(w), std::vector<bool>(4, true));
    EXPECT_TRUE(test::child<QPushButton>(&w, "cmdCancel")->isDefault());
    EXPECT_EQ(test::child<QPushButton>(&w, "cmdMakeDir")->toolTip(),
              QStringLiteral("Neues Verzeichnis erstellen"));
    for (const char *n : {"Frame1", "Frame2", "Frame3", "Drive1", "Dir1", "Label1", "lblPath"})
        EXPECT_NE(w.findChild<QWidget *>(QString::fromLatin1(n)), nullptr) << n;
    EXPECT_EQ(w.dirPath(), program);
}

TEST_F(BackupWindow, BackupOfPricesOnlyAsksAboutPresentFilesAndOverwritesOnlyPrices) {
    test::writeBytes(in(target, "Termine.ini"), "old termine");
    test::writeBytes(in(target, "Brivex.pdb"), "old prices");
    frmBackup w;
    w.Dir1_Change(target);
    test::child<QCheckBox>(&w, "chkRabatt")->setChecked(false);
    test::child<QCheckBox>(&w, "chkTermine")->setChecked(false);
    test::child<QCheckBox>(&w, "chkOptions")->setChecked(false);
    dlg::scriptAnswer(dlg::Yes);
    test::child<QPushButton>(&w, "cmdBackup")->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 2u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt,
              QStringLiteral("Folgende Dateien sind am Speicherort vorhanden: ") + CrLf + CrLf +
                  QStringLiteral("Termine") + CrLf + QStringLiteral("Preise") + CrLf + CrLf + CrLf +
                  QStringLiteral("Trotzdem sichern?"));
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::YesNo + dlg::Question);
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Daten sichern"));
    EXPECT_EQ(dlg::shownBoxes()[1].prompt, QStringLiteral("Vorgang erfolgreich durchgeführt!"));
    EXPECT_EQ(dlg::shownBoxes()[1].title, QStringLiteral("Vorgang erfolgreich"));
    EXPECT_EQ(test::readBytes(in(target, "Brivex.pdb")), QByteArray("program Brivex.pdb"));
    EXPECT_EQ(test::readBytes(in(target, "Termine.ini")), QByteArray("old termine"));
    EXPECT_FALSE(QFile::exists(in(target, "Tandrel.ini")));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(store("BackupPath"), target);
}

TEST_F(BackupWindow, AnsweringNoCopiesNothing) {
    test::writeBytes(in(target, "Tandrel.ini"), "old");
    frmBackup w;
    w.Dir1_Change(target);
    dlg::scriptAnswer(dlg::No);
    test::child<QPushButton>(&w, "cmdBackup")->click();
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(test::readBytes(in(target, "Tandrel.ini")), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(in(target, "Brivex.pdb")));
}

TEST_F(BackupWindow, RefusalsOfEachMode) {
    const QString second =
        QStringLiteral("Wählen Sie ein gültiges Verzeichnis aus! Der Vorgang wird abgebrochen");
    const struct {
        const char *what;
        bool restore, intoProgram, noneChecked;
        QString prompt, title;
        int style;
    } cases[] = {
        {"backup, nothing chosen, program folder", false, true, true,
         QStringLiteral("Sie müssen Daten auswählen die gesichert werden sollen"),
         QStringLiteral("Fehler"), 0},
        {"backup into the program folder", false, true, false,
         QStringLiteral("ACHTUNG! Sie können nicht in das Programmverzeichnis sichern") + CrLf +
             second,
         QStringLiteral("FEHLER"), dlg::Critical},
        {"restore from the program folder, nothing chosen", true, true, true,
         QStringLiteral("ACHTUNG! Sie können nicht vom Programmverzeichnis aus wiederherstellen") +
             CrLf + second,
         QStringLiteral("FEHLER"), dlg::Critical},
        {"restore, nothing chosen", true, false, true,
         QStringLiteral("Sie müssen die Daten auswählen die Sie wiederherstellen möchten"),
         QStringLiteral("Fehlerhafte Auswahl"), dlg::Information},
    };
    test::writeBytes(in(target, "Termine.ini"), "backed up");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dlg::resetSeams();
        frmBackup w;
        if (c.restore)
            test::child<QRadioButton>(&w, "optRestore")->click();
        if (!c.intoProgram)
            w.Dir1_Change(target);
        if (c.noneChecked)
            for (QCheckBox *b :
                 {test::child<QCheckBox>(&w, "chkRabatt"), test::child<QCheckBox>(&w, "chkPrices"),
                  test::child<QCheckBox>(&w, "chkTermine"),
                  test::child<QCheckBox>(&w, "chkOptions")})
                b->setChecked(false);
        test::child<QPushButton>(&w, "cmdBackup")->setEnabled(true);
        test::child<QPushButton>(&w, "cmdBackup")->click();
        ASSERT_EQ(dlg::shownBoxes().size(), 1u);
        EXPECT_EQ(dlg::shownBoxes()[0].prompt, c.prompt);
        EXPECT_EQ(dlg::shownBoxes()[0].title, c.title);
        EXPECT_EQ(dlg::shownBoxes()[0].style, c.style);
        EXPECT_NE(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(test::readBytes(in(program, "Termine.ini")), QByteArray("program Termine.ini"));
    EXPECT_EQ(test::readBytes(in(target, "Termine.ini")), QByteArray("backed up"));
}

TEST_F(BackupWindow, RestoreModeFollowsTheFilesOfTheFolder) {
    frmBackup w;
    test::child<QRadioButton>(&w, "optRestore")->click();
    EXPECT_EQ(test::child<QPushButton>(&w, "cmdBackup")->text(),
              QStringLiteral("&Wiederherstellen"));
    w.Dir1_Change(target); // holds none of the four
    EXPECT_EQ(checked(w), std::vector<bool>(4, false));
    EXPECT_EQ(enabled(w), std::vector<bool>(4, false));
    EXPECT_FALSE(test::child<QPushButton>(&w, "cmdBackup")->isEnabled());

    test::writeBytes(in(target, "Termine.ini"), "backed up termine");
    w.Dir1_Change(target);
    EXPECT_EQ(checked(w), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(enabled(w), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(test::child<QPushButton>(&w, "cmdBackup")->isEnabled());

    dlg::scriptAnswer(dlg::Yes);
    test::child<QPushButton>(&w, "cmdBackup")->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 2u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt,
              QStringLiteral("Folgende Dateien sind am Wiederherstellungsort vorhanden: ") + CrLf +
                  CrLf + QStringLiteral("Termine\r\nEinstellungen\r\nRabatte\r\nPreise\r\n") +
                  CrLf + CrLf + QStringLiteral("Trotzdem wiederherstellen?"));
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Daten wiederherstellen"));
    EXPECT_EQ(test::readBytes(in(program, "Termine.ini")), QByteArray("backed up termine"));
    EXPECT_EQ(test::readBytes(in(program, "Brivex.pdb")), QByteArray("program Brivex.pdb"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(BackupWindow, BackBeforeRestoreChecksAllButLeavesTheButtonUntilTheNextCheck) {
    frmBackup w;
    test::child<QRadioButton>(&w, "optRestore")->click();
    w.Dir1_Change(target);
    ASSERT_FALSE(test::child<QPushButton>(&w, "cmdBackup")->isEnabled());
    test::child<QRadioButton>(&w, "optBackup")->click();
    EXPECT_EQ(checked(w), std::vector<bool>(4, true));
    EXPECT_EQ(enabled(w), std::vector<bool>(4, true));
    EXPECT_FALSE(test::child<QPushButton>(&w, "cmdBackup")->isEnabled());
    w.ProofFiles();
    EXPECT_TRUE(test::child<QPushButton>(&w, "cmdBackup")->isEnabled());
}

// The default backup with Termine.ini missing: the other three are copied and
// the message names the one that was not.
TEST_F(BackupWindow, AMissingFileIsNamedAndTheOthersAreBackedUp) {
    QFile::remove(in(program, "Termine.ini"));
    frmBackup w;
    w.Dir1_Change(target);
    test::child<QPushButton>(&w, "cmdBackup")->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(
        dlg::shownBoxes()[0].prompt,
        QStringLiteral(
            "Vorgang durchgeführt. Diese Dateien waren nicht vorhanden und wurden nicht kopiert:") +
            CrLf + CrLf + QStringLiteral("Termine (Termine.ini)") + CrLf);
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::Exclamation);
    for (const char *n : {"Tandrel.ini", "Brivex.ini", "Brivex.pdb"})
        EXPECT_EQ(test::readBytes(in(target, n)), QByteArray("program ") + n) << n;
    EXPECT_FALSE(QFile::exists(in(target, "Termine.ini")));
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// A new installation without appointments still has Termine.ini (empty): the
// planner writes it, so the default backup finds all four files.
TEST_F(BackupWindow, ThePlannerWritesAnEmptyAppointmentsFileSoTheDefaultBackupIsWhole) {
    QFile::remove(in(program, "Termine.ini"));
    frmTermine::get();
    frmTermine::unload();
    ASSERT_TRUE(QFileInfo(in(program, "Termine.ini")).isFile());
    dlg::shownBoxes().clear();
    frmBackup w;
    w.Dir1_Change(target);
    test::child<QPushButton>(&w, "cmdBackup")->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Vorgang erfolgreich durchgeführt!"));
    EXPECT_TRUE(QFileInfo(in(target, "Termine.ini")).isFile());
}

TEST_F(BackupWindow, AFailedCopyReportsTheErrorChangesNothingAndKeepsTheDialogOpen) {
    test::writeBytes(in(target, "Tandrel.ini"), "old settings");
    QDir().mkdir(in(target, "Brivex.pdb")); // the last copy cannot be written
    frmBackup w;
    w.Dir1_Change(target);
    dlg::scriptAnswer(dlg::Yes);
    test::child<QPushButton>(&w, "cmdBackup")->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 2u);
    EXPECT_TRUE(dlg::shownBoxes()[1].prompt.startsWith(QStringLiteral("70: ")))
        << dlg::shownBoxes()[1].prompt.toStdString();
    EXPECT_TRUE(dlg::shownBoxes()[1].prompt.contains(QStringLiteral("Brivex.pdb")));
    EXPECT_EQ(dlg::shownBoxes()[1].title, QStringLiteral("Fehler I/O"));
    EXPECT_EQ(dlg::shownBoxes()[1].style, 0);
    EXPECT_EQ(test::readBytes(in(target, "Tandrel.ini")), QByteArray("old settings"));
    EXPECT_FALSE(QFile::exists(in(target, "Brivex.ini")));
    EXPECT_NE(w.result(), QDialog::Accepted);
}

// The program folder is recognised however its path is written.
TEST_F(BackupWindow, TheProgramFolderUnderAnotherPathIsRefused) {
    QDir().mkpath(in(program, "sub"));
    ASSERT_TRUE(QFile::link(program, in(env.home(), "verweis")));
    const QString variants[] = {program + QStringLiteral("/"),
                                in(program, "sub") + QStringLiteral("/.."),
                                in(env.home(), "verweis")};
    for (bool restore : {false, true})
        for (const QString &path : variants) {
            SCOPED_TRACE(path.toStdString() + (restore ? " restore" : " backup"));
            dlg::resetSeams();
            frmBackup w;
            if (restore)
                test::child<QRadioButton>(&w, "optRestore")->click();
            w.Dir1_Change(path);
            test::child<QPushButton>(&w, "cmdBackup")->setEnabled(true);
            test::child<QPushButton>(&w, "cmdBackup")->click();
            ASSERT_EQ(dlg::shownBoxes().size(), 1u);
            EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("FEHLER"));
            EXPECT_TRUE(dlg::shownBoxes()[0].prompt.startsWith(QStringLiteral("ACHTUNG!")));
            EXPECT_EQ(test::readBytes(in(program, "Brivex.pdb")), QByteArray("program Brivex.pdb"));
        }
}

TEST_F(BackupWindow, PathLabelAndStoredFolder) {
    const QString deep = target + QStringLiteral("/ein/recht/langer/Pfad/zum/Sicherungsordner");
    QDir().mkpath(deep);
    ASSERT_GT(deep.size(), 48);
    SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("BackupPath"), deep);
    {
        frmBackup w;
        EXPECT_EQ(w.dirPath(), deep);
        EXPECT_EQ(test::child<QLabel>(&w, "lblPath")->text(), deep); // whole right after opening
        w.ProofFiles();
        EXPECT_EQ(test::child<QLabel>(&w, "lblPath")->text(),
                  deep.left(48) + QStringLiteral(" ..."));
        EXPECT_EQ(test::child<QLabel>(&w, "lblPath")->toolTip(), deep);
        dlg::scriptFileName(target);
        test::child<QPushButton>(&w, "cmdDir1")->click();
        EXPECT_EQ(w.dirPath(), target);
        test::child<QPushButton>(&w, "cmdCancel")
            ->click(); // closes without copying, storing the folder
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(store("BackupPath"), target);
        EXPECT_EQ(store("BackupDrive"), w.drive());
        EXPECT_FALSE(w.drive().isEmpty());
    }
    // A stored folder that no longer exists leaves the list in the program folder.
    SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("BackupPath"),
                target + QStringLiteral("/weg"));
    frmBackup w;
    EXPECT_EQ(w.dirPath(), program);
}

TEST_F(BackupWindow, EnterPressesCancelAndStoresTheFolder) {
    frmBackup w;
    w.Dir1_Change(target);
    w.show();
    test::child<QCheckBox>(&w, "chkTermine")->setFocus();
    QTest::keyClick(test::child<QCheckBox>(&w, "chkTermine"), Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_FALSE(QFile::exists(in(target, "Brivex.pdb")));
    EXPECT_EQ(store("BackupPath"), target);
}

// Enter in the path field takes the typed folder and leaves the dialog open.
TEST_F(BackupWindow, EnterInThePathFieldTakesTheFolder) {
    frmBackup w;
    w.show();
    enterPath(w, target);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.dirPath(), target);
    EXPECT_TRUE(dlg::shownBoxes().empty());
    QTest::keyClick(test::child<QLineEdit>(&w, "Dir1"), Qt::Key_Enter);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(in(target, "Brivex.pdb")));
}

TEST_F(BackupWindow, AMissingFolderIsReportedAndTheListGoesToTheDrive) {
    frmBackup w;
    w.Dir1_Change(target + QStringLiteral("/gibt_es_nicht"));
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Fehler 76: Pfad nicht gefunden"));
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::Critical);
    EXPECT_EQ(w.dirPath(), w.drive());
}

TEST_F(BackupWindow, MakeFolderMessages) {
    frmBackup w;
    w.Dir1_Change(target);
    const struct {
        QString answer, prompt, title;
        int style;
    } cases[] = {
        {QStringLiteral("Neu"), QStringLiteral("Der Ordner wurde angelegt"),
         QStringLiteral("Ordner angelegt"), dlg::Information},
        {QStringLiteral("Neu"), QStringLiteral("Der Ordner existiert bereits"),
         QStringLiteral("Ordner existiert"), dlg::Exclamation},
        {QStringLiteral("fehlt/Neu"), QStringLiteral("Pfad nicht gefunden"),
         QStringLiteral("Fehler"), dlg::Exclamation},
        {QStringLiteral(".."),
         QStringLiteral("\"..\" ist kein gültiger Name für einen neuen Ordner"),
         QStringLiteral("Fehler"), dlg::Exclamation},
        {QStringLiteral("/"), QStringLiteral("\"/\" ist kein gültiger Name für einen neuen Ordner"),
         QStringLiteral("Fehler"), dlg::Exclamation},
        {QStringLiteral("."), QStringLiteral("\".\" ist kein gültiger Name für einen neuen Ordner"),
         QStringLiteral("Fehler"), dlg::Exclamation},
    };
    for (const auto &c : cases) {
        dlg::resetSeams();
        dlg::scriptInput(c.answer);
        test::child<QPushButton>(&w, "cmdMakeDir")->click();
        ASSERT_EQ(dlg::shownBoxes().size(), 2u) << c.prompt.toStdString();
        EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Name des Verzeichnisses"));
        EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Verzeichnis anlegen"));
        EXPECT_EQ(dlg::shownBoxes()[1].prompt, c.prompt);
        EXPECT_EQ(dlg::shownBoxes()[1].title, c.title);
        EXPECT_EQ(dlg::shownBoxes()[1].style, c.style);
    }
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Neu")).isDir());
    EXPECT_EQ(QDir(target).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Neu"});
    dlg::resetSeams();
    dlg::scriptInput(QString()); // cancelled: only the question was shown
    test::child<QPushButton>(&w, "cmdMakeDir")->click();
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
}

// A backup made from the main window holds what the running program holds;
// after a restore the program works with the restored values, so its exit
// writes them and not the old ones.
TEST_F(BackupWindow, BackupWritesTheRunningValuesAndARestoreIsReadBack) {
    bool restore = false;
    modal::hook() = [&](QWidget *win) {
        auto *b = qobject_cast<frmBackup *>(win);
        ASSERT_TRUE(b);
        if (restore)
            test::child<QRadioButton>(b, "optRestore")->click();
        b->Dir1_Change(target);
        dlg::scriptAnswer(dlg::Yes);
        test::child<QPushButton>(b, "cmdBackup")->click();
    };
    QFile::remove(in(program, "Tandrel.ini"));
    QFile::remove(in(program, "Brivex.ini"));
    {
        frmMain m;
        WriteDefaultSettings(m.settings(), settings::settingsFilePath(),
                             settings::adjustmentsFilePath(), settings::windowsFolderPath());
        m.settings().HeightUnit = QStringLiteral("cm"); // changed in this run, not yet saved
        test::child<QAction>(m, "mnuBackup")->trigger();
        EXPECT_TRUE(test::readBytes(in(target, "Tandrel.ini")).contains("cm\r\n"));
        EXPECT_EQ(dlg::shownBoxes().back().prompt,
                  QStringLiteral("Vorgang erfolgreich durchgeführt!"));

        // The backup's unit is changed, then restored into the running program.
        QByteArray saved = test::readBytes(in(target, "Tandrel.ini"));
        const qsizetype at = saved.indexOf("=cm\r\n");
        ASSERT_GE(at, 0);
        saved.replace(at, 5, "=Zoll\r\n");
        test::writeBytes(in(target, "Tandrel.ini"), saved);
        restore = true;
        dlg::resetSeams();
        test::child<QAction>(m, "mnuBackup")->trigger();
        EXPECT_EQ(dlg::shownBoxes().back().prompt,
                  QStringLiteral("Vorgang erfolgreich durchgeführt!"));
        EXPECT_EQ(m.settings().HeightUnit, QStringLiteral("Zoll"));
        int cancel = 0;
        probe(m).Form_Unload(cancel);
    }
    modal::hook() = nullptr;
    frmTermine::unload();
    frmContainer::unload();
    EXPECT_TRUE(test::readBytes(in(program, "Tandrel.ini")).contains("=Zoll\r\n"));
}

TEST_F(BackupWindow, MainWindowOpensItFromTheMenuModally) {
    QString title;
    modal::hook() = [&](QWidget *win) { title = win->windowTitle(); };
    {
        frmMain m;
        test::child<QAction>(m, "mnuBackup")->trigger();
        EXPECT_EQ(test::child<QAction>(m, "mnuBackup")->shortcut(), QKeySequence(Qt::Key_F12));
    }
    modal::hook() = nullptr;
    frmTermine::unload();
    frmContainer::unload();
    EXPECT_EQ(modal::shownWindows(), QStringList{QStringLiteral("frmBackup")});
    EXPECT_EQ(title, QStringLiteral("Brivex Datenbackup"));
    EXPECT_EQ(dlg::beepCount(), 0);
}

// The restore chosen through an accessibility tool's action on the option
// button switches the button too, so pressing it restores; the keyboard's
// choice as well.
TEST_F(BackupWindow, TheButtonFollowsTheChoiceHoweverItIsMade) {
    test::writeBytes(in(target, "Termine.ini"), "backed up termine");
    frmBackup w;
    w.Dir1_Change(target);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    auto act = [](QWidget *button, const QString &action) {
        QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(ai, nullptr);
        ASSERT_NE(ai->actionInterface(), nullptr);
        ASSERT_TRUE(ai->actionInterface()->actionNames().contains(action))
            << ai->actionInterface()->actionNames().join(' ').toStdString();
        ai->actionInterface()->doAction(action);
    };
    const QString restoreCaption = QStringLiteral("&Wiederherstellen");
    const QString backupCaption = QStringLiteral("&Sichern");
    // A radio button offers the toggle action (and the focus).
    const QString toggle = QAccessibleActionInterface::toggleAction();
    act(test::child<QRadioButton>(&w, "optRestore"), toggle);
    EXPECT_TRUE(test::child<QRadioButton>(&w, "optRestore")->isChecked());
    EXPECT_EQ(test::child<QPushButton>(&w, "cmdBackup")->text(), restoreCaption);
    EXPECT_EQ(checked(w), (std::vector<bool>{true, false, false, false}));
    act(test::child<QRadioButton>(&w, "optBackup"), toggle);
    EXPECT_EQ(test::child<QPushButton>(&w, "cmdBackup")->text(), backupCaption);
    EXPECT_EQ(checked(w), std::vector<bool>(4, true));
    // The arrow key moves the choice within the frame.
    test::child<QRadioButton>(&w, "optBackup")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(test::child<QRadioButton>(&w, "optBackup"), Qt::Key_Down);
    EXPECT_TRUE(test::child<QRadioButton>(&w, "optRestore")->isChecked());
    EXPECT_EQ(test::child<QPushButton>(&w, "cmdBackup")->text(), restoreCaption);

    // Chosen by the tool, the button restores: the backup stays as it was.
    act(test::child<QRadioButton>(&w, "optBackup"), toggle);
    act(test::child<QRadioButton>(&w, "optRestore"), toggle);
    dlg::scriptAnswer(dlg::Yes);
    QTest::mouseClick(test::child<QPushButton>(&w, "cmdBackup"), Qt::LeftButton);
    EXPECT_EQ(test::readBytes(in(program, "Termine.ini")), QByteArray("backed up termine"));
    EXPECT_EQ(test::readBytes(in(target, "Termine.ini")), QByteArray("backed up termine"));
    EXPECT_FALSE(QFile::exists(in(target, "Brivex.pdb")));
}

// The dialog has no cancel button: Esc leaves it open wherever the focus is
// (the focus walked through every control with Tab).
TEST_F(BackupWindow, EscLeavesTheDialogOpen) {
    frmBackup w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 30000));
    QTest::mouseClick(test::child<QCheckBox>(&w, "chkTermine"), Qt::LeftButton, {}, QPoint(3, 3));
    QSet<QWidget *> visited;
    while (QWidget *focus = QApplication::focusWidget()) {
        if (visited.contains(focus))
            break;
        visited.insert(focus);
        SCOPED_TRACE(focus->objectName().toStdString());
        QTest::keyClick(focus, Qt::Key_Escape);
        ASSERT_TRUE(w.isVisible());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_GE(visited.size(), 6);
    EXPECT_EQ(w.result(), 0);
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

// Links at the backup folder's paths: the copies replace the links, the files
// they named (outside the folder, or the program's own) stay as they were,
// and the success message is true.
TEST_F(BackupWindow, ABackupOverLinksReplacesTheLinksAndWritesNothingOutside) {
    const QString outside = env.temp() + QStringLiteral("/anderswo");
    QDir().mkpath(outside);
    test::writeBytes(in(outside, "Tandrel.ini"), "outside settings");
    test::writeBytes(in(outside, "Termine.ini"), "outside termine");
    ASSERT_TRUE(QFile::link(in(outside, "Tandrel.ini"), in(target, "Tandrel.ini")));
    ASSERT_TRUE(QFile::link(in(outside, "Termine.ini"), in(target, "Termine.ini")));
    ASSERT_TRUE(QFile::link(in(program, "Brivex.ini"), in(target, "Brivex.ini")));
    ASSERT_TRUE(QFile::link(in(outside, "fehlt.pdb"), in(target, "Brivex.pdb")));
    frmBackup w;
    w.Dir1_Change(target);
    dlg::scriptAnswer(dlg::Yes);
    test::child<QPushButton>(&w, "cmdBackup")->click();
    ASSERT_FALSE(dlg::shownBoxes().empty());
    EXPECT_EQ(dlg::shownBoxes().back().prompt, QStringLiteral("Vorgang erfolgreich durchgeführt!"));
    for (const char *n : {"Termine.ini", "Tandrel.ini", "Brivex.ini", "Brivex.pdb"}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(QFileInfo(in(target, n)).isSymLink());
        EXPECT_EQ(test::readBytes(in(target, n)), QByteArray("program ") + n);
        EXPECT_EQ(test::readBytes(in(program, n)), QByteArray("program ") + n);
    }
    EXPECT_EQ(test::readBytes(in(outside, "Tandrel.ini")), QByteArray("outside settings"));
    EXPECT_EQ(test::readBytes(in(outside, "Termine.ini")), QByteArray("outside termine"));
    EXPECT_EQ(QDir(outside).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4);
}

// After a restore the program works with exactly the restored set, so the
// exit right after it writes back what was restored: for a smaller set over
// a larger one, a larger over a smaller, and a restore of some of the files.
class RestoreThenExit : public test::BrivexTest {
  protected:
    using FileSet = QMap<QString, QByteArray>;
    void SetUp() override {
        MainWindowProbe::endProgramHook() = [] {};
        MainWindowProbe::setTestScreenWidth(1024);
        backup = env.temp() + QStringLiteral("/Sicherung");
        QDir().mkpath(backup);
        smaller = settle(
            "[Rabatte]\r\n5 %\r\n[RabatteTip]\r\nStammkunde\r\n[Rabatte2]\r\n[RabatteTip2]\r\n",
            "Mwst=19\r\nMa\xdf"
            "einheit=cm\r\nIndex1=2\r\nIndex2=1\r\n",
            "[Termine]\r\n0=01.01.2999   10:00 Schild abholen\r\n[TermineAlt]\r\n",
            "[Versalien]\r\n0=50\r\n[Preise]\r\n0=1.40 EUR\r\n");
        larger = settle("[Rabatte]\r\n10 %\r\n15.00 EUR\r\n[RabatteTip]\r\nMontage\r\n"
                        "Eilzuschlag\r\n[Rabatte2]\r\n2.00 EUR\r\n[RabatteTip2]\r\nStammkunde\r\n",
                        "Mwst=16\r\nMa\xdf"
                        "einheit=mm\r\nIndex1=3\r\nIndex2=2\r\n",
                        "[Termine]\r\n0=01.01.2999   10:00 Schild abholen\r\n"
                        "1=02.01.2999   11:30 Folie bestellen\r\n[TermineAlt]\r\n"
                        "0=01.01.2001   09:00 Alter Termin\r\n",
                        "[Versalien]\r\n0=50\r\n1=100\r\n[Preise]\r\n0=1.40 EUR\r\n"
                        "1=2.80 EUR\r\n");
    }
    void TearDown() override { modal::hook() = nullptr; }

    std::unique_ptr<frmMain> start() {
        auto m = std::make_unique<frmMain>();
        EXPECT_TRUE(m->StartUp());
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->startFinished(); }, 30000));
        return m;
    }
    void exitProgram(std::unique_ptr<frmMain> &m) {
        EXPECT_TRUE(m->close());
        m.reset();
        frmTermine::unload();
        frmContainer::unload();
    }
    FileSet setIn(const QString &dir) const {
        FileSet files;
        for (const QString &n : names)
            files.insert(n, test::readBytes(dir + QLatin1Char('/') + n));
        return files;
    }
    void putSet(const QString &dir, const FileSet &files) const {
        for (auto i = files.begin(); i != files.end(); ++i)
            test::writeBytes(dir + QLatin1Char('/') + i.key(), i.value());
    }
    // The set as the program writes it: written, then a start and an exit.
    FileSet settle(const QByteArray &tables, const QByteArray &settings, const QByteArray &termine,
                   const QByteArray &prices) {
        test::writeBytes(env.file(QStringLiteral("Brivex.ini")),
                         "[Brivex 1.4 Rabatte-INI-Datei]\r\nVersion=1.4\r\n[Einstellungen]\r\n"
                         "Indexp1=1\r\nIndexp2=1\r\n" +
                             tables + "[Versalienh\xf6he]\r\n");
        test::writeBytes(env.file(QStringLiteral("Tandrel.ini")),
                         "[Brivex 1.4 INI-Datei]\r\nVersion=1.4\r\n[Einstellungen]\r\n" + settings +
                             "TVorn=0\r\nLZ=1\r\nSnd=\r\n");
        test::writeBytes(env.file(QStringLiteral("Termine.ini")), termine);
        test::writeBytes(env.file(QStringLiteral("Brivex.pdb")), prices);
        auto m = start();
        exitProgram(m);
        return setIn(env.home());
    }

    // F12 in the running program: the dialog's modal loop runs; the user
    // picks the restore with the mouse, types the folder, leaves only the
    // given files ticked and presses the button.
    void restoreThroughTheDialog(frmMain &m, const QStringList &files) {
        modal::hook() = [&](QWidget *win) {
            auto *d = qobject_cast<frmBackup *>(win);
            ASSERT_NE(d, nullptr);
            QTimer::singleShot(0, d, [&, d] {
                QTest::mouseClick(test::child<QRadioButton>(d, "optRestore"), Qt::LeftButton, {},
                                  QPoint(5, 5));
                QTest::mouseClick(test::child<QLineEdit>(d, "Dir1"), Qt::LeftButton);
                test::child<QLineEdit>(d, "Dir1")->selectAll();
                test::typeText(test::child<QLineEdit>(d, "Dir1"), backup);
                QTest::keyClick(test::child<QLineEdit>(d, "Dir1"), Qt::Key_Return);
                const std::pair<QCheckBox *, const char *> boxes[] = {
                    {test::child<QCheckBox>(d, "chkOptions"), "Tandrel.ini"},
                    {test::child<QCheckBox>(d, "chkTermine"), "Termine.ini"},
                    {test::child<QCheckBox>(d, "chkRabatt"), "Brivex.ini"},
                    {test::child<QCheckBox>(d, "chkPrices"), "Brivex.pdb"}};
                for (const auto &[box, name] : boxes)
                    if (box->isChecked() != files.contains(QString::fromLatin1(name)))
                        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
                dlg::scriptAnswer(dlg::Yes);
                QTest::mouseClick(test::child<QPushButton>(d, "cmdBackup"), Qt::LeftButton);
            });
            QTimer::singleShot(60000, d, [d] { d->reject(); }); // never left hanging
            d->exec();
        };
        test::child<QAction>(m, "mnuBackup")->trigger();
        modal::hook() = nullptr;
    }

    const QStringList names = {QStringLiteral("Tandrel.ini"), QStringLiteral("Termine.ini"),
                               QStringLiteral("Brivex.ini"), QStringLiteral("Brivex.pdb")};
    QString backup;
    FileSet smaller, larger;
};

TEST_F(RestoreThenExit, TheExitWritesBackExactlyWhatWasRestored) {
    const QStringList all = names;
    const struct {
        const char *what;
        bool restoreSmaller;
        QStringList files;
        int surcharges, heights, appointments;
    } cases[] = {
        {"a smaller set over a larger one", true, all, 1, 1, 1},
        {"a larger set over a smaller one", false, all, 2, 2, 2},
        {"the appointments and prices of a smaller set",
         true,
         {QStringLiteral("Termine.ini"), QStringLiteral("Brivex.pdb")},
         2,
         1,
         1},
        {"the tables of a smaller set", true, {QStringLiteral("Brivex.ini")}, 1, 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const FileSet &from = c.restoreSmaller ? smaller : larger;
        const FileSet &into = c.restoreSmaller ? larger : smaller;
        putSet(backup, from);
        putSet(env.home(), into);
        auto m = start();
        dlg::resetSeams();
        restoreThroughTheDialog(*m, c.files);
        ASSERT_FALSE(dlg::shownBoxes().empty());
        EXPECT_EQ(dlg::shownBoxes().back().prompt,
                  QStringLiteral("Vorgang erfolgreich durchgeführt!"));
        // The running program holds the restored tables, prices and appointments.
        EXPECT_EQ(test::child<QComboBox>(m, "cboAufpreis")->count(), c.surcharges + 2);
        EXPECT_EQ(test::child<LetterHeightList>(m, "cboBuchstabenhöhe")->count(), c.heights);
        EXPECT_EQ(frmTermine::get()->Liste()->count(), c.appointments);
        exitProgram(m);

        const FileSet now = setIn(env.home());
        for (const QString &n : names) {
            SCOPED_TRACE(n.toStdString());
            QByteArray expected = c.files.contains(n) ? from[n] : into[n];
            // The settings file keeps the table counts of the tables in use.
            if (n == QLatin1String("Tandrel.ini") && !c.files.contains(n) &&
                c.files.contains(QStringLiteral("Brivex.ini")))
                expected.replace("Index1=3\r\nIndex2=2", "Index1=2\r\nIndex2=1");
            EXPECT_EQ(QString::fromLatin1(now[n]), QString::fromLatin1(expected));
        }
    }
}

} // namespace
