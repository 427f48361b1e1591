/*
 * A modal font dialog with three caption, field and list columns for family, style and size, an
 * effects frame with strikethrough, underline and colour, and a live sample. setValues loads the
 * current values together with which fields are known, and clears m_touched; the signal handlers
 * then mark each field the user changes. values() reads the controls back, and fieldsToApply()
 * names the fields to apply: those known or touched. accept() checks a touched name and an applied
 * size before closing. run() shows the dialog, or in test mode hands it to execHook.
 */
#include "editor/frmFontDialog.h"

#include "core/platform/ColorValue.h"
#include "core/platform/Dialogs.h"
#include "foundation/CommonControls.h"
#include "foundation/modFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace brivex {

namespace {

// One colour entry: its red, green and blue parts and the German name the colour box shows.
struct NamedColor {
    int r, g, b;
    const char *name;
};
// The colours of the classic font dialog.
const NamedColor kColors[] = {
    {0, 0, 0, "Schwarz"},      {128, 0, 0, "Dunkelrot"},  {0, 128, 0, "Grün"},
    {128, 128, 0, "Olivgrün"}, {0, 0, 128, "Marineblau"}, {128, 0, 128, "Violett"},
    {0, 128, 128, "Blaugrün"}, {128, 128, 128, "Grau"},   {192, 192, 192, "Silber"},
    {255, 0, 0, "Rot"},        {0, 255, 0, "Hellgrün"},   {255, 255, 0, "Gelb"},
    {0, 0, 255, "Blau"},       {255, 0, 255, "Fuchsie"},  {0, 255, 255, "Aquamarin"},
    {255, 255, 255, "Weiß"},
};
constexpr int kColorCount = int(sizeof(kColors) / sizeof(kColors[0]));

// The row order encodes the style as bold*2 + italic, so row 3 is bold and italic; setValues and
// values() both rely on this.
const char *kStyles[] = {"Standard", "Kursiv", "Fett", "Fett Kursiv"};
const char *kSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                        "20", "22", "24", "26", "28", "36", "48", "72"};

// A 24x12 swatch filled with the colour, with a black one-pixel frame on its outer edge.
QIcon swatch(int color) {
    QPixmap pm(24, 12);
    pm.fill(programColor(color));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 23, 11);
    return QIcon(pm);
}

// Whole sizes print without decimals (12.0 gives "12"); others use the current locale, so 10.5 may
// read "10,5", which sizeValue accepts by turning the comma into a point.
QString sizeText(double size) {
    if (size == std::floor(size))
        return QString::number(qint64(size));
    return QLocale().toString(size, 'g', 6);
}

} // namespace

// i must lie in 0..kColorCount-1; the value is what each combo item carries as its data.
int frmFontDialog::colorValue(int i) {
    return colors::Rgb(kColors[i].r, kColors[i].g, kColors[i].b);
}
QString frmFontDialog::colorName(int i) { return QString::fromUtf8(kColors[i].name); }

// A single function-local hook shared by every dialog; it stays empty unless a test sets it, and
// run() consults it only in test mode.
std::function<int(frmFontDialog *)> &frmFontDialog::execHook() {
    static std::function<int(frmFontDialog *)> hook;
    return hook;
}

