/*
 * Builds one editor for an AdjustmentTable, either surcharges or discounts, on a given frame. A
 * design record supplies the column offset, object names, captions and the labels used for error
 * trapping. The constructor creates the list, buttons, unit options, entry fields, counter,
 * progress bar and context menu, and connects each of them to one method. List row 0 is a fixed
 * row, and the selected list row is used directly as the table index. m_quiet counts nested list
 * changes made by the code, so the selection handler skips them. m_editMode 0 makes the add action
 * append a row; 1, set by prepareChange, makes it change the selected row.
 */
#include "pricelists/AdjustmentTableEditor.h"

#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "core/pricelists/AdjustmentRows.h"
#include "foundation/XP_ProgressBar.h"
#include "platform/AnsiTextValidator.h"
#include "platform/HelpersWidgets.h"
#include "platform/Units.h"
#include "pricelists/PriceListEditor.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace brivex {

namespace {
QFont sansFont() { return classicSansFont(); }
} // namespace

// The surcharges column starts at 120 twips; every widget below is placed relative to left.
AdjustmentEditorDesign AdjustmentEditorDesign::surcharges(AdjustmentTable &table) {
    AdjustmentEditorDesign d;
    d.table = &table;
    d.left = 120;
    d.heading = "lblAufpreise";
    d.list = "cboAufpreis";
    d.amount = "txtEingabeAR";
    d.remark = "txtToolTip";
    d.optEur = "optADM";
    d.optPercent = "optAPro";
    d.optionFrame = "fraPDMA";
    d.add = "cmdAHin";
    d.remove = "cmdAEntfernen";
    d.clear = "cmdClearA";
    d.menu = "mnuBearbeiten";
    d.menuAdd = "mnuHinzufügen";
    d.menuChange = "mnuÄndern";
    d.menuRemove = "mnuEntfernen";
    d.menuClear = "mnuClearAll";
    d.entriesLabel = "Label8";
    d.counter = "Label11";
    d.progress = "ProgressBar1";
    d.headingText = QStringLiteral("Aufpreise (+)");
    d.headingStyle = QStringLiteral("font-weight: bold;");
    d.menuCaption = QStringLiteral("Bearbeiten");
    d.clearTitle = QStringLiteral("Aufpreise löschen");
    // These labels are handed to trapErrors by the matching button or menu handler.
    d.addLabel = QStringLiteral("OPTIONS-cmdAHin");
    d.addMenuLabel = QStringLiteral("OPTIONS-mnuHinzufügen");
    d.removeLabel = QStringLiteral("OPTIONS-cmdAEntfernen");
    d.removeMenuLabel = QStringLiteral("OPTIONS-mnuEntfernen");
    d.clearLabel = QStringLiteral("OPTIONS-cmdClearA");
    d.clearMenuLabel = QStringLiteral("OPTIONS-mnuClearAll");
    return d;
}

AdjustmentEditorDesign AdjustmentEditorDesign::discounts(AdjustmentTable &table) {
    AdjustmentEditorDesign d;
    d.table = &table;
    // The discounts column starts at 3600 twips, right of the surcharges column, which ends at 120
    // + 3255 = 3375.
    d.left = 3600;
    d.heading = "lblRabatte";
    d.list = "cboRabatt";
    d.amount = "txtEingabeRR";
    d.remark = "txtToolTip2";
    d.optEur = "optRDM";
    d.optPercent = "optRPro";
    d.optionFrame = "FraWerteR";
    d.add = "cmdRHin";
    d.remove = "cmdREntfernen";
    d.clear = "cmdClearR";
    d.menu = "mnuBearbeiten2";
    d.menuAdd = "mnuHinzufügen2";
    d.menuChange = "mnuÄndern2";
    d.menuRemove = "mnuEntfernen2";
    d.menuClear = "mnuClearAll2";
    d.entriesLabel = "Label9";
    d.counter = "Label10";
    d.progress = "ProgressBar2";
    d.headingText = QStringLiteral("Rabatte (-)");
    d.headingStyle = QStringLiteral("font-weight: bold; color: rgb(192, 0, 0);");
    d.menuCaption = QStringLiteral("Bearbeiten2");
    d.clearTitle = QStringLiteral("Rabatte löschen");
    d.addLabel = QStringLiteral("OPTIONS-cmdRHin");
    d.addMenuLabel = QStringLiteral("OPTIONS-mnuHinzufügen2");
    d.removeLabel = QStringLiteral("OPTIONS-cmdREntfernen");
    d.removeMenuLabel = QStringLiteral("OPTIONS-mnuEntfernen2");
    d.clearLabel = QStringLiteral("OPTIONS-cmdClearR");
    d.clearMenuLabel = QStringLiteral("OPTIONS-mnuClearAll2");
    return d;
}

