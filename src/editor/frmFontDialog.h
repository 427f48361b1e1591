#pragma once
// The font dialog of the editor: font, style, size, strikeout, underline and
// one of 16 colours, with a sample. A value the selection mixes is shown as
// the dialog last had it (the font name empty) and is applied only when the
// user changes it.
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace brivex {

// The dialog's values. Colour in the program's form (r + 256 g + 65536 b).
struct FontValues {
    QString name = QStringLiteral("Arial");
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
};

// Which values apply: preset from a uniform selection, or changed by the user.
struct FontFields {
    bool name = true, size = true, bold = true, italic = true, underline = true, strike = true,
         color = true;
};

class frmFontDialog : public QDialog {
    Q_OBJECT
  public:
    explicit frmFontDialog(QWidget *parent = nullptr);

    // Shows v; a field that is false in known is a value the selection mixes.
    void setValues(const FontValues &v, const FontFields &known);
    FontValues values() const;
    // The fields to apply after OK: those known at the start and those the
    // user changed.
    FontFields fieldsToApply() const;

    // Runs the dialog modally; returns QDialog::Accepted or Rejected. In test
    // mode the hook (when set) answers instead of the modal loop.
    int run();
    static std::function<int(frmFontDialog *)> &execHook();

    // The 16 colours offered, in order, with their German names.
    static int colorValue(int index);
    static QString colorName(int index);

  private:
    // Controls, each with its objectName.
    QLineEdit *txtFont = nullptr;
    QListWidget *lstFont = nullptr;
    QLineEdit *txtStyle = nullptr;
    QListWidget *lstStyle = nullptr;
    QLineEdit *txtSize = nullptr;
    QListWidget *lstSize = nullptr;
    QGroupBox *fraEffects = nullptr;
    QCheckBox *chkStrikethru = nullptr;
    QCheckBox *chkUnderline = nullptr;
    QComboBox *cboColor = nullptr;
    QGroupBox *fraSample = nullptr;
    QLabel *lblSample = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

  public:
    void accept() override;

  private:
    void updateSample();
    void pickFromList(QLineEdit *edit, QListWidget *list);
    void selectInList(QListWidget *list, const QString &text);
    int styleIndex() const;
    double sizeValue(bool *ok) const;
    bool m_loading = false;
    FontFields m_known;
    FontFields m_touched{false, false, false, false, false, false, false};
    int m_customColor = -1;
};

} // namespace brivex
