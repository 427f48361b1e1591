/*
 * Implements the backup dialog. The user picks backup or restore, chooses which of the four data
 * files to copy, and selects a folder through the drive list, the path field or a folder chooser;
 * the dialog then copies the set between that folder and the program folder. m_dirPath holds the
 * chosen folder, and setDirPath keeps the path field and the drive list in step with it.
 * ProofFiles then sets the check boxes and the main button and refreshes the path label. The main
 * button's caption doubles as the mode flag. Drive and folder are read from the settings store on
 * load and written back before each copy and once when the dialog closes.
 */
#include "extras/frmBackup.h"

#include "core/extras/Backup.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/foundation/modGlobal.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "platform/ClassicFont.h"
#include "platform/Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyle>

#include <set>

namespace brivex {

namespace {
// cmdBackup's text is compared with these captions to tell the mode, so they must stay identical
// to what optBackup_Click and optRestore_Click set.
const QString BackupCaption = QStringLiteral("&Sichern");
const QString RestoreCaption = QStringLiteral("&Wiederherstellen");

using placement::place;
using placement::px;

// The drive (volume root) that holds a folder.
QString driveOf(const QString &path) {
    const QString root = QStorageInfo(path).rootPath();
    return root.isEmpty() ? QDir::rootPath() : QDir::toNativeSeparators(root);
}

// Collects the ready mounted volumes plus the root, without duplicates, sorted, with native
// separators. These are the texts that findText later matches.
QStringList systemDrives() {
    QStringList drives;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            drives.append(QDir::toNativeSeparators(v.rootPath()));
    drives.append(QDir::toNativeSeparators(QDir::rootPath()));
    drives.removeDuplicates();
    drives.sort();
    return drives;
}
} // namespace

frmBackup::frmBackup(QWidget *parent) : EscIgnoringDialog(parent) {
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Brivex Datenbackup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(px(4695), px(3360));
    setFont(classicSansFont());

    Frame1 = new QGroupBox(QStringLiteral("Aktion"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 120, 120, 2175, 855);
    optBackup = new QRadioButton(QStringLiteral("Daten sichern"), Frame1);
    optBackup->setObjectName(QStringLiteral("optBackup"));
    place(optBackup, 90, 240, 2070, 255);
    optBackup->setChecked(true);
    optRestore = new QRadioButton(QStringLiteral("Daten wiederherstellen"), Frame1);
    optRestore->setObjectName(QStringLiteral("optRestore"));
    place(optRestore, 90, 510, 2070, 255);

    Frame2 = new QGroupBox(QStringLiteral("Welche Daten ?"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    place(Frame2, 120, 1080, 2175, 1335);
    // Each box starts enabled and checked, matching backup mode, which is on at start.
    auto box = [&](const char *name, const char *caption, int top) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), Frame2);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(true);
        place(c, 120, top, 1935, 255);
        return c;
    };
    chkRabatt = box("chkRabatt", "Rabatte", 240);
    chkPrices = box("chkPrices", "Preise", 510);
    chkTermine = box("chkTermine", "Termine", 780);
    chkOptions = box("chkOptions", "Einstellungen", 1050);

    Frame3 = new QGroupBox(QStringLiteral("Daten kopieren von/nach"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    place(Frame3, 2400, 120, 2175, 2295);
    Drive1 = new QComboBox(Frame3);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->addItems(systemDrives());
    place(Drive1, 120, 270, 1935, 315);
    Dir1 = new QLineEdit(Frame3);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    place(Dir1, 120, 720, 1935, 315);
    cmdDir1 = new QPushButton(QStringLiteral("&Ordner wählen ..."), Frame3);
    cmdDir1->setObjectName(QStringLiteral("cmdDir1"));
    cmdDir1->setToolTip(QStringLiteral("Verzeichnis wählen"));
    // Not auto-default, so giving it focus does not make it the button Enter presses.
    cmdDir1->setAutoDefault(false);
    place(cmdDir1, 120, 1140, 1935, 375);

    Label1 = new QLabel(QStringLiteral("Pfad:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    place(Label1, 120, 2520, 465, 255);
    lblPath = new QLabel(this);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    lblPath->setTextFormat(Qt::PlainText);
    lblPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    place(lblPath, 600, 2520, 3975, 255);

    cmdCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Abbrechen is the default button; eventFilter intercepts Enter in the path field so that
    // Enter there does not press it.
    cmdCancel->setDefault(true);
    place(cmdCancel, 120, 2880, 1935, 375);
    cmdMakeDir = new QPushButton(this);
    cmdMakeDir->setObjectName(QStringLiteral("cmdMakeDir"));
    cmdMakeDir->setToolTip(QStringLiteral("Neues Verzeichnis erstellen"));
    cmdMakeDir->setIcon(QIcon::fromTheme(QStringLiteral("folder-new"),
                                         style()->standardIcon(QStyle::SP_FileDialogNewFolder)));
    place(cmdMakeDir, 2160, 2880, 375, 375);
    cmdBackup = new QPushButton(BackupCaption, this);
    cmdBackup->setObjectName(QStringLiteral("cmdBackup"));
    place(cmdBackup, 2640, 2880, 1935, 375);

    // The mode follows the choice however it is made: a click, the keyboard,
    // an accessibility tool's action.
    connect(optBackup, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optBackup_Click();
    });
    connect(optRestore, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optRestore_Click();
    });
    // activated fires only on a user choice, not on setCurrentIndex, so setDirPath's own changes
    // to the list do not re-enter Drive1_Change.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    // An unchanged path only rechecks the files when the field is left; a changed path goes
    // through Dir1_Change's validation.
    connect(Dir1, &QLineEdit::editingFinished, this, [this] {
        const QString typed = Dir1->text();
        if (typed != m_dirPath)
            Dir1_Change(typed);
        else
            tryStep([&] { ProofFiles(); });
    });
    connect(cmdDir1, &QPushButton::clicked, this, [this] { cmdDir1_Click(); });
    connect(cmdMakeDir, &QPushButton::clicked, this, [this] { md(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdBackup, &QPushButton::clicked, this, [this] { cmdBackup_Click(); });
    // Focus leaving the drive list rechecks the files; Enter in the path field is consumed (see
    // eventFilter).
    Drive1->installEventFilter(this);
    Dir1->installEventFilter(this);

    // Called last, because it uses Drive1, Dir1 and lblPath.
    Form_Load();
}

// Covers destruction without done(); m_stored keeps the settings write to one.
frmBackup::~frmBackup() { storeValues(); }

void frmBackup::Form_Load() {
    // The folder list starts in the program folder, as the run time's current folder.
    setDirPath(QDir::toNativeSeparators(programFolder()));
    // Each setting is read in its own tryStep, so a failing read keeps the defaults instead of
    // stopping the load. The stored drive is used only if it is still in the list, and the stored
    // path only if it is still a folder; setting the path also reselects its drive.
    tryStep([&] {
        const QString drive = settings::storeGet(QStringLiteral("BackupDrive"));
        const int i = Drive1->findText(drive);
        if (!drive.isEmpty() && i >= 0)
            Drive1->setCurrentIndex(i);
    });
    tryStep([&] {
        const QString path = settings::storeGet(QStringLiteral("BackupPath"));
        if (!path.isEmpty() && QFileInfo(path).isDir())
            setDirPath(path);
    });
    // Right after opening the label shows the whole path.
    lblPath->setText(m_dirPath);
    lblPath->setToolTip(m_dirPath);
}

// Runs at most once per dialog, from done() or from the destructor, whichever comes first.
void frmBackup::storeValues() {
    if (m_stored)
        return;
    m_stored = true;
    tryStep([&] { settings::storeSet(QStringLiteral("BackupDrive"), drive()); });
    tryStep([&] { settings::storeSet(QStringLiteral("BackupPath"), m_dirPath); });
}

void frmBackup::done(int result) {
    storeValues();
    EscIgnoringDialog::done(result);
}

QString frmBackup::drive() const { return Drive1->currentText(); }

// Keeps the member, the field text and the drive list consistent. A drive not yet in the list is
// appended and selected.
void frmBackup::setDirPath(const QString &path) {
    m_dirPath = path;
    Dir1->setText(path);
    const QString d = driveOf(path);
    int i = Drive1->findText(d);
    if (i < 0) {
        Drive1->addItem(d);
        i = Drive1->count() - 1;
    }
    Drive1->setCurrentIndex(i);
}

// Focus loss on the drive list rechecks the files and lets the event through. Enter in the path
// field is handled here and returns true, so neither the line edit nor the dialog's default button
// sees it.
bool frmBackup::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Drive1 && event->type() == QEvent::FocusOut)
        tryStep([&] { ProofFiles(); });
    if (watched == Dir1 && event->type() == QEvent::KeyPress) {
        // Enter in the path field takes the typed folder; it does not press "Abbrechen".
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString typed = Dir1->text();
            if (typed != m_dirPath)
                Dir1_Change(typed);
            else
                tryStep([&] { ProofFiles(); });
            return true;
        }
    }
    return EscIgnoringDialog::eventFilter(watched, event);
}

// Maps an index in copy order to its check box, so the index must be 0 to 3. For example, 0 is
// Einstellungen, which maps to chkOptions.
QCheckBox *frmBackup::boxOf(int fileIndex) const {
    switch (backup::copyOrder()[fileIndex].id) {
    case backup::FileId::Termine:
        return chkTermine;
    case backup::FileId::Einstellungen:
        return chkOptions;
    case backup::FileId::Rabatte:
        return chkRabatt;
    case backup::FileId::Preise:
        return chkPrices;
    }
    return nullptr;
}

void frmBackup::ProofFiles() {
    // Only in restore mode do the boxes follow the folder: each file present is enabled and
    // checked, each one missing is disabled and cleared. In backup mode the boxes keep the user's
    // choice.
    if (cmdBackup->text() == RestoreCaption) {
        for (int i = 0; i < 4; ++i) {
            QCheckBox *c = boxOf(i);
            const bool present = FileExists(
                backup::fullName(m_dirPath, QString::fromLatin1(backup::copyOrder()[i].name)));
            c->setEnabled(present);
            c->setChecked(present);
        }
    }
    // The main button is enabled when at least one box is checked.
    cmdBackup->setEnabled(chkRabatt->isChecked() || chkPrices->isChecked() ||
                          chkTermine->isChecked() || chkOptions->isChecked());
    // After the first check the label shows the shortened path, and the full path stays in the
    // tooltip.
    lblPath->setText(backup::shortenedPath(m_dirPath));
    lblPath->setToolTip(m_dirPath);
}

void frmBackup::Dir1_Change(const QString &path) {
    // A path that is not a folder is reported, and the folder falls back to the root of the
    // currently selected drive.
    if (!QFileInfo(path).isDir()) {
        const AppError e(err::PathNotFound);
        dlg::MsgBox(QStringLiteral("Fehler %1: %2").arg(e.number).arg(e.description), dlg::Critical,
                    QStringLiteral("Fehler"));
        setDirPath(drive());
        tryStep([&] { ProofFiles(); });
        return;
    }
    // Stored with native separators so that the text comparisons with the program folder, which is
    // also made native, can match.
    setDirPath(QDir::toNativeSeparators(path));
    tryStep([&] { ProofFiles(); });
}

void frmBackup::Drive1_Change() {
    const QString d = drive();
    // A drive that is not a readable folder is refused. Calling setDirPath with the unchanged
    // folder puts the drive list back to that folder's drive.
    if (!QFileInfo(d).isDir() || !QFileInfo(d).isReadable()) {
        const AppError e(err::PathNotFound);
        dlg::MsgBox(QStringLiteral("Fehler %1: %2").arg(e.number).arg(e.description), dlg::Critical,
                    QStringLiteral("Fehler"));
        setDirPath(m_dirPath); // the drive list goes back
        return;
    }
    // Choosing the drive the folder is already on keeps the folder; another drive moves to that
    // drive's root.
    if (driveOf(m_dirPath) != d)
        setDirPath(d);
    tryStep([&] { ProofFiles(); });
}

void frmBackup::cmdDir1_Click() {
    const QString chosen = dlg::GetFolder(this, QStringLiteral("Verzeichnis wählen"), m_dirPath,
                                          /*cancelError=*/false);
    // An empty result (cancel) changes nothing; a chosen folder is validated like a typed path.
    if (!chosen.isEmpty())
        Dir1_Change(chosen);
}

// Lets backup::recoverSet finish a copy cut short, first in the program folder and then in the
// backup folder. A backup folder that is the same location as the program folder is skipped, and
// empty or non-folder paths are skipped. Each folder's outcome or failure is reported on its own;
// a failure stops neither the other folder nor the copy that follows.
void frmBackup::finishCutCopies(const QString &programFolder, const QString &backupFolder) {
    for (const QString &folder : {programFolder, backupFolder}) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        // Tells recoveryText and recoveryTitle which of the two folders the message is about.
        const bool program = folder == programFolder;
        if (!program && backup::sameLocation(folder, programFolder))
            continue;
        try {
            const backup::Recovery r = backup::recoverSet(folder);
            if (r.kind != backup::Recovery::None)
                dlg::MsgBox(backup::recoveryText(r, program), dlg::Information,
                            backup::recoveryTitle(r, program));
        } catch (...) {
            const AppError e = toAppError(std::current_exception());
            dlg::MsgBox(QStringLiteral("Ein unterbrochener Kopiervorgang in den Ordner \"%1\" "
                                       "konnte nicht abgeschlossen werden.\r%2")
                            .arg(QDir::toNativeSeparators(folder), e.description),
                        dlg::Critical, QStringLiteral("Fehler I/O"));
        }
    }
}

void frmBackup::prepareCopy(const QString &program) {
    // The folder is stored now, so that the next start finds a copy into it
    // that is cut short; the dialog stores it again when it closes.
    tryStep([&] { settings::storeSet(QStringLiteral("BackupDrive"), drive()); });
    tryStep([&] { settings::storeSet(QStringLiteral("BackupPath"), m_dirPath); });
    // Runs before the overwrite question, so recovery finishes before the present files are
    // listed.
    finishCutCopies(program, m_dirPath);
}

// Backup mode selects every file again, undoing restore mode's disabling.
void frmBackup::optBackup_Click() {
    cmdBackup->setText(BackupCaption);
    for (QCheckBox *c : {chkRabatt, chkPrices, chkTermine, chkOptions}) {
        c->setEnabled(true);
        c->setChecked(true);
    }
}

// Restore mode at once rechecks which files the chosen folder holds.
void frmBackup::optRestore_Click() {
    cmdBackup->setText(RestoreCaption);
    tryStep([&] { ProofFiles(); });
}

// An empty answer, including cancel, makes nothing. The folder is made inside m_dirPath, and the
// dialog stays on m_dirPath afterwards.
void frmBackup::md() {
    const QString name = dlg::InputBox(QStringLiteral("Name des Verzeichnisses"),
                                       QStringLiteral("Verzeichnis anlegen"));
    if (name.isEmpty())
        return;
    QString description;
    const int number = backup::makeFolder(m_dirPath, name, &description);
    // The cases are makeFolder's return numbers; any other value is shown with the description it
    // filled.
    switch (number) {
    case 0:
        dlg::MsgBox(QStringLiteral("Der Ordner wurde angelegt"), dlg::Information,
                    QStringLiteral("Ordner angelegt"));
        break;
    case 58:
        dlg::MsgBox(QStringLiteral("Der Ordner existiert bereits"), dlg::Exclamation,
                    QStringLiteral("Ordner existiert"));
        break;
    case 76:
        dlg::MsgBox(QStringLiteral("Pfad nicht gefunden"), dlg::Exclamation,
                    QStringLiteral("Fehler"));
        break;
    case 52:
        dlg::MsgBox(
            QStringLiteral("\"%1\" ist kein gültiger Name für einen neuen Ordner").arg(name),
            dlg::Exclamation, QStringLiteral("Fehler"));
        break;
    default:
        dlg::MsgBox(QStringLiteral("Unerwarteter Fehler: %1 - %2").arg(number).arg(description),
                    dlg::Critical, QStringLiteral("Fehler"));
        break;
    }
}

// The selection is gathered before the mode branch, and the mode is read from the button's
// caption.
void frmBackup::cmdBackup_Click() {
    const QString crlf = QStringLiteral("\r\n");
    backup::CopyResult result;
    try {
        const QString program = QDir::toNativeSeparators(programFolder());
        const bool anyChecked = chkRabatt->isChecked() || chkPrices->isChecked() ||
                                chkTermine->isChecked() || chkOptions->isChecked();
        std::set<backup::FileId> selected;
        if (chkTermine->isChecked())
            selected.insert(backup::FileId::Termine);
        if (chkOptions->isChecked())
            selected.insert(backup::FileId::Einstellungen);
        if (chkRabatt->isChecked())
            selected.insert(backup::FileId::Rabatte);
        if (chkPrices->isChecked())
            selected.insert(backup::FileId::Preise);

        if (cmdBackup->text() == BackupCaption) {
            if (!anyChecked) {
                dlg::MsgBox(
                    QStringLiteral("Sie müssen Daten auswählen die gesichert werden sollen"),
                    dlg::OkOnly, QStringLiteral("Fehler"));
                return;
            }
            // The same folder however its path is written (letter case on a
            // file system that ignores it, "..", a link).
            if (m_dirPath == program || backup::sameLocation(m_dirPath, program)) {
                dlg::MsgBox(
                    QStringLiteral("ACHTUNG! Sie können nicht in das Programmverzeichnis sichern") +
                        crlf +
                        QStringLiteral("Wählen Sie ein gültiges Verzeichnis aus! Der Vorgang wird "
                                       "abgebrochen"),
                    dlg::Critical + dlg::OkOnly, QStringLiteral("FEHLER"));
                return;
            }
            // Recovery and the early settings write happen only once the checks above pass.
            prepareCopy(program);
            // Lists the files already in the backup folder, whether checked or not. Answering No
            // ends without copying and leaves the dialog open.
            const QStringList present = backup::presentLabels(m_dirPath);
            if (!present.isEmpty() &&
                dlg::MsgBox(QStringLiteral("Folgende Dateien sind am Speicherort vorhanden: ") +
                                crlf + crlf + backup::labelList(present) + crlf + crlf +
                                QStringLiteral("Trotzdem sichern?"),
                            dlg::YesNo + dlg::Question, QStringLiteral("Daten sichern")) == dlg::No)
                return;
            // beforeBackup, when set, runs just before the copy; anything it throws is reported
            // like a copy failure.
            if (beforeBackup)
                beforeBackup();
            result = backup::copySet(program, m_dirPath, selected);
        } else {
            // In restore mode the program-folder check comes before the selection check, the
            // reverse of backup mode.
            if (m_dirPath == program || backup::sameLocation(m_dirPath, program)) {
                dlg::MsgBox(
                    QStringLiteral(
                        "ACHTUNG! Sie können nicht vom Programmverzeichnis aus wiederherstellen") +
                        crlf +
                        QStringLiteral("Wählen Sie ein gültiges Verzeichnis aus! Der Vorgang wird "
                                       "abgebrochen"),
                    dlg::Critical + dlg::OkOnly, QStringLiteral("FEHLER"));
                return;
            }
            if (!anyChecked) {
                dlg::MsgBox(QStringLiteral(
                                "Sie müssen die Daten auswählen die Sie wiederherstellen möchten"),
                            dlg::Information + dlg::OkOnly, QStringLiteral("Fehlerhafte Auswahl"));
                return;
            }
            prepareCopy(program);
            // Here the listed files are those in the program folder, which the restore will
            // overwrite.
            const QStringList present = backup::presentLabels(program);
            if (!present.isEmpty() &&
                dlg::MsgBox(
                    QStringLiteral("Folgende Dateien sind am Wiederherstellungsort vorhanden: ") +
                        crlf + crlf + backup::labelList(present) + crlf + crlf +
                        QStringLiteral("Trotzdem wiederherstellen?"),
                    dlg::YesNo + dlg::Question,
                    QStringLiteral("Daten wiederherstellen")) == dlg::No)
                return;
            result = backup::copySet(m_dirPath, program, selected);
            // afterRestore receives the copied file names and is not called when copySet throws.
            if (afterRestore)
                afterRestore(result.copied);
        }
        if (result.missing.isEmpty()) {
            dlg::MsgBox(QStringLiteral("Vorgang erfolgreich durchgeführt!"), dlg::Information,
                        QStringLiteral("Vorgang erfolgreich"));
        } else {
            // The files that were there are copied; the user learns which were not.
            dlg::MsgBox(QStringLiteral(
                            "Vorgang durchgeführt. Diese Dateien waren nicht vorhanden und wurden "
                            "nicht kopiert:") +
                            crlf + crlf + backup::missingList(result.missing),
                        dlg::Exclamation, QStringLiteral("Vorgang durchgeführt"));
        }
        // Closes the dialog only after a full or partial success; on any failure the error is
        // shown and the dialog stays open.
        accept();
    } catch (...) {
        // Every exception, AppError or other, is turned into one number and text for the message.
        const AppError e = toAppError(std::current_exception());
        dlg::MsgBox(QStringLiteral("%1: %2").arg(e.number).arg(e.description), dlg::OkOnly,
                    QStringLiteral("Fehler I/O"));
    }
}

} // namespace brivex
