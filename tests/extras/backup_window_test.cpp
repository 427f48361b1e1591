// The backup dialog driven through its controls and the dialog seams.
#include "TestEnv.h"
#include "editor/frmContainer.h"
#include "extras/frmBackup.h"
#include "extras/frmTermine.h"
#include "mainwindow/Settings.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/UserStore.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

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
        return {w.chkTermine->isChecked(), w.chkOptions->isChecked(), w.chkRabatt->isChecked(),
                w.chkPrices->isChecked()};
    }
    std::vector<bool> enabled(const frmBackup &w) {
        return {w.chkTermine->isEnabled(), w.chkOptions->isEnabled(), w.chkRabatt->isEnabled(),
                w.chkPrices->isEnabled()};
    }
    QString program, target;
};

TEST_F(BackupWindow, StartsInBackupModeWithAllFilesAndTheNamedControls) {
    frmBackup w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brivex Datenbackup"));
    EXPECT_TRUE(w.optBackup->isChecked());
    EXPECT_EQ(w.cmdBackup->text(), QStringLiteral("&Sichern"));
    EXPECT_EQ(checked(w), std::vector<bool>(4, true));
    EXPECT_TRUE(w.cmdCancel->isDefault());
    EXPECT_EQ(w.cmdMakeDir->toolTip(), QStringLiteral("Neues Verzeichnis erstellen"));
    for (const char *n : {"Frame1", "Frame2", "Frame3", "Drive1", "Dir1", "Label1", "lblPath"})
        EXPECT_NE(w.findChild<QWidget *>(QString::fromLatin1(n)), nullptr) << n;
    EXPECT_EQ(w.dirPath(), program);
}