frmFontDialog::frmFontDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFontDialog"));
    setWindowTitle(QStringLiteral("Schriftart"));
    setModal(true);

    auto *grid = new QGridLayout;
    // Builds one column: the caption in row 0 is the buddy of the field in row 1, and the list
    // sits in row 2 at a fixed height of 120.
    auto column = [&](int col, const char *caption, QLineEdit *&edit, QListWidget *&list,
                      const char *editName, const char *listName, int width) {
        auto *l = new QLabel(QString::fromUtf8(caption), this);
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(editName));
        list = new QListWidget(this);
        list->setObjectName(QString::fromUtf8(listName));
        // The list below the field speaks the field's caption.
        list->setAccessibleName(
            QString::fromUtf8(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        list->setMinimumWidth(width);
        list->setFixedHeight(120);
        l->setBuddy(edit);
        grid->addWidget(l, 0, col);
        grid->addWidget(edit, 1, col);
        grid->addWidget(list, 2, col);
    };
    column(0, "Schrift&art:", txtFont, lstFont, "txtFont", "lstFont", 170);
    column(1, "Schrift&schnitt:", txtStyle, lstStyle, "txtStyle", "lstStyle", 110);
    column(2, "&Grad:", txtSize, lstSize, "txtSize", "lstSize", 60);
    // The style is chosen only from the list; pickFromList fills this field.
    txtStyle->setReadOnly(true);

    // Each family once, as the toolbar's font picker lists it.
    lstFont->addItems(installedFamilies());
    for (const char *s : kStyles)
        lstStyle->addItem(QString::fromUtf8(s));
    for (const char *s : kSizes)
        lstSize->addItem(QString::fromLatin1(s));

    fraEffects = new QGroupBox(QStringLiteral("Effekte"), this);
    fraEffects->setObjectName(QStringLiteral("fraEffects"));
    chkStrikethru = new QCheckBox(QStringLiteral("&Durchgestrichen"), fraEffects);
    chkStrikethru->setObjectName(QStringLiteral("chkStrikethru"));
    chkUnderline = new QCheckBox(QStringLiteral("&Unterstrichen"), fraEffects);
    chkUnderline->setObjectName(QStringLiteral("chkUnderline"));
    auto *colorLabel = new QLabel(QStringLiteral("&Farbe:"), fraEffects);
    cboColor = new QComboBox(fraEffects);
    cboColor->setObjectName(QStringLiteral("cboColor"));
    colorLabel->setBuddy(cboColor);
    // Each entry stores its colour value as item data, which setValues searches and values() reads
    // back.
    for (int i = 0; i < kColorCount; ++i)
        cboColor->addItem(swatch(colorValue(i)), colorName(i), colorValue(i));
    auto *effects = new QVBoxLayout(fraEffects);
    effects->addWidget(chkStrikethru);
    effects->addWidget(chkUnderline);
    effects->addWidget(colorLabel);
    effects->addWidget(cboColor);
    effects->addStretch();

    fraSample = new QGroupBox(QStringLiteral("Beispiel"), this);
    fraSample->setObjectName(QStringLiteral("fraSample"));
    lblSample = new QLabel(QStringLiteral("AaBbYyZz"), fraSample);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setAlignment(Qt::AlignCenter);
    lblSample->setTextFormat(Qt::PlainText);
    lblSample->setMinimumSize(200, 60);
    lblSample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *sample = new QVBoxLayout(fraSample);
    sample->addWidget(lblSample);

    grid->addWidget(fraEffects, 3, 0);
    grid->addWidget(fraSample, 3, 1, 1, 2);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();

    auto *top = new QHBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmFontDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFontDialog::reject);

    // Picking from a list fills its field; typing into a field selects the
    // matching entry.
    connect(lstFont, &QListWidget::currentTextChanged, this,
            [this] { pickFromList(txtFont, lstFont); });
    connect(lstStyle, &QListWidget::currentTextChanged, this,
            [this] { pickFromList(txtStyle, lstStyle); });
    connect(lstSize, &QListWidget::currentTextChanged, this,
            [this] { pickFromList(txtSize, lstSize); });
    // The blocker keeps the list's selection change from calling pickFromList, which would
    // overwrite the partly typed name. A prefix match selects the first hit; with no hit the
    // previous selection stays.
    connect(txtFont, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_touched.name = true;
        const QSignalBlocker b(lstFont);
        const auto hits = lstFont->findItems(t, Qt::MatchStartsWith);
        if (!hits.isEmpty())
            lstFont->setCurrentItem(hits.first());
        updateSample();
    });
    // Unlike the font field, the size needs an exact match, and anything else clears the list
    // selection.
    connect(txtSize, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_touched.size = true;
        const QSignalBlocker b(lstSize);
        selectInList(lstSize, t);
        updateSample();
    });
    // While setValues loads the boxes (m_loading), toggling does not count as a user change.
    connect(chkStrikethru, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            m_touched.strike = true;
        updateSample();
    });
    connect(chkUnderline, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            m_touched.underline = true;
        updateSample();
    });
    connect(cboColor, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            m_touched.color = true;
        updateSample();
    });
}

