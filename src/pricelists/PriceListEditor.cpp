/*
 * Builds and runs an editor for one price list, the height list or the foil list, shown as two
 * side-by-side lists of names and prices with entry fields, buttons, a pop-up menu, an entry
 * counter and a half-second timer. m_rows holds the real rows. readList loads it through
 * ReadPriceList, and each edit handler asks m_rows first and then copies the outcome into both
 * list widgets. While it does so m_syncing is raised, so the list widgets' own selection and
 * scroll signals do not call back into listClicked or Control_Scroll. syncModeControls sets the
 * captions and enabled buttons from m_rows' change mode after each step. OK writes m_rows back
 * with WritePriceList, and asks first when the last read was incomplete; data() and voll() supply
 * the geometry and behaviour switches for the two kinds.
 */
#include "pricelists/PriceListEditor.h"
#include "core/platform/Clock.h"

#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/DateFormat.h"
#include "core/platform/Dialogs.h"
#include "core/pricelists/PriceListText.h"
#include "foundation/XP_ProgressBar.h"
#include "platform/AnsiTextValidator.h"
#include "platform/HelpersWidgets.h"
#include "platform/PrintRichText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextEdit>
#include <QTimer>

namespace brivex {

// Delete always counts as a non-character key, and Tab or Backtab count only without Ctrl or Alt.
// Both key filters return false for these keys so the field handles them as usual.
bool isNonCharacterKey(const QKeyEvent *e) {
    if (e->key() == Qt::Key_Delete)
        return true;
    return (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

namespace {

QFont sansFont() { return classicSansFont(); }

// Used for both list widgets; the TypeWriter hint lets font matching fall back to another
// fixed-pitch face if Courier New is absent.
QFont courierFont() {
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(8.25);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// Used for the hidden text buffer and as the height list's print font; setFixedPitch asks font
// matching for a monospaced face.
QFont fixedsysFont() {
    QFont f(QStringLiteral("Fixedsys"));
    f.setPointSizeF(9);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

// Restores a button's enabled state, a progress bar's visibility and the
// mouse pointer when a handler ends, on every path.
struct Restore {
    // May be left empty, in which case the destructor does nothing; otherwise it runs once when
    // the enclosing handler's scope ends, whether by return or by exception.
    std::function<void()> f;
    ~Restore() {
        if (f)
            f();
    }
};

// Reads the selection model, not currentRow, so a list that only has a current row from focus
// gives -1. With single selection at most one row is highlighted, so the first index is the row.
int selectedRowOf(QListWidget *list) {
    const QModelIndexList sel = list->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

// Control characters (a Ctrl key's text) are no part of a name; characters
// the file cannot hold are refused, and told, by the field's validator.
bool isNameChar(QChar c) { return c.unicode() >= 32; }

} // namespace

// Design of the height price list: twip rectangles for every control, behaviour switches read by
// the handlers, print header and font, and the labels trapErrors reports errors under. No
// timerLabel is set because timerReportsErrors is false, so Timer1_Timer uses tryStep instead.
PriceListEditorDesign PriceListEditorDesign::data() {
    PriceListEditorDesign d;
    d.kind = HeightPriceList;
    d.code = QStringLiteral("DATA");
    d.label1 = QStringLiteral("Versalienhöhe/Bezeichnung");
    d.label2 = QStringLiteral("Preis");
    d.boxLabel0 = QStringLiteral("Versalienhöhe:");
    d.boxLabel1 = QStringLiteral("Preis:");
    d.Label1 = {180, 120, 2655, 255};
    d.Label2 = {3180, 120, 1575, 255};
    d.List1 = {120, 360, 3015, 3630};
    d.List2 = {3120, 360, 2055, 3630};
    d.Progress1 = {120, 4005, 5040, 150};
    d.lblLabels0 = {120, 4260, 1815, 255};
    d.txtVersalie = {2040, 4200, 3135, 285};
    d.lblLabels1 = {120, 4575, 1815, 255};
    d.txtpreis = {2040, 4560, 1575, 285};
    d.Label3 = {4320, 4575, 840, 195};
    d.cmdUpdate = {120, 5040, 1215, 420};
    d.cmdDelete = {1320, 5040, 1215, 420};
    d.Command1 = {2760, 5040, 1215, 420};
    d.cmdAdd = {3960, 5040, 1215, 420};
    d.Command5 = {120, 5760, 1695, 495};
    d.Command3 = {1920, 5760, 1455, 495};
    d.Command2 = {3480, 5760, 1695, 495};
    d.rtfMem = {2040, 6240, 1455, 255};
    d.menuCaption = QStringLiteral("Bearbeiten");
    d.buttonTooltips = false;
    // Makes syncModeControls disable OK while a row is being changed.
    d.okOffInChangeMode = true;
    // readList enables the copy button only when at least this many rows were read.
    d.copyMinRows = 2;
    // With false, adding a row leaves the copy button as readList set it.
    d.copyOnAfterAdd = false;
    d.printWithProgress = true;
    d.printHeader = QStringLiteral("Preisliste - Stand: ");
    d.printFont = fixedsysFont();
    d.timerReportsErrors = false;
    d.addLabel = QStringLiteral("DATA-cmdAdd");
    d.insertLabel = QStringLiteral("DATA-Einfügen");
    d.deleteLabel = QStringLiteral("DATA-cmdDelete");
    d.clearLabel = QStringLiteral("DATA-cmdUpdate_Click");
    d.okLabel = QStringLiteral("DATA-cmdOK");
    d.readLabel = QStringLiteral("DATA-formActivate");
    d.copyLabel = QStringLiteral("DATA-Zwischenablage");
    d.printLabel = QStringLiteral("DATA-cmdPrint");
    return d;
}

// Starts from the height design, so any member not assigned below keeps the height list's value.
PriceListEditorDesign PriceListEditorDesign::voll() {
    PriceListEditorDesign d = data();
    d.kind = FoilPriceList;
    d.code = QStringLiteral("VOLL");
    d.label1 = QStringLiteral("Foliename");
    d.label2 = QStringLiteral("Preis");
    d.boxLabel0 = QStringLiteral("Folienname:");
    d.boxLabel1 = QStringLiteral("Nettopreis p. qm:");
    d.Label1 = {165, 15, 2655, 255};
    d.Label2 = {4860, 0, 615, 255};
    d.lblLabels0 = {120, 3990, 1815, 255};
    d.lblLabels1 = {3960, 3990, 1215, 255};
    d.List1 = {120, 240, 4695, 3630};
    d.List2 = {4800, 240, 2175, 3630};
    d.Label3 = {6120, 0, 840, 195};
    d.txtVersalie = {1080, 3960, 2775, 285};
    d.txtpreis = {5280, 3960, 1695, 285};
    d.cmdUpdate = {120, 4320, 1215, 420};
    d.cmdDelete = {1320, 4320, 1215, 420};
    d.Command1 = {2640, 4320, 1215, 420};
    d.cmdAdd = {3840, 4320, 1215, 420};
    d.Command3 = {5280, 4320, 1695, 495};
    d.Progress1 = {5280, 4860, 1695, 135};
    d.Command5 = {5280, 5040, 1695, 495};
    d.Command2 = {5280, 5760, 1695, 615};
    d.rtfMem = {6240, 6240, 495, 255};
    d.menuCaption = QStringLiteral("&Bearbeiten");
    d.buttonTooltips = true;
    // OK stays enabled in change mode for the foil list.
    d.okOffInChangeMode = false;
    d.copyMinRows = 1;
    // Each successful add enables the copy button, even when the list was read empty.
    d.copyOnAfterAdd = true;
    d.printWithProgress = false;
    d.printHeader = QStringLiteral("Preisliste Folien - Stand: ");
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    d.printFont = arial;
    // Timer ticks go through trapErrors under timerLabel, so their errors are reported rather than
    // only trapped.
    d.timerReportsErrors = true;
    d.addLabel = QStringLiteral("VOLL-cmdAdd");
    d.insertLabel = QStringLiteral("VOLL-Einfügen");
    d.deleteLabel = QStringLiteral("VOLL-cmdDelete");
    d.clearLabel = QStringLiteral("VOLL-cmdUpdate");
    d.okLabel = QStringLiteral("VOLL-cmdOK");
    d.readLabel = QStringLiteral("VOLL-FormLoad");
    d.timerLabel = QStringLiteral("VOLL-timer1");
    d.copyLabel = QStringLiteral("VOLL-Zwischenablage");
    d.printLabel = QStringLiteral("VOLL-cmdPrint");
    return d;
}

// The host is the QObject parent, so the editor is destroyed with it. m_rows reads m_design.kind,
// which is only valid if m_design is declared before m_rows in the class, since members are
// initialised in declaration order.
PriceListEditor::PriceListEditor(QWidget *host, PriceListEditorDesign design,
                                 const ProgramSettings &settings)
    : QObject(host), m_design(std::move(design)), m_settings(settings),
      m_rows(priceCellWidth(m_design.kind)), m_host(host) {
    build(host);
}

PriceListEditor::~PriceListEditor() = default;

// Creates every control as a child of host at its design rectangle converted from twips; the
// label, button and list helpers give each one its object name and font.
void PriceListEditor::build(QWidget *host) {
    const PriceListEditorDesign &d = m_design;
    auto place = [](QWidget *w, const TwipRect &r) { w->setGeometry(twipsToPixels(r)); };
    auto label = [&](const char *name, const QString &text, const TwipRect &r) {
        auto *l = new QLabel(text, host);
        l->setObjectName(QString::fromUtf8(name));
        l->setFont(sansFont());
        place(l, r);
        return l;
    };
    auto button = [&](const char *name, const QString &text, const TwipRect &r) {
        auto *b = new WrapButton(text, host);
        b->setObjectName(QString::fromUtf8(name));
        b->setFont(sansFont());
        // Without auto-default a focused button would become the dialog's default; this way only
        // OK, set below, answers Enter.
        b->setAutoDefault(false);
        place(b, r);
        return b;
    };
    auto list = [&](const char *name, const TwipRect &r) {
        auto *l = new QListWidget(host);
        l->setObjectName(QString::fromUtf8(name));
        l->setFont(courierFont());
        // Single selection keeps at most one highlighted row per list, which selectRowOf and
        // selectRow rely on.
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setUniformItemSizes(true);
        // Mouse tracking on the viewport delivers MouseMove without a pressed button, which the
        // tooltip code in eventFilter needs.
        l->setMouseTracking(true);
        l->viewport()->setMouseTracking(true);
        // The viewport filter sees mouse events and the list filter sees key events; eventFilter
        // tells them apart by the watched object.
        l->viewport()->installEventFilter(this);
        l->installEventFilter(this);
        place(l, r);
        return l;
    };

    Label1 = label("Label1", d.label1, d.Label1);
    Label2 = label("Label2", d.label2, d.Label2);
    List1 = list("List1", d.List1);
    List2 = list("List2", d.List2);
    List2->setLayoutDirection(Qt::LeftToRight);

    Progress1 = new XP_ProgressBar(host);
    Progress1->setObjectName(QStringLiteral("Progress1"));
    Progress1->setColor(49152);
    place(Progress1, d.Progress1);
    // Stays hidden until copy or print shows it; their Restore guards hide it again.
    Progress1->hide();

    lblLabels0 = label("lblLabels(0)", d.boxLabel0, d.lblLabels0);
    txtVersalie = new QLineEdit(host);
    txtVersalie->setObjectName(QStringLiteral("txtVersalie"));
    txtVersalie->setMaxLength(25);
    txtVersalie->setFont(sansFont());
    txtVersalie->installEventFilter(this);
    // A copy, because QString::remove changes the string in place; "Versalienhöhe:" is passed as
    // "Versalienhöhe" and the design's label stays unchanged.
    QString fieldName = d.boxLabel0;
    keepToWindows1252(txtVersalie, fieldName.remove(QLatin1Char(':')),
                      QStringLiteral("Brivex.pdb"));
    place(txtVersalie, d.txtVersalie);

    lblLabels1 = label("lblLabels(1)", d.boxLabel1, d.lblLabels1);
    // The box labels show their whole text in the fonts found here ("Nettopreis
    // p. qm:" needs a little more than its design width); the gap before
    // their fields leaves room for it.
    for (QLabel *l : {lblLabels0, lblLabels1})
        l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
    txtpreis = new QLineEdit(host);
    txtpreis->setObjectName(QStringLiteral("txtpreis"));
    // Ten characters bound the price text before m_rows sees it.
    txtpreis->setMaxLength(10);
    txtpreis->setFont(sansFont());
    txtpreis->installEventFilter(this);
    place(txtpreis, d.txtpreis);

    Label3 = label("Label3", QStringLiteral("Eintrag: 0/0"), d.Label3);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    // The counter sizes itself, growing to the left from its right edge.
    {
        const QRect g = twipsToPixels(d.Label3);
        const int w = std::max(g.width(), Label3->sizeHint().width() + 30);
        Label3->setGeometry(g.right() + 1 - w, g.top(), w, g.height());
    }

    cmdUpdate = button("cmdUpdate", QStringLiteral("A&lles löschen"), d.cmdUpdate);
    cmdDelete = button("cmdDelete", QStringLiteral("&Löschen"), d.cmdDelete);
    Command1 = button("Command1", QStringLiteral("&Einfügen"), d.Command1);
    cmdAdd = button("cmdAdd", QStringLiteral("&Hinzufügen"), d.cmdAdd);
    Command5 = button("Command5", QStringLiteral("&Drucken"), d.Command5);
    Command3 = button("Command3", QStringLiteral("Preisliste zur Zwischenablage"), d.Command3);
    Command2 = button("Command2", QStringLiteral("&OK"), d.Command2);
    // The name and price fields catch Enter themselves in eventFilter, so OK takes Enter only from
    // other controls.
    Command2->setDefault(true);
    if (d.buttonTooltips) {
        cmdAdd->setToolTip(QStringLiteral("Eintrag hinzufügen"));
        Command1->setToolTip(QStringLiteral("Eintrag einfügen"));
        cmdDelete->setToolTip(QStringLiteral("Eintrag löschen"));
        Command3->setToolTip(QStringLiteral(
            "Kopiert die gesamte Preisliste in die Zwischenablage und kann von dort z.B. in eine "
            "Textverarbeitung übertragen werden"));
        Command5->setToolTip(QStringLiteral("Drucken"));
    }

    // Hidden plain-text buffer: buildText writes the finished list into it, copy reads it back and
    // print prints its document.
    rtfMem = new QTextEdit(host);
    rtfMem->setObjectName(QStringLiteral("rtfMem"));
    rtfMem->setAcceptRichText(false);
    rtfMem->setFont(fixedsysFont()); // monospaced in both windows, so the columns line up
    place(rtfMem, d.rtfMem);
    rtfMem->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ticks every 500 ms from the end of build on, before any read, and keep the counter and
    // Insert button current.
    Timer1->setInterval(500);

    // Has no menu bar; eventFilter pops it up on a right press in either list.
    mnuBearbeiten = new QMenu(d.menuCaption, host);
    mnuBearbeiten->setObjectName(QStringLiteral("mnuBearbeiten"));
    auto item = [&](const char *name, const QString &text) {
        auto *a = mnuBearbeiten->addAction(text);
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    mnuHinzufügen = item("mnuHinzufügen", QStringLiteral("&Hinzufügen"));
    mnuEinfügen = item("mnuEinfügen", QStringLiteral("&Einfügen"));
    mnuLöschen = item("mnuLöschen", QStringLiteral("&Löschen"));
    mnuClearAll = item("mnuClearAll", QStringLiteral("&Alles löschen"));

    // A pop-up item presses its button only while that button is enabled.
    connect(mnuHinzufügen, &QAction::triggered, this, [this] {
        if (cmdAdd->isEnabled())
            cmdAdd_Click();
    });
    connect(mnuEinfügen, &QAction::triggered, this, [this] {
        if (Command1->isEnabled())
            Command1_Click();
    });
    // Delete and clear run whatever the button state is; their handlers refuse through m_rows or
    // ask first.
    connect(mnuLöschen, &QAction::triggered, this, [this] { cmdDelete_Click(); });
    connect(mnuClearAll, &QAction::triggered, this, [this] { cmdUpdate_Click(); });

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // A row counts as selected when it is highlighted (the current row that a
    // list gets with the focus is no selection).
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_syncing)
            listClicked(selectedRowOf(List1));
    });
    connect(List2, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_syncing)
            listClicked(selectedRowOf(List2));
    });
    // Uses List1's highlighted row in enterChangeMode; a double click in List2 works as well
    // because listClicked has already highlighted the same row in List1.
    auto dbl = [this](QListWidgetItem *) { enterChangeMode(); };
    connect(List1, &QListWidget::itemDoubleClicked, this, dbl);
    connect(List2, &QListWidget::itemDoubleClicked, this, dbl);

    // Scrolling one list scrolls the other.
    connect(List1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { Control_Scroll(List1); });
    connect(List2->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { Control_Scroll(List2); });

    // Insert waits for a selected row; listClicked, syncModeControls and the timer enable it
    // later.
    Command1->setEnabled(false);
    Timer1->start();
}

// ---------------------------------------------------------------- reading

bool PriceListEditor::readList() {
    // Set only when the body reaches its end; an incomplete read still returns true after
    // reporting, while a throw caught by trapErrors returns false.
    bool ok = false;
    trapErrors(m_design.readLabel, [&] {
        // Emptied before reading, so a throw from ReadPriceList leaves empty lists and add mode
        // rather than the previous rows.
        m_rows.clear();
        m_editMode = 0;
        refillLists();
        Progress1->hide();
        const PriceListReadResult r = ReadPriceList(m_design.kind);
        m_rows.load(r.list.names, r.list.cells);
        refillLists();
        // Command2_Click asks before saving while this is false, since saving would drop the rows
        // that could not be read.
        m_readComplete = r.complete();
        m_readFailure = r.failureText();
        setChangeCaptions(false);
        syncModeControls();
        Command1->setEnabled(m_rows.selected() >= 0);
        // For example, with copyMinRows 2 a list of one row keeps copy disabled, while the foil
        // list's 1 allows it.
        Command3->setEnabled(m_rows.count() >= m_design.copyMinRows);
        updateCounter();
        ok = true;
        if (!m_readComplete) {
            // Reported like any failed read; the rows that could be read are
            // shown, and OK will not write them over the file.
            handleError(AppError(err::InvalidArgument, m_readFailure), m_design.readLabel);
        }
    });
    return ok;
}

// Raising m_syncing keeps clear and addItems from reaching listClicked. The counter is lowered
// again before selectRow, which raises it on its own, so nested guards balance.
void PriceListEditor::refillLists() {
    ++m_syncing;
    List1->clear();
    List2->clear();
    List1->addItems(m_rows.names());
    List2->addItems(m_rows.cells());
    --m_syncing;
    selectRow(m_rows.selected());
}

// -------------------------------------------------------------- selection

void PriceListEditor::selectRow(int row) {
    // Applied to both lists so they always highlight the same row. For -1 both the current row and
    // the highlight are cleared, and the selection signals this fires are held back by m_syncing.
    ++m_syncing;
    for (QListWidget *l : {List1, List2}) {
        if (row < 0) {
            l->setCurrentRow(-1);
            l->clearSelection();
        } else {
            l->setCurrentRow(row);
        }
    }
    --m_syncing;
}

// m_rows.select decides the final selection, and both lists are then set to it rather than to the
// clicked row. onSelectionClick runs after tryStep, even if the step failed.
void PriceListEditor::listClicked(int row) {
    tryStep([&] {
        m_rows.select(row);
        selectRow(m_rows.selected());
        Command1->setEnabled(m_rows.selected() >= 0 || m_rows.changeMode());
    });
    if (onSelectionClick)
        onSelectionClick();
}

// Setting the other list's value fires its valueChanged and calls Control_Scroll again; m_syncing
// makes that call return at once, so scrolling does not bounce between the lists.
void PriceListEditor::Control_Scroll(QWidget *list) {
    tryStep([&] {
        if (m_syncing)
            return;
        ++m_syncing;
        if (list == List1)
            List2->verticalScrollBar()->setValue(List1->verticalScrollBar()->value());
        else
            List1->verticalScrollBar()->setValue(List2->verticalScrollBar()->value());
        --m_syncing;
    });
}

// -------------------------------------------------------------- the modes

void PriceListEditor::setChangeCaptions(bool change) {
    // The insert button and its menu item share one caption: "&Ändern" while a row is being
    // changed, "&Einfügen" otherwise.
    const QString caption = change ? QStringLiteral("&Ändern") : QStringLiteral("&Einfügen");
    Command1->setText(caption);
    mnuEinfügen->setText(caption);
}

// Captions, enabled buttons and the shared flag always follow the rows' mode.
void PriceListEditor::syncModeControls() {
    const bool change = m_rows.changeMode();
    // m_editMode mirrors m_rows.changeMode() as 1 or 0 and is never set on its own elsewhere after
    // a read.
    m_editMode = change ? 1 : 0;
    setChangeCaptions(change);
    // Add is off in change mode, so a changed row can only be confirmed through Command1 or Enter
    // in the price field.
    cmdAdd->setEnabled(!change);
    if (m_design.okOffInChangeMode)
        Command2->setEnabled(!change);
    Command1->setEnabled(m_rows.selected() >= 0 || change);
}

// Same right-anchored sizing as in build, without the extra 30 pixels; the width never drops below
// the design width.
void PriceListEditor::updateCounter() {
    Label3->setText(m_rows.counterText());
    const QRect g = twipsToPixels(m_design.Label3);
    const int w = std::max(g.width(), Label3->sizeHint().width());
    Label3->setGeometry(g.right() + 1 - w, g.top(), w, g.height());
}

// ---------------------------------------------------------------- editing

void PriceListEditor::cmdAdd_Click() {
    // m_rows.add runs first; on Refused it beeps and the list widgets stay as they are. Otherwise
    // m_rows has already appended the row, so last() is the new entry in both columns.
    trapErrors(m_design.addLabel, [&] {
        if (m_rows.add(txtVersalie->text(), txtpreis->text()) == RowResult::Refused) {
            dlg::Beep();
            return;
        }
        ++m_syncing;
        List1->addItem(m_rows.names().last());
        List2->addItem(m_rows.cells().last());
        --m_syncing;
        selectRow(m_rows.selected());
        updateCounter();
        if (m_design.copyOnAfterAdd)
            Command3->setEnabled(true);
        syncModeControls();
        if (onSelectionClick)
            onSelectionClick();
    });
}

// Change mode is read before the call because insertOrChange may leave it, and the list update
// below depends on which case ran.
void PriceListEditor::Command1_Click() {
    trapErrors(m_design.insertLabel, [&] {
        const bool change = m_rows.changeMode();
        const int before = m_rows.count();
        RowResult r = RowResult::Refused;
        try {
            r = m_rows.insertOrChange(txtVersalie->text(), txtpreis->text());
        } catch (...) {
            syncModeControls(); // a failed change stays a change, consistently
            throw;
        }
        if (r == RowResult::Refused) {
            syncModeControls();
            dlg::Beep();
            return;
        }
        // A change rewrites the selected row's text in both lists in place; the row count stays
        // the same.
        if (change) {
            const int row = m_rows.selected();
            List1->item(row)->setText(m_rows.names().at(row));
            List2->item(row)->setText(m_rows.cells().at(row));
        } else if (m_rows.count() == before + 1) {
            const int at = m_rows.selected() - 1;
            ++m_syncing;
            List1->insertItem(at, m_rows.names().at(at));
            List2->insertItem(at, m_rows.cells().at(at));
            --m_syncing;
        }
        selectRow(m_rows.selected());
        updateCounter();
        syncModeControls();
        // The selected row was placed anew (a changed price, a row moved down).
        if (onSelectionClick)
            onSelectionClick();
    });
}

// Reads the row from List1 and lets m_rows.enterChange fill name and price. A refusal beeps, and a
// throw only beeps, with no report and no error label.
void PriceListEditor::enterChangeMode() {
    try {
        const int row = selectedRowOf(List1);
        m_rows.select(row);
        QString name, price;
        if (m_rows.enterChange(&name, &price) == RowResult::Refused) {
            dlg::Beep();
            return;
        }
        selectRow(row);
        // The price is set before the name, so the name field ends up focused with its whole text
        // selected, ready to retype.
        txtpreis->setText(price);
        txtVersalie->setText(name);
        txtVersalie->setFocus();
        txtVersalie->selectAll();
        syncModeControls();
    } catch (...) {
        dlg::Beep();
    }
}

void PriceListEditor::cmdDelete_Click() {
    trapErrors(m_design.deleteLabel, [&] {
        // Taken before remove, which moves the selection; this index is the one dropped from both
        // lists.
        const int row = m_rows.selected();
        if (m_rows.remove() == RowResult::Refused) {
            dlg::Beep();
            return;
        }
        ++m_syncing;
        // takeItem gives up ownership of the item, so it is deleted here.
        delete List1->takeItem(row);
        delete List2->takeItem(row);
        --m_syncing;
        selectRow(m_rows.selected());
        updateCounter();
        syncModeControls();
        if (onSelectionClick)
            onSelectionClick(); // the row before is selected now
    });
}

void PriceListEditor::cmdUpdate_Click() {
    trapErrors(m_design.clearLabel, [&] {
        // Asks only when rows exist; any answer but Yes leaves the rows untouched. With no rows it
        // just resets the counter and controls.
        if (m_rows.count() > 0) {
            dlg::Beep();
            if (dlg::MsgBox(QStringLiteral("Sind Sie sicher das Sie alle Werte entfernen möchten?"),
                            dlg::YesNo, QStringLiteral("Alle Preise löschen")) != dlg::Yes)
                return;
            m_rows.clear();
            refillLists();
        }
        Label3->setText(QStringLiteral("Eintrag: 0/0"));
        syncModeControls();
    });
}

void PriceListEditor::Command2_Click() {
    trapErrors(m_design.okLabel, [&] {
        // Only after a read that did not finish; the dialog offers the second button as default.
        if (!m_readComplete) {
            // Saving drops the rows that could not be read: only with the
            // user's consent, so a damaged list can still be repaired here.
            const int answer = dlg::MsgBox(
                QStringLiteral("Die Preisliste konnte nicht vollständig gelesen werden.") +
                    QStringLiteral("\r\n\r\n") + m_readFailure + QStringLiteral("\r\n\r\n") +
                    QStringLiteral(
                        "Beim Speichern werden diese Zeilen aus der Preisliste entfernt. "
                        "Trotzdem speichern?"),
                dlg::YesNo + dlg::Exclamation + dlg::Default2, QStringLiteral("Preisliste"));
            if (answer != dlg::Yes)
                return;
        }
        // Writes the rows exactly as m_rows holds them. If WritePriceList throws, trapErrors
        // reports it and onSaved is not called.
        PriceList list;
        list.names = m_rows.names();
        list.cells = m_rows.cells();
        WritePriceList(m_design.kind, list);
        if (onSaved)
            onSaved();
    });
}

// Empties both fields only; the rows and the change mode stay as they are.
void PriceListEditor::clearBoxes() {
    tryStep([&] {
        txtVersalie->clear();
        txtpreis->clear();
    });
}

void PriceListEditor::Timer1_Timer() {
    // Refreshes the counter and the Insert button every tick, with a fixed "0/0" for an empty
    // list, then hands over to onTimerTick.
    auto tick = [&] {
        if (m_rows.count() == 0)
            Label3->setText(QStringLiteral("Eintrag: 0/0"));
        else
            updateCounter();
        Command1->setEnabled(m_rows.selected() >= 0 || m_rows.changeMode());
        if (onTimerTick)
            onTimerTick();
    };
    if (m_design.timerReportsErrors)
        trapErrors(m_design.timerLabel, tick);
    else
        tryStep(tick);
}

// -------------------------------------------------- clipboard and printer

void PriceListEditor::buildText(bool withProgress) {
    rtfMem->setAlignment(Qt::AlignLeft);
    // Left empty without progress, so buildPriceListText gets an empty function.
    std::function<void(int)> step;
    if (withProgress)
        step = [this](int i) { Progress1->setValue(i); };
    // Laid out from names, cells and the HeightUnit setting; the hidden buffer then holds the text
    // for copy and print.
    const QString text =
        buildPriceListText(m_rows.names(), m_rows.cells(), m_settings.HeightUnit, step);
    rtfMem->setPlainText(text);
}

void PriceListEditor::Command3_Click() {
    // Declared before the wait cursor is set; setOverrideCursor follows at once, so every exit
    // restores the cursor exactly once.
    Restore restore{[this] {
        Progress1->hide();
        QApplication::restoreOverrideCursor();
    }};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    trapErrors(m_design.copyLabel, [&] {
        Progress1->setValue(0);
        Progress1->setMin(0);
        // The bar runs over row indexes: 10 rows give 0 to 9, while 0 or 1 rows still give a
        // maximum of 1.
        Progress1->setMax(std::max(1, m_rows.count() - 1));
        Progress1->show();
        buildText(true);
        QString text = rtfMem->toPlainText();
        // First folds CRLF to LF so existing pairs are not doubled, then turns every LF into CRLF;
        // for example "a\r\nb\nc" becomes "a\r\nb\r\nc".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(text);
    });
}

void PriceListEditor::Command5_Click() {
    // Disabled so printing cannot start twice; the guard enables it again and hides the bar on
    // every exit.
    Command5->setEnabled(false);
    Restore restore{[this] {
        Command5->setEnabled(true);
        Progress1->hide();
    }};
    trapErrors(m_design.printLabel, [&] {
        // Only the height list shows progress while printing, since printWithProgress is true only
        // in data().
        if (m_design.printWithProgress) {
            Progress1->setMin(0);
            Progress1->setMax(std::max(1, m_rows.count() - 1));
            Progress1->setValue(0);
            Progress1->show();
        }
        buildText(m_design.printWithProgress);
        // The header is the design text followed by today's date in the program's date format.
        const QString header = m_design.printHeader + formatDate(clock::today());
        PrintRichText(*rtfMem->document(), 1440, header, QStringLiteral("Brivex 1.4"),
                      m_design.printFont);
    });
}

// ------------------------------------------------------------- key filters

bool PriceListEditor::filterNameKey(QKeyEvent *e) {
    // Returning true swallows the key and false lets the field handle it. Enter moves the focus to
    // the price field instead of typing anything.
    if (isNonCharacterKey(e))
        return false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        txtpreis->setFocus();
        return true;
    }
    const QString t = e->text();
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        // Backspace (8) passes; any other control character in the key's text, such as a Ctrl
        // key's text, swallows the whole key.
        if (c.unicode() == 8)
            continue;
        if (!isNameChar(c))
            return true; // discarded
    }
    return false;
}