// Every widget is parented to frame, and the editor itself is a child of frame, so all of them
// live exactly as long as the frame.
AdjustmentTableEditor::AdjustmentTableEditor(QWidget *frame, AdjustmentEditorDesign design)
    : QObject(frame), m_design(std::move(design)) {
    const int x = m_design.left;
    using placement::place;
    auto name = [](QObject *o, const char *n) { o->setObjectName(QString::fromUtf8(n)); };

    heading = new QLabel(m_design.headingText, frame);
    name(heading, m_design.heading);
    heading->setFont(sansFont());
    heading->setStyleSheet(m_design.headingStyle);
    place(heading, x, 720, 3255, 255);

    list = new QListWidget(frame);
    name(list, m_design.list);
    list->setFont(sansFont());
    list->setMouseTracking(true);
    list->viewport()->setMouseTracking(true);
    // The viewport gets the mouse events (right-click menu, row tooltips) and the list itself gets
    // the Delete key; both go to eventFilter.
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    place(list, x, 1080, 3255, 2400);

    auto button = [&](const char *n, const QString &text, const QString &tip, int l, int w) {
        auto *b = new QPushButton(text, frame);
        name(b, n);
        b->setFont(sansFont());
        b->setToolTip(tip);
        // Auto-default is off, so Return in a field does not press a button; eventFilter handles
        // Return itself.
        b->setAutoDefault(false);
        place(b, l, 3600, w, 375);
        return b;
    };
    cmdAdd = button(m_design.add, QStringLiteral("&Hinzufügen"),
                    QStringLiteral("Betrag und Bemerkung hinzufügen"), x, 975);
    cmdRemove = button(m_design.remove, QStringLiteral("&Löschen"),
                       QStringLiteral("Markierten Betrag und Bemerkung entfernen"), x + 1080, 855);
    cmdClear = button(m_design.clear, QStringLiteral("&Alles Löschen"),
                      QStringLiteral("Gesamte Liste löschen"), x + 2040, 1215);

    optionFrame = new QGroupBox(QStringLiteral("Werte"), frame);
    name(optionFrame, m_design.optionFrame);
    optionFrame->setFont(sansFont());
    place(optionFrame, x, 4020, 3255, 615);
    optEur = new QRadioButton(QStringLiteral("Angabe in EUR"), optionFrame);
    name(optEur, m_design.optEur);
    optEur->setToolTip(QStringLiteral("Wert in DM übertragen"));
    place(optEur, 120, 240, 1455, 300);
    optPercent = new QRadioButton(QStringLiteral("Angabe in %"), optionFrame);
    name(optPercent, m_design.optPercent);
    optPercent->setToolTip(QStringLiteral("Wert in Prozent übertragen"));
    place(optPercent, 1680, 240, 1455, 300);
    // EUR is the unit chosen at start and again after resetFields.
    optEur->setChecked(true);

    auto *lblAmount = new QLabel(QStringLiteral("Betrag"), frame);
    lblAmount->setFont(sansFont());
    place(lblAmount, x, 4680, 1455, 255);
    auto *lblRemark = new QLabel(QStringLiteral("Bemerkung"), frame);
    lblRemark->setFont(sansFont());
    place(lblRemark, x + 1560, 4680, 1695, 255);
    amount = new QLineEdit(frame);
    name(amount, m_design.amount);
    amount->setMaxLength(15);
    amount->setFont(sansFont());
    amount->installEventFilter(this);
    place(amount, x, 4920, 1455, 285);
    remark = new QLineEdit(frame);
    name(remark, m_design.remark);
    remark->setMaxLength(40);
    remark->setFont(sansFont());
    remark->installEventFilter(this);
    keepToWindows1252(remark, QStringLiteral("Bemerkung"), QStringLiteral("Brivex.ini"));
    place(remark, x + 1560, 4920, 1695, 285);

    entriesLabel = new QLabel(QStringLiteral("Einträge:"), frame);
    name(entriesLabel, m_design.entriesLabel);
    entriesLabel->setFont(sansFont());
    place(entriesLabel, x, 5280, 735, 255);
    counter = new QLabel(QStringLiteral("0/100"), frame);
    name(counter, m_design.counter);
    counter->setFont(sansFont());
    place(counter, x + 780, 5280, 540, 255);
    progress = new XP_ProgressBar(frame);
    name(progress, m_design.progress);
    progress->setColor(12632064);
    progress->setShowText(true);
    progress->setMin(0);
    // The range 0 to 100 matches the "/100" shown in the counter.
    progress->setMax(100);
    place(progress, x + 1320, 5280, 1935, 255);

    menu = new QMenu(m_design.menuCaption, frame);
    name(menu, m_design.menu);
    auto item = [&](const char *n, const QString &text) {
        QAction *a = menu->addAction(text);
        name(a, n);
        return a;
    };
    menuAdd = item(m_design.menuAdd, QStringLiteral("Hinzufügen"));
    menuChange = item(m_design.menuChange, QStringLiteral("Ändern"));
    menuRemove = item(m_design.menuRemove, QStringLiteral("Entfernen"));
    menuClear = item(m_design.menuClear, QStringLiteral("Alles Löschen"));

    // The button and the menu item both reach addOrChange; fromMenu only decides whether the
    // restored caption carries the "&" mnemonic.
    connect(cmdAdd, &QPushButton::clicked, this,
            [this] { trapErrors(m_design.addLabel, [&] { addOrChange(false); }); });
    connect(menuAdd, &QAction::triggered, this,
            [this] { trapErrors(m_design.addMenuLabel, [&] { addOrChange(true); }); });
    // menuChange and a double-click call prepareChange without trapErrors, because prepareChange
    // catches its own exceptions.
    connect(menuChange, &QAction::triggered, this, [this] { prepareChange(true); });
    connect(cmdRemove, &QPushButton::clicked, this,
            [this] { trapErrors(m_design.removeLabel, [&] { removeSelected(); }); });
    connect(menuRemove, &QAction::triggered, this,
            [this] { trapErrors(m_design.removeMenuLabel, [&] { removeSelected(); }); });
    connect(cmdClear, &QPushButton::clicked, this,
            [this] { trapErrors(m_design.clearLabel, [&] { askAndClear(); }); });
    connect(menuClear, &QAction::triggered, this,
            [this] { trapErrors(m_design.clearMenuLabel, [&] { askAndClear(); }); });
    connect(list, &QListWidget::itemSelectionChanged, this, [this] {
        // Selections made by the code inside a ++m_quiet/--m_quiet pair do not reset the fields.
        if (!m_quiet)
            listSelected();
    });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { prepareChange(false); });
}