// MatchFixedString compares the whole text without regard to case; with no hit the current row is
// cleared, so the list shows no stale size.
void frmFontDialog::selectInList(QListWidget *list, const QString &text) {
    const auto hits = list->findItems(text, Qt::MatchFixedString);
    if (!hits.isEmpty())
        list->setCurrentItem(hits.first());
    else
        list->setCurrentRow(-1);
}

// setText does not emit textEdited, so filling the field here never feeds back into the typing
// handlers. A style row sets bold and italic together, so picking one marks both as touched.
void frmFontDialog::pickFromList(QLineEdit *edit, QListWidget *list) {
    if (!list->currentItem())
        return;
    edit->setText(list->currentItem()->text());
    if (!m_loading) {
        if (list == lstFont)
            m_touched.name = true;
        if (list == lstSize)
            m_touched.size = true;
        if (list == lstStyle)
            m_touched.bold = m_touched.italic = true;
    }
    updateSample();
}

// With no style row selected the style counts as 0, "Standard".
int frmFontDialog::styleIndex() const {
    const int row = lstStyle->currentRow();
    return row < 0 ? 0 : row;
}

// Returns the parsed number even when it is out of range; *ok is true only for 1..1638. For
// example "10,5" gives 10.5 with ok, while "0" or "abc" gives ok false.
double frmFontDialog::sizeValue(bool *ok) const {
    QString t = txtSize->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double v = t.toDouble(&good);
    *ok = good && v >= 1 && v <= 1638;
    return v;
}

// m_loading stays set until the end, so handlers fired by the setters mark nothing as touched and
// updateSample waits for the final call. The font and size lists are blocked so their selection
// does not overwrite the fields set just after.
void frmFontDialog::setValues(const FontValues &v, const FontFields &known) {
    m_loading = true;
    m_known = known;
    m_touched = FontFields{false, false, false, false, false, false, false};
    {
        const QSignalBlocker b(lstFont);
        selectInList(lstFont, v.name);
    }
    // An unknown name leaves the field empty and the list without a selection.
    txtFont->setText(known.name ? v.name : QString());
    if (!known.name)
        lstFont->setCurrentRow(-1);
    // Example: bold without italic gives row 2, "Fett".
    const int style = (v.bold ? 2 : 0) + (v.italic ? 1 : 0);
    lstStyle->setCurrentRow(style);
    txtStyle->setText(QString::fromUtf8(kStyles[style]));
    {
        const QSignalBlocker b(lstSize);
        selectInList(lstSize, sizeText(v.size));
    }
    txtSize->setText(sizeText(v.size));
    chkStrikethru->setChecked(v.strike);
    chkUnderline->setChecked(v.underline);
    // Takes the last item whose data equals the colour.
    int index = -1;
    for (int i = 0; i < cboColor->count(); ++i)
        if (cboColor->itemData(i).toInt() == v.color)
            index = i;
    // At most one extra entry is kept. m_customColor >= 0 means the last item is an earlier custom
    // colour, which is removed before the new one is added, so the list never grows past 17
    // entries.
    if (index < 0) {
        // A colour outside the 16: offered as it is.
        if (m_customColor >= 0)
            cboColor->removeItem(cboColor->count() - 1);
        cboColor->addItem(swatch(v.color), QStringLiteral("Benutzerdefiniert"), v.color);
        m_customColor = v.color;
        index = cboColor->count() - 1;
    }
    cboColor->setCurrentIndex(index);
    m_loading = false;
    updateSample();
}