bool PriceListEditor::filterPriceKey(QKeyEvent *e) {
    if (isNonCharacterKey(e))
        return false;
    // Enter confirms the entry: in change mode through Command1's click, which does nothing while
    // that button is disabled, otherwise through the add handler directly. The focus then returns
    // to the name field.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (m_rows.changeMode())
            Command1->click();
        else
            cmdAdd_Click();
        txtVersalie->setFocus();
        return true;
    }
    const QString t = e->text();
    if (t.isEmpty())
        return false;
    const QChar c = t.at(0);
    // A point is typed as a decimal comma, so typing "12.5" gives "12,5".
    if (c == QLatin1Char('.')) {
        txtpreis->insert(QStringLiteral(","));
        return true;
    }
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') ||
        c.unicode() == 8)
        return false;
    // Digits, comma and Backspace pass. Any other key with text sends the focus to List1 and is
    // swallowed.
    if (e->key() == Qt::Key_Backspace)
        return false;
    List1->setFocus();
    return true;
}

// Shows "name = price" for the row under the pointer, with the price trimmed; outside any row the
// tooltip becomes empty.
void PriceListEditor::setTooltipAt(QListWidget *list, const QPoint &pos) {
    tryStep([&] {
        const int row = rowAtPoint(list, pos);
        QString tip;
        if (row >= 0 && row < m_rows.count())
            tip = m_rows.names().at(row) + QStringLiteral(" = ") + m_rows.cells().at(row).trimmed();
        list->setToolTip(tip);
    });
}