int AdjustmentTableEditor::selectedRow() const {
    const QModelIndexList sel = list->selectionModel()->selectedIndexes();
    // Returns the row of the first selected index, or -1 when nothing is selected.
    return sel.isEmpty() ? -1 : sel.first().row();
}

void AdjustmentTableEditor::showFill() {
    // Shows the table's count in both places: for example, count 5 gives a bar at 5 and "5/100".
    progress->setValue(table().count);
    counter->setText(QString::number(table().count) + QStringLiteral("/100"));
}

void AdjustmentTableEditor::fill() {
    AdjustmentTable &t = table();
    // A count that does not match the rows would misalign or drop rows.
    normaliseAdjustmentTable(t);
    ++m_quiet;
    list->clear();
    // Row 0 is the fixed row, so table row r appears as list row r.
    list->addItem(fixedAdjustmentRow());
    --m_quiet;
    m_editMode = 0;
    progress->setMin(0);
    progress->setMax(100);
    progress->setValue(t.count);
    counter->setText(QString::number(t.count) + QStringLiteral("/100"));
    // When table row 1 holds no value, only the fixed row is listed.
    if (!t.values[1].isEmpty()) {
        ++m_quiet;
        // Rows with an empty value are skipped, and the progress bar steps along with r while the
        // list fills.
        for (int r = 1; r < t.count; ++r) {
            if (t.values[size_t(r)].isEmpty())
                continue;
            list->addItem(adjustmentRowText(t.values[size_t(r)], t.remarks[size_t(r)]));
            progress->setValue(r);
        }
        --m_quiet;
    }
}

