/*
 * Implements the appointment planner, one instance at a time: get builds it, or takes the one made
 * ahead by build, and then runs Form_Load once. m_rows holds the current and old appointment rows
 * as sorted strings read from Termine.ini. The two list widgets mirror these rows only after
 * ensureViews has filled them, and addRow, removeRow and clearRows then keep both sides in step by
 * index. A row taken out for a change waits in m_pending until it is added or restored, and
 * Schreibe_neue_Liste writes the lists back. A timer, started at 5000 ms, shows a reminder box for
 * a current row whose moment text matches now, then moves that row to the old list.
 */
#include "extras/frmTermine.h"
#include "platform/AnsiTextValidator.h"
#include "platform/DigitsValidator.h"
#include "platform/HelpersWidgets.h"
#include "platform/IconCache.h"

#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/foundation/SystemReport.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "extras/frmCalendar.h"
#include "extras/frmMsgBox.h"
#include "extras/frmPrintTermine.h"
#include "platform/ClassicFont.h"
#include "platform/ModalRun.h"
#include "platform/PaintHold.h"
#include "platform/Sound.h"
#include "platform/Units.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

namespace brivex {

using namespace appointments;

namespace {
// The one loaded planner; the QPointer turns null when the dialog is deleted, so get then builds a
// new one.
QPointer<frmTermine> g_instance;
// Set by build and handed over to g_instance by get, which clears it.
QPointer<frmTermine> g_built; // built ahead, not loaded yet
// Told whether current appointments remain after a load, a tick, the print dialog and OK; while
// unset, no one is told.
std::function<void(bool)> g_currentHook;
// Parent of the print dialog and the reminder boxes instead of the planner, which may be hidden at
// the time.
QPointer<QWidget> g_owner;
// Not owned; with none set, the reminder signal counts as off and the sound file as empty.
ProgramSettings *g_settings = nullptr;
bool reminderSignal() { return g_settings && g_settings->ReminderSignal; }
QString reminderSoundFile() { return g_settings ? g_settings->ReminderSoundFile : QString(); }

// cmdMove carries this caption on the current tab and kRecreateCaption on the old tab; its click
// handler branches on the same tab index.
const QString kMoveCaption = QStringLiteral("&Verschiebe zu Alte Termine");
const QString kRecreateCaption = QStringLiteral("&Neu anlegen");

void tellCurrent(bool any) {
    if (g_currentHook)
        g_currentHook(any);
}

QString storeTitle() { return settings::appTitle(); }

using placement::place;
using placement::px;

QFont sansSerif(bool bold = false) {
    QFont f = classicSansFont();
    f.setBold(bold);
    return f;
}
QFont arial() {
    QFont f = arialFace();
    f.setPointSizeF(8.25);
    return f;
}

// Plain text, so a caption is shown exactly as written; the centred form is used for the
// separators between the date and time fields.
QLabel *label(QWidget *parent, const QString &text, int l, int t, int w, int h, bool bold = false,
              bool centred = false) {
    auto *lb = new QLabel(text, parent);
    lb->setFont(sansSerif(bold));
    lb->setTextFormat(Qt::PlainText);
    if (centred)
        lb->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(lb, l, t, w, h);
    return lb;
}

// A short pause after the signal, before the box: a counting loop in which
// nothing else runs.
void signalPause() {
    // volatile makes each of the 10,000,001 stores happen, so the loop really runs; its length
    // depends on the machine, and no events are handled meanwhile.
    volatile long sink = 0;
    for (long i = 0; i <= 10000000; ++i)
        sink = i;
    (void)sink;
}

// The field texts the add step reads.
struct FieldRule {
    // The table holds only the names of the five date and time fields, and ruleOf finds a rule by
    // a field's objectName.
    const char *name;
    int top;   // highest value while typing (0: none)
    bool year; // four digits, at least 1990
};
// top is the highest value clampWhileTyping lets stand; the year has none, and its flag only
// matters when padOnLeave runs at focus-out.
constexpr FieldRule kFieldRules[] = {{"Stunden", 23, false},
                                     {"Minuten", 59, false},
                                     {"Tage", 31, false},
                                     {"Monate", 12, false},
                                     {"Jahre", 0, true}};

const FieldRule *ruleOf(const QString &name) {
    for (const FieldRule &r : kFieldRules)
        if (name == QLatin1String(r.name))
            return &r;
    return nullptr;
}
} // namespace

// Form_Load runs only here, once per instance, so build constructs the window without reading the
// file or showing any reminder.
frmTermine *frmTermine::get() {
    if (!g_instance) {
        g_instance = g_built ? g_built.data() : new frmTermine;
        g_built = nullptr;
        g_instance->Form_Load();
    }
    return g_instance;
}

void frmTermine::setOwnerWindow(QWidget *owner) { g_owner = owner; }
void frmTermine::setSettings(ProgramSettings *settings) { g_settings = settings; }
// The pointer is cleared only when it is the one registered, so dropping another settings object
// leaves the current one in place.
void frmTermine::dropSettings(const ProgramSettings *settings) {
    if (g_settings == settings)
        g_settings = nullptr;
}

// Nothing is built while an instance exists or one is waiting, so build never makes a second
// planner.
void frmTermine::build() {
    if (!g_instance && !g_built)
        g_built = new frmTermine;
}

bool frmTermine::isLoaded() { return !g_instance.isNull(); }

// Either pointer may be null; both QPointers become null after the delete.
void frmTermine::unload() {
    delete g_instance.data();
    delete g_built.data();
}

bool frmTermine::hasCurrentAppointments() const { return !m_rows.current.isEmpty(); }

// The constructor leaves the timer at interval 0 and stopped, so no tick happens until this, Ende
// or Form_Unload starts it.
void frmTermine::startReminders() {
    m_timer1->setInterval(5000);
    m_timer1->start();
}

void frmTermine::stopReminders() { m_timer1->stop(); }

// Unlike setFieldsToNow, each field reads the clock anew, so at a minute's end the fields can come
// from two readings.
void frmTermine::presetToNow() {
    // Each field from a fresh reading of the clock; a field that fails is left.
    const std::pair<QComboBox *, const char *> fields[] = {
        {Stunden, "HH"}, {Minuten, "mm"}, {Tage, "dd"}, {Monate, "MM"}, {Jahre, "yyyy"}};
    for (const auto &field : fields)
        tryStep([&field] {
            field.first->setCurrentText(clock::now().toString(QString::fromLatin1(field.second)));
        });
}

void frmTermine::setCurrentAppointmentsHook(std::function<void(bool)> hook) {
    g_currentHook = std::move(hook);
}

QString frmTermine::appointmentsFile() { return programFile(QStringLiteral("Termine.ini")); }

frmTermine::frmTermine(QWidget *parent) : EscIgnoringDialog(parent) {
    setObjectName(QStringLiteral("frmTermine"));
    setWindowTitle(QStringLiteral("Terminplaner"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(px(6000), px(6120));
    setFont(arial());
    buildControls();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(0);
    connect(m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void frmTermine::buildControls() {
    auto *frame = new QGroupBox(this);
    frame->setFont(sansSerif());
    place(frame, 105, 30, 4335, 945);
    // The caption above names the five fields at once; each field speaks its own.
    auto combo = [&](const char *name, const char *spoken, int left, int width) {
        // Each field is an editable combo box whose list only offers choices; NoInsert keeps typed
        // values out of that list.
        auto *c = new QComboBox(frame);
        c->setObjectName(QString::fromUtf8(name));
        c->setAccessibleName(QString::fromUtf8(spoken));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFont(sansSerif());
        place(c, left, 480, width, 315);
        QLineEdit *edit = c->lineEdit();
        // Digits only, however the text comes in (typing, pasting, dropping).
        edit->setValidator(new DigitsValidator(edit));
        // The focus goes to the combo box (its line edit only gets the
        // events passed on, past any filter): the field rules listen there.
        c->installEventFilter(this);
        // All five names are in kFieldRules, so rule is never null in the lambda below.
        const FieldRule *rule = ruleOf(c->objectName());
        // The text is set back only when clamping changed it; the combo box is the receiver
        // context, so the connection ends with the field.
        connect(c, &QComboBox::editTextChanged, c, [c, rule](const QString &text) {
            const QString clamped = clampWhileTyping(text, rule->top);
            if (clamped != text)
                c->setEditText(clamped);
        });
        return c;
    };
    Stunden = combo("Stunden", "Stunde", 360, 615);
    label(frame, QStringLiteral(":"), 960, 525, 135, 255, true, true);
    Minuten = combo("Minuten", "Minute", 1080, 615);
    Tage = combo("Tage", "Tag", 1995, 615);
    label(frame, QStringLiteral("."), 2610, 600, 105, 195, true, true);
    Monate = combo("Monate", "Monat", 2715, 615);
    label(frame, QStringLiteral("."), 3330, 600, 105, 195, true, true);
    Jahre = combo("Jahre", "Jahr", 3435, 735);
    // The caption above the fields, a word over each field: each word is the
    // label that names its field for screen readers.
    for (QComboBox *field : {Stunden, Minuten, Tage, Monate, Jahre}) {
        // Made with width 0 and then laid over its field, each word spans exactly its field's x
        // and width; the word is the field's accessible name, e.g. "Stunde" over Stunden.
        QLabel *word = label(frame, field->accessibleName(), 0, 240, 0, 255);
        word->setGeometry(field->x(), word->y(), field->width(), word->height());
        word->setBuddy(field);
    }

    Command1 = new QPushButton(QStringLiteral("&Kalender"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(sansSerif());
    // The cache key names this icon; the lambda builds it only when the cache lacks it, from the
    // theme with the style's icon as fallback.
    Command1->setIcon(iconcache::icon(QStringLiteral("planner:x-office-calendar"), {24}, [this] {
        return QIcon::fromTheme(QStringLiteral("x-office-calendar"),
                                style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    }));
    Command1->setIconSize(QSize(24, 24));
    Command1->setToolTip(QStringLiteral("Zur Jahresübersicht"));
    place(Command1, 4560, 120, 1335, 855);

    label(this, QStringLiteral("Terminbeschreibung:        (max. 150 Zeichen)"), 150, 1050, 3360,
          225);
    TerminText = new QLineEdit(this);
    TerminText->setObjectName(QStringLiteral("TerminText"));
    TerminText->setFont(sansSerif());
    TerminText->setMaxLength(MaxDescription);
    TerminText->setToolTip(QStringLiteral("Text, der den Termin beschreibt"));
    TerminText->installEventFilter(this);
    keepToWindows1252(TerminText, QStringLiteral("Terminbeschreibung"),
                      QStringLiteral("Termine.ini"));
    place(TerminText, 120, 1305, 5760, 315);

    auto button = [&](const char *name, const QString &caption, int l, int t, int w, int h,
                      bool arialFace) {
        // Only cmdMove is made a WrapButton; every other button from this helper is a plain push
        // button.
        QPushButton *b = qstrcmp(name, "cmdMove") == 0 ? new WrapButton(caption, this, 2)
                                                       : new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setFont(arialFace ? arial() : sansSerif());
        b->setAutoDefault(false);
        place(b, l, t, w, h);
        return b;
    };
    Command4 = button("Command4", QStringLiteral("&Alles Löschen"), 120, 1680, 1215, 450, true);
    cmdMove = button("cmdMove", kMoveCaption, 1800, 1680, 1230, 450, true);
    loeschen = button("loeschen", QStringLiteral("&Löschen"), 3240, 1680, 1215, 450, false);
    loeschen->setToolTip(QStringLiteral("Entfernt den angewählten Termin"));
    Erzeugen = button("Erzeugen", QStringLiteral("&Hinzufügen"), 4680, 1680, 1215, 450, false);
    Erzeugen->setToolTip(QStringLiteral("Erzeugt einen Termin nach den obigen Angaben"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setFont(sansSerif());
    place(SSTab1, 120, 2280, 5775, 3135);
    // Each tab page carries three column headings, a rule and a list. The list's viewport is
    // filtered and tracks the mouse, so move events arrive without a pressed button and the row
    // tooltip can follow the pointer.
    auto page = [&](const char *listName, const QString &caption) {
        auto *p = new QWidget;
        auto *rule = new QFrame(p);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        place(rule, 120, 420, 5520, 30);
        label(p, QStringLiteral("Datum"), 165, 200, 900, 225);
        label(p, QStringLiteral("Uhrzeit"), 1125, 200, 700, 225);
        label(p, QStringLiteral("Terminbeschreibung"), 1845, 200, 2000, 225);
        auto *list = new QListWidget(p);
        list->setObjectName(QString::fromUtf8(listName));
        list->setFont(arial());
        list->setUniformItemSizes(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->viewport()->installEventFilter(this);
        list->viewport()->setMouseTracking(true);
        place(list, 120, 480, 5535, 2160);
        SSTab1->addTab(p, caption);
        return list;
    };
    // Tab 0 holds the current list and tab 1 the old one; the click handlers choose their list
    // from SSTab1's index in the same way.
    m_liste = page("Liste", QStringLiteral("Aktuelle Termine"));
    m_list1 = page("List1", QStringLiteral("Alte Termine"));

    Command2 = button("Command2", QStringLiteral("&Drucken"), 120, 5520, 1575, 495, false);
    Command2->setToolTip(QStringLiteral("Drucken"));
    m_checkBeep = new QCheckBox(QStringLiteral("&Signal bei Erinnerung"), this);
    m_checkBeep->setObjectName(QStringLiteral("Check_Beep"));
    m_checkBeep->setFont(sansSerif());
    m_checkBeep->setChecked(true);
    m_checkBeep->setToolTip(QStringLiteral("Wenn aktiviert, ertönt Signal bei fälligem Termin "));
    place(m_checkBeep, 2160, 5610, 2100, 270);
    Ende = button("Ende", QStringLiteral("&OK"), 4335, 5520, 1575, 495, false);
    Ende->setDefault(true);
    Ende->setAutoDefault(true);

    mnuBearbeiten = new QMenu(QStringLiteral("Barbeiten"), this);
    mnuBearbeiten->setObjectName(QStringLiteral("mnuBearbeiten"));
    auto item = [&](const char *name, const QString &caption) {
        QAction *a = mnuBearbeiten->addAction(caption);
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    mnuHinzufügen = item("mnuHinzufügen", QStringLiteral("&Hinzufügen"));
    mnuLöschen = item("mnuLöschen", QStringLiteral("&Löschen"));
    mnuMove = item("mnuMove", QStringLiteral("&Verschieben"));
    mnClearAll = item("mnClearAll", QStringLiteral("&Alles Löschen"));

    connect(Erzeugen, &QPushButton::clicked, this, [this] { Erzeugen_Click(); });
    connect(mnuHinzufügen, &QAction::triggered, this, [this] { Erzeugen_Click(); });
    connect(loeschen, &QPushButton::clicked, this, [this] { loeschen_Click(); });
    connect(mnuLöschen, &QAction::triggered, this, [this] { loeschen_Click(); });
    connect(cmdMove, &QPushButton::clicked, this, [this] { cmdMove_Click(); });
    connect(mnuMove, &QAction::triggered, this, [this] { cmdMove_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(mnClearAll, &QAction::triggered, this, [this] { Command4_Click(); });
    connect(Ende, &QPushButton::clicked, this, [this] { Ende_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        // Adding is possible only from the current tab.
        Erzeugen->setEnabled(tab == 0);
        cmdMove->setText(tab == 0 ? kMoveCaption : kRecreateCaption);
    });
    // A change of the box's value sets the signal setting.
    connect(m_checkBeep, &QCheckBox::toggled, this, [](bool on) {
        // The setting follows the box at once; showEvent sets the box from the setting, which only
        // writes the same value back.
        if (g_settings)
            g_settings->ReminderSignal = on;
    });
}

// Returns nullptr for any other name, such as TerminText, which the caller handles itself.
QComboBox *frmTermine::field(const QString &name) const {
    for (QComboBox *c : {Stunden, Minuten, Tage, Monate, Jahre})
        if (c->objectName() == name)
            return c;
    return nullptr;
}

void frmTermine::setFieldsToNow() {
    // One clock reading serves all five fields, so they never mix two moments.
    const QDateTime now = clock::now();
    Stunden->setEditText(now.toString(QStringLiteral("HH")));
    Minuten->setEditText(now.toString(QStringLiteral("mm")));
    Tage->setEditText(now.toString(QStringLiteral("dd")));
    Monate->setEditText(now.toString(QStringLiteral("MM")));
    Jahre->setEditText(now.toString(QStringLiteral("yyyy")));
}

void frmTermine::Form_Load() {
    // The order matters: rows are read, missed ones are moved to the old list with a message each,
    // and the result is saved. Only after that are the combo lists filled and the alarm setting
    // read.
    trapErrors(QStringLiteral("Termine-FormLoad"), [this] {
        setFieldsToNow();

        Liste_füllen();
        // A copy of the lists as first read, taken before the missed rows are moved, to compare
        // with after the save.
        const appointments::Lists read = m_rows;
        Alte_Einträge_löschen();
        bool unchanged = false;
        const bool written = Schreibe_neue_Liste(&unchanged);
        // The second fill reads the file again. Where nothing was missed and
        // the file held the lists already, it is the very file the first
        // fill read, and gives the same lists: a shop's thousands of
        // appointments are not read a second time.
        if (!(written && unchanged && m_rows.current == read.current && m_rows.old == read.old))
            Liste_füllen();

        // addItems into the empty list makes its first item current and replaces the edit text, so
        // the time set above is saved first and then put back.
        auto fill = [](QComboBox *c, int from, int to) {
            const QString text = c->currentText();
            QStringList items;
            items.reserve(to - from + 1);
            for (int i = from; i <= to; ++i)
                items << QString::number(i);
            c->addItems(items); // one insertion for the whole range
            c->setEditText(text);
        };
        fill(Stunden, 0, 23);
        fill(Minuten, 0, 59);
        fill(Tage, 1, 31);
        fill(Monate, 1, 12);
        fill(Jahre, 1990, 2050);

        // The store keeps "1" or "0"; a missing key reads as "1", and any non-zero value turns the
        // box on.
        const int alarm = settings::TextToInt16(
            settings::storeGet(QStringLiteral("AlarmAktiv"), QStringLiteral("1")));
        m_checkBeep->setChecked(alarm != 0);

        updatePrintButton();
    });
}

// --- rows -------------------------------------------------------------------

int frmTermine::addRow(bool old, const QString &text) {
    // insertSorted places the row in its list and returns the index, which the widget uses too, so
    // both keep the same order; before ensureViews only the list changes.
    QStringList &rows = old ? m_rows.old : m_rows.current;
    const int index = insertSorted(rows, text);
    if (m_viewsFilled)
        (old ? m_list1 : m_liste)->insertItem(index, text);
    return index;
}

void frmTermine::removeRow(bool old, int index) {
    QStringList &rows = old ? m_rows.old : m_rows.current;
    // An index out of range changes nothing.
    if (index < 0 || index >= rows.size())
        return;
    rows.removeAt(index);
    if (!m_viewsFilled)
        return;
    QListWidget *list = old ? m_list1 : m_liste;
    delete list->takeItem(index);
    // The list would make a neighbour current and selected, which the next
    // delete or move would then take without the user having picked it.
    list->selectionModel()->clear();
}

void frmTermine::clearRows(bool old) {
    (old ? m_rows.old : m_rows.current).clear();
    if (m_viewsFilled)
        (old ? m_list1 : m_liste)->clear();
}

void frmTermine::ensureViews() const {
    // Until the first call the widgets stay empty and showRows does nothing; after it, addRow,
    // removeRow and clearRows change widget and list together.
    if (m_viewsFilled || !m_liste || !m_list1)
        return;
    m_viewsFilled = true;
    const_cast<frmTermine *>(this)->showRows();
}

void frmTermine::showRows() {
    if (!m_viewsFilled)
        return;
    for (auto [list, rows] :
         {std::pair{m_liste, &m_rows.current}, std::pair{m_list1, &m_rows.old}}) {
        // PaintHold holds the list's painting while it is refilled and repaints once at the end.
        const PaintHold held({list}, PaintHold::Then::Repaint);
        list->clear();
        list->addItems(*rows);
    }
}

int frmTermine::selectedRow(bool old) const {
    if (!m_viewsFilled)
        return -1; // nothing shown, nothing chosen
    // The list allows one selected row at most, and its row number is the index in m_rows because
    // both are kept in step.
    const QListWidget *list = old ? m_list1 : m_liste;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

int frmTermine::AddSorted(QListWidget *list, const QString &text) {
    // For the planner's own lists the row goes through addRow, so m_rows changes too; any other
    // list is searched from the top.
    if (g_instance && (list == g_instance->m_liste || list == g_instance->m_list1)) {
        const int index = g_instance->addRow(list == g_instance->m_list1, text);
        g_instance->updatePrintButton();
        return index;
    }
    int i = 0;
    // A new row goes before the first row that is not smaller, so it comes before any equal row;
    // e.g. between rows a and c, b lands at index 1.
    while (i < list->count() && compareRows(list->item(i)->text(), text) < 0)
        ++i;
    list->insertItem(i, text);
    return i;
}

void frmTermine::updatePrintButton() {
    Command2->setEnabled(!m_rows.current.isEmpty() || !m_rows.old.isEmpty());
}

// --- the store --------------------------------------------------------------

void frmTermine::Liste_füllen() {
    trapErrors(QStringLiteral("modGlobal-Liste_füllen"), [this] {
        // Cleared so that only the unkeepable lines of this read are reported by the next
        // Schreibe_neue_Liste.
        m_notKept.clear();
        m_rows = appointments::load(appointmentsFile(), &m_notKept);
        showRows();
    });
}

bool frmTermine::Schreibe_neue_Liste(bool *fileUnchanged) {
    // Lines the rewrite changes are said once, before the file changes.
    QStringList tell;
    // m_told keeps every line reported so far, so each such line is named only once however often
    // the lists are saved; a line longer than 80 characters is cut to 79 plus an ellipsis.
    for (const QString &line : std::as_const(m_notKept))
        if (!m_told.contains(line))
            tell << (line.size() > 80 ? line.left(79) + QChar(0x2026) : line);
    m_told << m_notKept;
    m_notKept.clear();
    if (!tell.isEmpty())
        dlg::MsgBox(QStringLiteral("Die Datei ") + QDir::toNativeSeparators(appointmentsFile()) +
                        QStringLiteral(" enthält Zeilen, die beim Speichern nicht so bleiben "
                                       "können, wie sie sind:\r") +
                        tell.join(QLatin1Char('\r')) +
                        QStringLiteral("\r\rJeder Termin darin bleibt erhalten und wird unter "
                                       "einer neuen Nummer gespeichert; Zeilen ohne Termin "
                                       "entfallen."),
                    dlg::OkOnly + dlg::Exclamation, storeTitle());
    bool ok = false;
    trapErrors(QStringLiteral("modGlobal-Schreibe_neue_Liste"), [&] {
        QString error;
        int number = 0;
        // A failing save that gives no error number is reported as number 75, and with no text the
        // number's own description is used; the thrown error goes to trapErrors, and ok stays
        // false.
        if (!appointments::save(appointmentsFile(), m_rows, &error, &number, fileUnchanged)) {
            if (number == 0)
                number = 75;
            throw AppError(number, error.isEmpty() ? AppError::describe(number) : error);
        }
        ok = true;
    });
    // True only when the save succeeded; the timer reads the file back only in that case.
    return ok;
}

void frmTermine::signalReminder(const QString &soundFile) {
    // With the signal off there is neither sound nor pause; with it on, a wave file plays if a
    // sound card is present, otherwise a beep sounds, and the pause follows.
    if (!reminderSignal())
        return;
    if (SoundCardPresent())
        sound::PlayWaveFile(soundFile);
    else
        dlg::Beep();
    signalPause();
}

void frmTermine::Alte_Einträge_löschen() {
    // scanMissed gives indexes into the current list: rows whose moment has passed and rows that
    // are no valid appointment.
    const MissedScan scan = scanMissed(m_rows.current, clock::now());
    // Missed appointments use the chime from the Windows folder, not the reminder sound setting.
    const QString chime = QDir::toNativeSeparators(settings::windowsFolderPath() +
                                                   QStringLiteral("/MEDIA/Chimes.wav"));
    for (int i : scan.missed) {
        const QString &row = m_rows.current[i];
        signalReminder(chime);
        dlg::MsgBox(QStringLiteral("Sie haben einen Termin versäumt:\r") + descriptionOf(row),
                    dlg::OkOnly + dlg::Information,
                    QStringLiteral("Termin am ") + datePart(row) + QStringLiteral(" um ") +
                        timePart(row) + QStringLiteral(" Uhr"));
    }
    if (!scan.malformed.empty()) {
        // Kept as they are (the file keeps them); said once, not at every tick.
        QStringList rows;
        for (int i : scan.malformed)
            rows << m_rows.current[i];
        dlg::MsgBox(
            QStringLiteral("Diese Einträge in Termine.ini sind kein gültiger Termin. Sie bleiben "
                           "gespeichert, werden aber nicht erinnert:\r") +
                rows.join(QLatin1Char('\r')),
            dlg::OkOnly + dlg::Exclamation, storeTitle());
    }
    // Move the missed rows, from the last so the earlier indexes stay valid.
    QStringList moved;
    // E.g. with missed rows 1 and 3, row 3 is taken out first and then row 1, and prepending keeps
    // them in their order in moved.
    for (auto it = scan.missed.rbegin(); it != scan.missed.rend(); ++it) {
        moved.prepend(m_rows.current[*it]);
        removeRow(false, *it);
    }
    for (const QString &row : moved)
        addRow(true, row);
    tellCurrent(!m_rows.current.isEmpty());
}

// --- buttons ------------------------------------------------------------------

void frmTermine::restorePending() {
    // The held entry goes back into the list it was taken from, as m_pendingOld records, and the
    // current list becomes usable again.
    if (m_pending.isEmpty())
        return;
    addRow(m_pendingOld, m_pending);
    m_pending.clear();
    TerminText->clear();
    m_liste->setEnabled(true);
    updatePrintButton();
}

bool frmTermine::discardTypedText() {
    if (!TerminText->text().isEmpty()) {
        // Without typed text there is no question; any answer but Yes keeps both the text and the
        // held entry.
        const int answer =
            dlg::MsgBox(QStringLiteral("Sie haben den Termin \"") + TerminText->text() +
                            QStringLiteral("\" nicht hinzugefügt, möchten Sie ihn verwerfen?"),
                        dlg::YesNo + dlg::Question, QStringLiteral("Termin speichern"));
        if (answer != dlg::Yes)
            return false;
    }
    // An entry taken out for a change is not lost with its edited text, nor
    // when its description was emptied.
    restorePending();
    TerminText->clear();
    return true;
}

void frmTermine::Erzeugen_Click() {
    // The views are filled first, so the new row appears in the list and setCurrentRow below gets
    // a matching index.
    ensureViews();
    trapErrors(QStringLiteral("Termine-Erzeugen"), [this] {
        m_liste->setEnabled(true);
        // checkNewEntry reads the five field texts and the description; check.field names the
        // control that gets the focus after a refusal.
        const AddCheck check =
            checkNewEntry({Stunden->currentText(), Minuten->currentText(), Tage->currentText(),
                           Monate->currentText(), Jahre->currentText(), TerminText->text()});
        auto focusField = [&] {
            QWidget *w = check.field == QLatin1String("TerminText")
                             ? static_cast<QWidget *>(TerminText)
                             : field(check.field);
            if (w)
                w->setFocus();
        };
        switch (check.kind) {
        case AddCheck::Incomplete:
            dlg::MsgBox(QStringLiteral("Eingabe unvollständig"), dlg::OkOnly, storeTitle());
            focusField();
            return;
        case AddCheck::BadTime:
            dlg::Beep();
            dlg::MsgBox(QStringLiteral("     Falsche Uhrzeit!"), dlg::OkOnly, storeTitle());
            focusField();
            return;
        case AddCheck::BadDate:
            dlg::Beep();
            dlg::MsgBox(QStringLiteral("     Falsches Datum!"), dlg::OkOnly, storeTitle());
            focusField();
            return;
        case AddCheck::NoText:
            dlg::Beep();
            dlg::MsgBox(QStringLiteral("Keinen Text eingegeben!"), dlg::OkOnly, storeTitle());
            focusField();
            return;
        case AddCheck::Ok:
            break;
        }
        // Only an exact duplicate among the current rows is refused; the old list is not searched.
        if (m_rows.current.contains(check.entry)) {
            dlg::MsgBox(QStringLiteral("Eintrag bereits vorhanden"), dlg::OkOnly,
                        QStringLiteral("Achtung!"));
            return;
        }
        const int index = addRow(false, check.entry);
        // The entry taken out for a change is replaced by the new row, so restorePending must not
        // put it back.
        m_pending.clear();
        m_liste->setCurrentRow(index);
        TerminText->clear();
        TerminText->setFocus();
        updatePrintButton();
    });
}

void frmTermine::Liste_DblClick() {
    ensureViews();
    trapErrors(QStringLiteral("Termine-ListeDblClick"), [this] {
        int row = selectedRow(false);
        if (row < 0) {
            dlg::Beep();
            return;
        }
        // A change still in progress goes back into its list first; the
        // chosen row stays chosen.
        if (!m_pending.isEmpty()) {
            restorePending();
            // Putting the held entry back can shift the rows, so the index is read again.
            row = selectedRow(false);
            if (row < 0)
                return;
        }
        // The row has a fixed layout: day at characters 0–1, month at 3–4, year at 6–9, hour at
        // 13–14, minute at 16–17, and the description from DescriptionStart.
        const QString entry = m_rows.current[row];
        TerminText->setText(entry.mid(DescriptionStart));
        Tage->setEditText(entry.mid(0, 2));
        Monate->setEditText(entry.mid(3, 2));
        Jahre->setEditText(entry.mid(6, 4));
        Stunden->setEditText(entry.mid(13, 2));
        Minuten->setEditText(entry.mid(16, 2));
        m_timer1->stop(); // as the description's focus does
        TerminText->setFocus();
        TerminText->selectAll();
        // The row leaves the lists while it is edited; disabling the list keeps another row from
        // being taken until this one is added or restored.
        removeRow(false, row);
        m_liste->setEnabled(false);
        m_pending = entry;
        m_pendingOld = false;
    });
}

void frmTermine::cmdMove_Click() {
    ensureViews();
    trapErrors(QStringLiteral("Termine-cmdMove"), [this] {
        // On the current tab the selected row just moves to the old list; it is written only at a
        // later save.
        if (SSTab1->currentIndex() == 0) {
            const int row = selectedRow(false);
            if (row < 0)
                return;
            const QString entry = m_rows.current[row];
            addRow(true, entry);
            removeRow(false, row);
            return;
        }
        if (m_rows.old.isEmpty())
            return;
        // On the old tab the button starts a new entry, so a text that was typed but not added is
        // asked about first.
        if (!discardTypedText())
            return;
        const int row = selectedRow(true);
        // The old row is read after discardTypedText, which may have put a held entry back and
        // shifted the rows; with no row chosen the description is cleared.
        TerminText->setText(row >= 0 ? m_rows.old[row].mid(DescriptionStart) : QString());
        setFieldsToNow();
        m_timer1->stop();
        TerminText->setFocus();
        TerminText->selectAll();
        m_liste->setEnabled(false);
        if (row < 0)
            return;
        m_pending = m_rows.old[row];
        m_pendingOld = true;
        // The old row is held with m_pendingOld set, so discarding the change returns it to the
        // old list.
        removeRow(true, row);
        SSTab1->setCurrentIndex(0);
    });
}

void frmTermine::loeschen_Click() {
    ensureViews();
    trapErrors(QStringLiteral("Termine-loeschen"), [this] {
        const bool old = SSTab1->currentIndex() == 1;
        const int row = selectedRow(old);
        if (row < 0)
            return; // nothing chosen: nothing removed unasked
        removeRow(old, row);
        // A delete is saved at once, unlike a move.
        Schreibe_neue_Liste();
        updatePrintButton();
    });
}

void frmTermine::Command4_Click() {
    ensureViews();
    trapErrors(QStringLiteral("Termine-Command4AllesLöschen"), [this] {
        const bool old = SSTab1->currentIndex() == 1;
        if (!(old ? m_rows.old : m_rows.current).isEmpty()) {
            dlg::Beep();
            const int answer =
                old ? dlg::MsgBox(
                          QStringLiteral(
                              "Sind Sie sicher das Sie alle alten Termine entfernen möchten?"),
                          dlg::YesNo, QStringLiteral("Vergangene Termine löschen"))
                    : dlg::MsgBox(
                          QStringLiteral("Sind Sie sicher das Sie alle Termine entfernen möchten?"),
                          dlg::YesNo, QStringLiteral("Termine löschen"));
            if (answer != dlg::Yes)
                return;
            // Only the shown tab's list is cleared, and only after Yes.
            clearRows(old);
        }
        // The save runs even when the list was already empty.
        Schreibe_neue_Liste();
        updatePrintButton();
    });
}

void frmTermine::Ende_Click() {
    trapErrors(QStringLiteral("Termine-Ende"), [this] {
        if (!discardTypedText())
            return;
        // Reminders restart only when current rows exist, at the 5000 ms interval.
        if (!m_rows.current.isEmpty()) {
            tellCurrent(true);
            m_timer1->setInterval(5000);
            m_timer1->start();
        } else {
            tellCurrent(false);
        }
        Schreibe_neue_Liste();
        settings::storeSet(QStringLiteral("AlarmAktiv"),
                           m_checkBeep->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // Hidden, not closed, so the instance and its lists remain for the next get.
        hide();
    });
}

void frmTermine::Form_Unload() {
    trapErrors(QStringLiteral("Termine-cmdDruckerEinrichten"), [this] {
        // Unlike Ende, nothing is asked: a held entry simply goes back into its list.
        restorePending();
        if (!m_rows.current.isEmpty()) {
            m_timer1->setInterval(5000);
            m_timer1->start();
        }
        Schreibe_neue_Liste();
        settings::storeSet(QStringLiteral("AlarmAktiv"),
                           m_checkBeep->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    hide();
}

void frmTermine::Command1_Click() {
    // Modal with the planner as parent; the calendar is destroyed on return.
    frmCalendar w(this);
    modal::show(&w);
}

void frmTermine::Command2_Click() {
    if (m_inModal) {
        // Hiding ends the planner's modal loop; exec() then runs the print
        // dialog and shows the planner again, each loop after the other.
        m_printAsked = true;
        hide();
        return;
    }
    // Shown without exec, the planner hides for the print dialog and then comes back modal.
    hide();
    runPrintDialog();
    modal::show(this);
}

void frmTermine::runPrintDialog() {
    {
        // Parented to the owner, not to the hidden planner; the block ends the dialog before the
        // hook is told.
        frmPrintTermine w(m_rows, g_owner);
        modal::show(&w);
    }
    tellCurrent(!m_rows.current.isEmpty());
}

int frmTermine::exec() {
    for (;;) {
        // m_inModal is true only while the base exec runs, which tells Command2_Click that hiding
        // ends it; the loop returns the result of the first run that ended without a print
        // request.
        m_inModal = true;
        const int result = EscIgnoringDialog::exec();
        m_inModal = false;
        if (!m_printAsked)
            return result;
        m_printAsked = false;
        runPrintDialog();
    }
}

// --- the reminder tick ------------------------------------------------------

void frmTermine::Timer1_Timer() {
    // A tick while a reminder box is open waits for the next one.
    if (m_inTick)
        return;
    // Set before any event is processed: processEvents below and each modal reminder box can
    // deliver further ticks, which then return at once.
    m_inTick = true;
    trapErrors(QStringLiteral("Termine-Timer"), [this] {
        // Now is read once per tick, before processEvents, and compared with the leading
        // MomentLength characters of each row.
        const QString nowText = momentText(clock::now());
        QCoreApplication::processEvents();
        // The count is fixed at the start, and the index check below stops the loop if the list
        // has shrunk since.
        const int count = int(m_rows.current.size());
        for (int i = 0; i < count; ++i) {
            if (i >= m_rows.current.size())
                break;
            // A copy, as the list can change while the box is open.
            const QString entry = m_rows.current[i];
            if (QStringView(entry).left(MomentLength) != nowText)
                continue;
            signalReminder(reminderSoundFile());
            {
                frmMsgBox box(g_owner);
                box.showEntry(entry);
                modal::show(&box);
            }
            // The lists may have changed while the box was open: the row is
            // found again by its text.
            const int at = int(m_rows.current.indexOf(entry));
            if (at < 0)
                continue;
            // The reminded row moves to the old list; after a successful save the file is read
            // again, so m_rows matches what the file holds.
            removeRow(false, at);
            addRow(true, entry);
            if (Schreibe_neue_Liste())
                Liste_füllen();
            updatePrintButton();
        }
        tellCurrent(!m_rows.current.isEmpty());
    });
    m_inTick = false;
}

// --- events -----------------------------------------------------------------

void frmTermine::closeEvent(QCloseEvent *e) {
    // The close box never closes the dialog: the event is ignored, and Form_Unload saves and hides
    // it.
    e->ignore();
    Form_Unload();
}

void frmTermine::showEvent(QShowEvent *e) {
    // The lists are filled before the base showEvent, so they hold their rows when the window
    // first appears.
    ensureViews();
    QDialog::showEvent(e);
    trapErrors(QStringLiteral("Termine-formActivate"), [this] {
        // Each show takes the box from the setting and starts on the current tab.
        m_checkBeep->setChecked(reminderSignal());
        SSTab1->setCurrentIndex(0);
    });
    // Shown, the planner puts the focus into a field as an entry: once the
    // window has its focus back, a date or time field there is selected.
    QTimer::singleShot(0, this, [this] {
        for (QComboBox *c : {Stunden, Minuten, Tage, Monate, Jahre})
            if (c->hasFocus())
                c->lineEdit()->selectAll();
    });
}

bool frmTermine::eventFilter(QObject *watched, QEvent *e) {
    // The date and time fields.
    for (QComboBox *c : {Stunden, Minuten, Tage, Monate, Jahre}) {
        if (!c || watched != c)
            continue;
        if (e->type() == QEvent::KeyPress) {
            // A typed character other than a digit is dropped before the
            // field sees it, so it changes nothing, not even the selection.
            const auto *ke = static_cast<QKeyEvent *>(e);
            const QString typed = ke->text();
            // Keys with Ctrl, Alt or Meta pass, e.g. copy and paste; otherwise only a printable
            // non-digit is swallowed, so "a" is dropped while "5" and Backspace reach the field.
            if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            return !typed.isEmpty() && typed[0].isPrint() && !typed[0].isDigit();
        }
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
            return false;
        // The field's own drop-down list and another window taking the
        // keyboard for a while neither enter nor leave the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        if (e->type() == QEvent::FocusIn) {
            // After the click that brought the focus has placed the cursor.
            QTimer::singleShot(0, c->lineEdit(), &QLineEdit::selectAll);
        } else {
            const FieldRule *rule = ruleOf(c->objectName());
            // On leaving, padOnLeave rewrites the text, with the year flag set for Jahre only.
            c->setEditText(padOnLeave(c->currentText(), rule && rule->year));
        }
        return false;
    }
    if (watched == TerminText && e->type() == QEvent::FocusIn) {
        // Entering the description stops reminders; they restart only through Ende, Form_Unload or
        // startReminders.
        m_timer1->stop();
        return false;
    }
    const bool onListe = m_liste && watched == m_liste->viewport();
    const bool onList1 = m_list1 && watched == m_list1->viewport();
    if (!onListe && !onList1)
        return QDialog::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(e);
        // The menu offers adding only in the current list; the right-button press is consumed, so
        // the list's selection is not changed before the menu appears.
        mnuHinzufügen->setEnabled(onListe);
        if (me->button() == Qt::RightButton) {
            mnuBearbeiten->popup(me->globalPosition().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Only the current list reacts to a double click; the old list passes it on.
        if (onListe) {
            // The press before has selected the row under the mouse.
            QTimer::singleShot(0, this, [this] { Liste_DblClick(); });
        }
        break;
    case QEvent::MouseMove:
        if (onListe) {
            const QListWidgetItem *item =
                m_liste->itemAt(static_cast<QMouseEvent *>(e)->position().toPoint());
            // The tooltip follows the row under the pointer and is emptied between rows.
            m_liste->setToolTip(item ? item->text() : QString());
        }
        break;
    case QEvent::ToolTip:
        if (onListe) {
            // The row under the pointer, whole (the list's own tooltip).
            const auto *he = static_cast<QHelpEvent *>(e);
            if (m_liste->toolTip().isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(he->globalPos(), m_liste->toolTip(), m_liste->viewport());
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace brivex