// The name is taken as typed, but written as the selected list item when the two match apart from
// case; "arial" typed with "Arial" selected yields "Arial". The size may be invalid here, and
// accept checks it only when the size applies.
FontValues frmFontDialog::values() const {
    FontValues v;
    v.name = txtFont->text().trimmed();
    if (QListWidgetItem *it = lstFont->currentItem();
        it && it->text().compare(v.name, Qt::CaseInsensitive) == 0)
        v.name = it->text();
    bool ok = false;
    v.size = sizeValue(&ok);
    const int style = styleIndex();
    v.bold = style >= 2;
    v.italic = style % 2 == 1;
    v.underline = chkUnderline->isChecked();
    v.strike = chkStrikethru->isChecked();
    v.color = cboColor->currentData().toInt();
    return v;
}

// A field applies when it was known on loading or the user changed it; fields that were neither
// are left untouched by the caller's apply.
FontFields frmFontDialog::fieldsToApply() const {
    FontFields f;
    f.name = m_known.name || m_touched.name;
    f.size = m_known.size || m_touched.size;
    f.bold = m_known.bold || m_touched.bold;
    f.italic = m_known.italic || m_touched.italic;
    f.underline = m_known.underline || m_touched.underline;
    f.strike = m_known.strike || m_touched.strike;
    f.color = m_known.color || m_touched.color;
    return f;
}

// An empty name falls back to the dialog's own family, and an invalid size to its point size.
// Valid sizes are capped at 36 so a 72-point choice does not blow up the sample frame.
void frmFontDialog::updateSample() {
    if (m_loading)
        return;
    const FontValues v = values();
    QFont f(v.name.isEmpty() ? font().family() : v.name);
    bool ok = false;
    const double size = sizeValue(&ok);
    f.setPointSizeF(ok ? std::min(size, 36.0) : font().pointSizeF());
    f.setBold(v.bold);
    f.setItalic(v.italic);
    f.setUnderline(v.underline);
    f.setStrikeOut(v.strike);
    lblSample->setFont(f);
    QPalette pal = lblSample->palette();
    pal.setColor(QPalette::WindowText, programColor(v.color));
    lblSample->setPalette(pal);
}

// The name is checked only after the user touched it, so a known name that is not listed passes
// unchanged. The size is checked only when it applies.
void frmFontDialog::accept() {
    const FontFields f = fieldsToApply();
    const QString name = txtFont->text().trimmed();
    // A name the user typed must be one of the list; the name of the
    // selection itself is taken as it is (it may be a substituted font).
    if (m_touched.name) {
        const bool listed = !lstFont->findItems(name, Qt::MatchFixedString).isEmpty();
        if (name.isEmpty() || !listed) {
            dlg::MsgBox(
                QStringLiteral("Es gibt keine Schriftart mit diesem Namen.\r\n"
                               "Wählen Sie eine Schriftart aus der Liste der Schriftarten."),
                dlg::Exclamation, QStringLiteral("Schriftart"));
            txtFont->setFocus();
            return;
        }
    }
    bool ok = false;
    sizeValue(&ok);
    if (f.size && !ok) {
        dlg::MsgBox(QStringLiteral("Der Grad muss eine Zahl zwischen 1 und 1638 sein."),
                    dlg::Exclamation, QStringLiteral("Schriftart"));
        txtSize->setFocus();
        return;
    }
    QDialog::accept();
}

// In test mode the dialog is never executed: the hook's result is returned, or Rejected when no
// hook is set.
int frmFontDialog::run() {
    if (dlg::testMode() && execHook())
        return execHook()(this);
    if (dlg::testMode())
        return QDialog::Rejected;
    return exec();
}

} // namespace brivex
