#pragma once
// "Brivex Datenbackup": copies the data files from the program folder to a
// folder the user chooses (backup) or back (restore).
#include "platform/EscIgnoringDialog.h"

#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brivex {

// The dialog has no cancel button in the classic sense ("Abbrechen" is its
// default button): Esc leaves it open.
class frmBackup : public EscIgnoringDialog {
    Q_OBJECT
  public:
    explicit frmBackup(QWidget *parent = nullptr);
    ~frmBackup() override;

    // Checks the chosen folder and refreshes the selection, the button and the path label.
    void ProofFiles();
    // Asks for a folder name and makes that folder inside the chosen folder.
    void md();

    // The chosen folder (the folder list's path) and drive.
    QString dirPath() const { return m_dirPath; }
    QString drive() const;
    // Follows a new folder, as the folder list's change does (a missing
    // folder is reported and the list goes back to the drive).
    void Dir1_Change(const QString &path);
    void Drive1_Change();

  private:
    // Controls, each with its objectName.
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    QRadioButton *optBackup = nullptr, *optRestore = nullptr;
    QCheckBox *chkRabatt = nullptr, *chkPrices = nullptr, *chkTermine = nullptr,
              *chkOptions = nullptr;
    QComboBox *Drive1 = nullptr;
    QLineEdit *Dir1 = nullptr;
    QPushButton *cmdDir1 = nullptr; // chooses the folder through the folder dialog
    QLabel *Label1 = nullptr, *lblPath = nullptr;
    QPushButton *cmdCancel = nullptr, *cmdMakeDir = nullptr, *cmdBackup = nullptr;

  public:
    void done(int result) override;

    // Set by the window that opens the dialog: before a backup it writes what
    // the running program holds (so the backup is what the user sees); after
    // a restore it reads the restored files (their names given) again, so the
    // next exit does not write the old values back over them.
    std::function<void()> beforeBackup;
    std::function<void(const QStringList &restored)> afterRestore;

    // Finishes the restore into the program folder and the backup into the
    // backup folder that were cut short (a kill, a power cut), and says for
    // each what was done. Run by the start (with the last backup folder) and
    // by every copy for its two folders.
    static void finishCutCopies(const QString &programFolder, const QString &backupFolder);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void Form_Load();
    void storeValues();
    void optBackup_Click();
    void optRestore_Click();
    void cmdBackup_Click();
    void prepareCopy(const QString &program);
    void cmdDir1_Click();
    void setDirPath(const QString &path);
    QCheckBox *boxOf(int fileIndex) const;

    QString m_dirPath;
    bool m_stored = false;
};

} // namespace brivex