bool PriceListEditor::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (watched == txtVersalie || watched == txtpreis) {
        if (type == QEvent::FocusIn) {
            auto *edit = static_cast<QLineEdit *>(watched);
            // Deferred with a zero timer so selectAll runs after the focus change and any mouse
            // click handling; the field as context object drops the call if the field is gone.
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        } else if (type == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            return watched == txtVersalie ? filterNameKey(ke) : filterPriceKey(ke);
        } else if (type == QEvent::ShortcutOverride) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                event->accept();
                return false;
            }
        }
        return false;
    }
    // Enter in List1 enters change mode for its highlighted row. Keys in List2 fall through to the
    // viewport checks and pass unchanged.
    if (watched == List1 && type == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            enterChangeMode();
            return true;
        }
        return false;
    }
    QListWidget *list = nullptr;
    if (watched == List1->viewport())
        list = List1;
    if (watched == List2->viewport())
        list = List2;
    if (!list)
        return false;
    // Any press in either list refreshes Insert and its menu item. A right press opens the pop-up
    // menu at the pointer and is swallowed, so it does not change the selection.
    if (type == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        tryStep([&] {
            const bool on = m_rows.selected() >= 0 || m_rows.changeMode();
            Command1->setEnabled(on);
            mnuEinfügen->setEnabled(on);
        });
        if (me->button() == Qt::RightButton) {
            mnuBearbeiten->popup(me->globalPosition().toPoint());
            return true;
        }
    } else if (type == QEvent::MouseMove) {
        setTooltipAt(list, static_cast<QMouseEvent *>(event)->position().toPoint());
    }
    return false;
}

} // namespace brivex
