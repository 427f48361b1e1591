/*
 * Hosts the letter-height price-list editor in a fixed-size dialog that uses a Fixedsys-style
 * monospace font. The editor builds all controls from the data design and owns the list logic, so
 * this window only forwards the scroll notification and starts the first read. The editor's
 * onSaved hook closes the dialog with accept once OK has written the file.
 */
#include "pricelists/frmData.h"

#include "pricelists/PriceListEditor.h"

#include <QFont>
#include <QKeyEvent>

namespace brivex {

frmData::frmData(const ProgramSettings &settings, QWidget *parent) : EscIgnoringDialog(parent) {
    setObjectName(QStringLiteral("frmData"));
    setWindowTitle(QStringLiteral("Datenbank verwalten"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont f(QStringLiteral("Fixedsys"));
    f.setPointSizeF(9);
    f.setStyleHint(QFont::TypeWriter);
    setFont(f);
    // The twip rectangle is converted to pixels for the platform, and the fixed size keeps the
    // design places of the editor's controls valid.
    setFixedSize(twipsToPixels({0, 0, 5280, 6345}).size());
    m_editor = new PriceListEditor(this, PriceListEditorDesign::data(), settings);
    m_editor->onSaved = [this] { accept(); };
}

frmData::~frmData() = default;

void frmData::Control_Scroll(QWidget *list) { m_editor->Control_Scroll(list); }

void frmData::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    // Activation: the window opens no other window, so this runs once per opening.
    if (!m_activated) {
        m_activated = true;
        m_editor->readList();
    }
}

} // namespace brivex