void AdjustmentTableEditor::listSelected() {
    // Any selection made by the user cancels a pending change and empties both fields.
    m_editMode = 0;
    cmdAdd->setText(QStringLiteral("Hinzufügen"));
    amount->clear();
    remark->clear();
    showFill();
}

void AdjustmentTableEditor::addOrChange(bool fromMenu) {
    AdjustmentTable &t = table();
    const QString typed = amount->text();
    // An empty amount passes on to adjustmentValueText; typed text that is not an amount only
    // beeps.
    if (!typed.isEmpty() && !isTypedAmount(typed)) {
        dlg::Beep(); // "," or ",,": no number
        return;
    }
    const QString value = adjustmentValueText(typed, optPercent->isChecked());
    // A formatted value shorter than three characters is dropped without a beep.
    if (value.size() < 3)
        return;
    // An empty or blank remark is stored as "k.A.", and the field shows it too.
    if (remark->text().trimmed().isEmpty())
        remark->setText(QStringLiteral("k.A."));
    const QString note = remark->text();
    if (!isStorableRemark(note)) {
        dlg::Beep();
        return;
    }
    if (m_editMode == 0) {
        // A full table beeps and adds nothing.
        if (t.count >= AdjustmentTable::MaxCount) {
            dlg::Beep();
            return;
        }
        appendAdjustmentRow(t, value, note);
        ++m_quiet;
        list->addItem(adjustmentRowText(value, note));
        --m_quiet;
        amount->clear();
        remark->clear();
        showFill();
        // This selection is made outside m_quiet on purpose, so listSelected runs and resets the
        // mode, fields and counter.
        list->setCurrentRow(list->count() - 1); // its selection event runs
    } else {
        const int i = selectedRow();
        // Neither the fixed row nor an empty selection can be changed.
        if (i < 1)
            return;
        changeAdjustmentRow(t, i, value, note);
        list->item(i)->setText(adjustmentRowText(value, note));
        m_editMode = 0;
        showFill();
        cmdAdd->setText(fromMenu ? QStringLiteral("Hinzufügen") : QStringLiteral("&Hinzufügen"));
        amount->clear();
        remark->clear();
    }
}

void AdjustmentTableEditor::prepareChange(bool fromMenu) {
    try {
        const int i = selectedRow();
        // Only real table rows can be edited: not the fixed row 0, and nothing at or beyond count.
        if (i < 1 || i >= table().count) {
            dlg::Beep();
            return;
        }
        amount->setText(adjustmentEditText(table().values[size_t(i)]));
        remark->setText(table().remarks[size_t(i)]);
        // With mode 1, the next add action changes row i instead of appending.
        m_editMode = 1;
        cmdAdd->setText(fromMenu ? QStringLiteral("Ändern") : QStringLiteral("&Ändern"));
        amount->setFocus();
        amount->selectAll();
    } catch (...) {
        dlg::Beep();
    }
}

void AdjustmentTableEditor::removeSelected() {
    const int i = selectedRow();
    if (i < 1 || i >= table().count) {
        dlg::Beep();
        return;
    }
    ++m_quiet;
    // The item leaves the list and the row leaves the table at the same index, which keeps the
    // list rows and table rows aligned.
    delete list->takeItem(i);
    removeAdjustmentRow(table(), i);
    // The selection is cleared inside m_quiet, so the fields are not emptied here.
    list->setCurrentRow(-1);
    list->clearSelection();
    --m_quiet;
    showFill();
}