TEST_F(BackupWindow, BackupOfPricesOnlyAsksAboutPresentFilesAndOverwritesOnlyPrices) {
    test::writeBytes(in(target, "Termine.ini"), "old termine");
    test::writeBytes(in(target, "Brivex.pdb"), "old prices");
    frmBackup w;
    w.Dir1_Change(target);
    w.chkRabatt->setChecked(false);
    w.chkTermine->setChecked(false);
    w.chkOptions->setChecked(false);
    dlg::scriptAnswer(dlg::Yes);
    w.cmdBackup->click();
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
    w.cmdBackup->click();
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
            w.optRestore->click();
        if (!c.intoProgram)
            w.Dir1_Change(target);
        if (c.noneChecked)
            for (QCheckBox *b : {w.chkRabatt, w.chkPrices, w.chkTermine, w.chkOptions})
                b->setChecked(false);
        w.cmdBackup->setEnabled(true);
        w.cmdBackup->click();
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
    w.optRestore->click();
    EXPECT_EQ(w.cmdBackup->text(), QStringLiteral("&Wiederherstellen"));
    w.Dir1_Change(target); // holds none of the four
    EXPECT_EQ(checked(w), std::vector<bool>(4, false));
    EXPECT_EQ(enabled(w), std::vector<bool>(4, false));
    EXPECT_FALSE(w.cmdBackup->isEnabled());

    test::writeBytes(in(target, "Termine.ini"), "backed up termine");
    w.Dir1_Change(target);
    EXPECT_EQ(checked(w), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(enabled(w), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(w.cmdBackup->isEnabled());

    dlg::scriptAnswer(dlg::Yes);
    w.cmdBackup->click();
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
    w.optRestore->click();
    w.Dir1_Change(target);
    ASSERT_FALSE(w.cmdBackup->isEnabled());
    w.optBackup->click();
    EXPECT_EQ(checked(w), std::vector<bool>(4, true));
    EXPECT_EQ(enabled(w), std::vector<bool>(4, true));
    EXPECT_FALSE(w.cmdBackup->isEnabled());
    w.ProofFiles();
    EXPECT_TRUE(w.cmdBackup->isEnabled());
}

// The default backup with Termine.ini missing: the other three are copied and
// the message names the one that was not.
TEST_F(BackupWindow, AMissingFileIsNamedAndTheOthersAreBackedUp) {
    QFile::remove(in(program, "Termine.ini"));
    frmBackup w;
    w.Dir1_Change(target);
    w.cmdBackup->click();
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
    w.cmdBackup->click();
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
    w.cmdBackup->click();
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
                w.optRestore->click();
            w.Dir1_Change(path);
            w.cmdBackup->setEnabled(true);
            w.cmdBackup->click();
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
        EXPECT_EQ(w.lblPath->text(), deep); // whole right after opening
        w.ProofFiles();
        EXPECT_EQ(w.lblPath->text(), deep.left(48) + QStringLiteral(" ..."));
        EXPECT_EQ(w.lblPath->toolTip(), deep);
        dlg::scriptFileName(target);
        w.cmdDir1->click();
        EXPECT_EQ(w.dirPath(), target);
        w.cmdCancel->click(); // closes without copying, storing the folder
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
    w.chkTermine->setFocus();
    QTest::keyClick(w.chkTermine, Qt::Key_Return);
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
    w.Dir1->setFocus();
    w.Dir1->selectAll();
    QTest::keyClicks(w.Dir1, target);
    QTest::keyClick(w.Dir1, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.dirPath(), target);
    EXPECT_TRUE(dlg::shownBoxes().empty());
    QTest::keyClick(w.Dir1, Qt::Key_Enter);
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
        w.cmdMakeDir->click();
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
    w.cmdMakeDir->click();
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
}

// A backup made from the main window holds what the running program holds;
// after a restore the program works with the restored values, so its exit
// writes them and not the old ones.
TEST_F(BackupWindow, BackupWritesTheRunningValuesAndARestoreIsReadBack) {
    bool restore = false;
    frmMain::modalHook() = [&](QWidget *win) {
        auto *b = qobject_cast<frmBackup *>(win);
        ASSERT_TRUE(b);
        if (restore)
            b->optRestore->click();
        b->Dir1_Change(target);
        dlg::scriptAnswer(dlg::Yes);
        b->cmdBackup->click();
    };
    QFile::remove(in(program, "Tandrel.ini"));
    QFile::remove(in(program, "Brivex.ini"));
    WriteDefaultSettings(settings::settingsFilePath(), settings::adjustmentsFilePath(),
                         settings::windowsFolderPath());
    {
        frmMain m;
        state::HeightUnit = QStringLiteral("cm"); // changed in this run, not yet saved
        m.mnuBackup->trigger();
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
        m.mnuBackup->trigger();
        EXPECT_EQ(dlg::shownBoxes().back().prompt,
                  QStringLiteral("Vorgang erfolgreich durchgeführt!"));
        EXPECT_EQ(state::HeightUnit, QStringLiteral("Zoll"));
        int cancel = 0;
        m.Form_Unload(cancel);
    }
    frmMain::modalHook() = nullptr;
    frmTermine::unload();
    frmContainer::unload();
    EXPECT_TRUE(test::readBytes(in(program, "Tandrel.ini")).contains("=Zoll\r\n"));
}

TEST_F(BackupWindow, MainWindowOpensItFromTheMenuModally) {
    QString title;
    frmMain::modalHook() = [&](QWidget *win) { title = win->windowTitle(); };
    {
        frmMain m;
        m.mnuBackup->trigger();
        EXPECT_EQ(m.mnuBackup->shortcut(), QKeySequence(Qt::Key_F12));
    }
    frmMain::modalHook() = nullptr;
    frmTermine::unload();
    frmContainer::unload();
    EXPECT_EQ(frmMain::shownWindows(), QStringList{QStringLiteral("frmBackup")});
    EXPECT_EQ(title, QStringLiteral("Brivex Datenbackup"));
    EXPECT_EQ(dlg::beepCount(), 0);
}

} // namespace