void AdjustmentTableEditor::clearTable() {
    ++m_quiet;
    list->clear();
    list->addItem(fixedAdjustmentRow());
    --m_quiet;
    clearAdjustmentTable(table());
    // The display is set to 1 directly rather than read from the table as showFill does.
    progress->setValue(1);
    counter->setText(QStringLiteral("1/100"));
}

void AdjustmentTableEditor::askAndClear() {
    // The beep comes before the question; only Yes clears the table.
    dlg::Beep();
    if (dlg::MsgBox(QStringLiteral("Sind Sie sicher das Sie alle Werte entfernen möchten?"),
                    dlg::YesNo, m_design.clearTitle) != dlg::Yes)
        return;
    clearTable();
}

void AdjustmentTableEditor::resetFields() {
    optEur->setChecked(true);
    amount->clear();
    remark->clear();
    m_editMode = 0;
    cmdAdd->setText(QStringLiteral("&Hinzufügen"));
}

bool AdjustmentTableEditor::filterAmountKey(QKeyEvent *e) {
    // Non-character keys reach the field unchanged.
    if (isNonCharacterKey(e))
        return false;
    // Return in the amount field moves focus to the remark and is consumed.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        remark->setFocus();
        return true;
    }
    const QString t = e->text();
    if (t.isEmpty())
        return false;
    // A mouse press sets the field read-only (see eventFilter); any typed character makes it
    // writable again.
    amount->setReadOnly(false);
    const QChar c = t.at(0);
    // A typed "." is entered as ",": typing "12.5" gives "12,5".
    if (c == QLatin1Char('.')) {
        amount->insert(QStringLiteral(","));
        return true;
    }
    // Digits, the comma and backspace reach the field; every other character is swallowed.
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') ||
        c.unicode() == 8 || e->key() == Qt::Key_Backspace)
        return false;
    return true;
}

bool AdjustmentTableEditor::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (watched == amount) {
        if (type == QEvent::KeyPress)
            return filterAmountKey(static_cast<QKeyEvent *>(event));
        if (type == QEvent::FocusIn) {
            amount->setReadOnly(false);
            // The selectAll is queued with a zero timer so that it runs after the focus event has
            // been handled.
            QTimer::singleShot(0, amount, [this] { amount->selectAll(); });
        }
        if (type == QEvent::MouseButtonPress)
            amount->setReadOnly(true);
        // Accepting ShortcutOverride for Return makes Qt deliver the key to the field as a
        // KeyPress, instead of using it as a shortcut.
        if (type == QEvent::ShortcutOverride) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
                event->accept();
        }
        return false;
    }
    if (watched == remark) {
        if (type == QEvent::ShortcutOverride) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
                event->accept();
        } else if (type == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                // Return in the remark field acts like the add button, then sends focus back to
                // the amount.
                cmdAdd->click();
                amount->setFocus();
                return true;
            }
        }
        return false;
    }
    if (watched == list && type == QEvent::KeyPress) {
        // The Delete key takes the same trapped path as the remove button.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            trapErrors(m_design.removeLabel, [&] { removeSelected(); });
            return true;
        }
        return false;
    }
    if (watched == list->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() == Qt::RightButton) {
                // Returning true keeps the press from reaching the list, so the menu acts on the
                // current selection.
                menu->popup(me->globalPosition().toPoint());
                return true; // the selection stays as it is
            }
        } else if (type == QEvent::MouseMove) {
            tryStep([&] {
                // The tooltip shows the row under the mouse; the fixed row, or a point with no
                // row, clears it.
                const int r =
                    rowAtPoint(list, static_cast<QMouseEvent *>(event)->position().toPoint());
                list->setToolTip(r < 1 || r >= list->count() ? QString()
                                                             : adjustmentTooltip(table(), r));
            });
        }
    }
    return false;
}

} // namespace brivex
