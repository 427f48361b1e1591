// Start-up and shut-down of the main window: the initialisation, stage one
// (the Load event: screen test, splash, settings, run-time state), stage two
// (the first tick of tmrLoad: fonts, fixed combos, letter heights, window
// state, planner) and the Unload event with its question about unsaved
// changes.
#include "mainwindow/frmMain.h"

#include "core/foundation/AppState.h"
#include "core/foundation/BarPercent.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/ErrorLog.h"
#include "core/foundation/Helpers.h"
#include "core/foundation/Settings.h"
#include "core/foundation/modGlobal.h"
#include "core/platform/Dialogs.h"
#include "core/platform/InstanceLock.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/SafeWrite.h"
#include "core/platform/UserStore.h"
#include "core/pricelists/PriceList.h"
#include "editor/EditorSide.h"
#include "editor/frmContainer.h"
#include "extras/frmBackup.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "foundation/XP_ProgressBar.h"
#include "foundation/ctlAutoCompleteCombo.h"
#include "foundation/frmWait.h"
#include "foundation/modFont.h"
#include "mainwindow/frmLoading.h"
#include "platform/HelpersWidgets.h"
#include "platform/IconCache.h"
#include "platform/PaintHold.h"
#include "platform/RichBox.h"
#include "platform/StartupMarks.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdio>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <utility>

namespace brivex {

namespace {

void (*g_endHook)() = nullptr;
int g_testScreenWidth = 0;

void hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void pointerNormal() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

int screenWidth() {
    if (g_testScreenWidth > 0)
        return g_testScreenWidth;
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

// Steps the splash's bar. The bar draws only its percentage, so a step that
// leaves the percentage as it is would redraw the same picture: it is passed
// over.
void stepBar(XP_ProgressBar *bar, int value) {
    if (!bar)
        return;
    if (barPercent(value, bar->Min(), bar->Max()) == bar->storedPercent())
        return;
    bar->setValue(value);
}

// Lets pending window events run between the steps of a long loop. A run
// costs some 20 microseconds even when no event waits (and more when it
// draws the splash anew), which over the several hundred fonts of a sign
// maker's machine would hold up the start by several milliseconds: the
// first call runs them, and after a run the next comes when a few
// milliseconds have passed, so no event waits longer than that.
class PendingEvents {
  public:
    void run() {
        if (m_last.isValid() && m_last.nsecsElapsed() < Interval)
            return;
        QCoreApplication::processEvents();
        m_last.start();
    }

  private:
    static constexpr qint64 Interval = 4'000'000; // ns
    QElapsedTimer m_last;
};

// Runs then once the window's first frame is on the screen: after the
// first paint of a widget of the window has been handed to the display (and
// after whatever else that paint posted, such as a measurement of it). A
// window that draws no frame for a while (kept hidden or minimised by the
// window manager) gets then run after a second all the same.
class AfterFirstFrame : public QObject {
  public:
    AfterFirstFrame(QWidget *window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { frameDrawn(); });
    }

    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint && !m_drawn && m_window && m_window->isVisible() &&
            o->isWidgetType() && static_cast<QWidget *>(o)->window() == m_window)
            frameDrawn();
        return false;
    }

  private:
    void frameDrawn() {
        if (std::exchange(m_drawn, true))
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        // Twice posted: the paint's own posted work runs first.
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(0, this, [this] {
                const std::function<void()> then = std::move(m_then);
                deleteLater();
                if (then)
                    then();
            });
        });
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_then;
    bool m_drawn = false;
};

void afterFirstFrame(QWidget *window, std::function<void()> then) {
    new AfterFirstFrame(window, std::move(then));
}

// Hands the heap's free pages back to the system: the start reads a shop's
// files whole and lets most of what it read go again, which the allocator
// would otherwise keep.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

// --- the wait for stage two ----------------------------------------------
// Stage one ends with the start-up timer running, and until its tick the
// event loop has nothing to do. That time prepares what stage two and the
// main window's first frame need, without taking any of stage two's steps:
// a worker thread lists the installed font families (and, where a name
// needs them, opens the collation rules the font picker sorts them with);
// the main thread builds the planner's window (its load stays in stage two)
// and readies the hidden main window for its show. The main thread works in
// short steps, each begun only while the tick is far enough away, so the
// tick comes on time; what was not prepared, stage two does itself.
struct WaitPreparation {
    QPointer<frmMain> owner;
    std::future<QStringList> families;
};
WaitPreparation g_wait;

// Milliseconds before the tick that a main-thread step needs to begin.
constexpr int StepRoom = 25;

void readyForShow(frmMain *m) {
    m->ensurePolished();
    if (m->layout())
        m->layout()->activate();
    m->winId(); // the native window, created hidden
}

void warmFirstFrame(frmMain *m) {
    // The window drawn once, hidden: the fonts, glyphs and pictures of its
    // first frame are loaded now. It is drawn into the memory that frame
    // paints into, which the window system hands out fresh: touching it now
    // spares the frame the page faults. A window that opens maximised gets
    // another size, so it is drawn into an image instead.
    QBackingStore *store = m->settings().SavedWindowState == 2 ? nullptr : m->backingStore();
    if (store) {
        store->resize(m->size());
        const QRegion all(QRect(QPoint(0, 0), m->size()));
        store->beginPaint(all);
        if (QPaintDevice *device = store->paintDevice())
            m->render(device, QPoint(), all);
        store->endPaint();
    } else {
        const qreal dpr = m->devicePixelRatioF();
        QImage image(m->size() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        m->render(&image);
    }
}

void (*const kWaitSteps[])(frmMain *) = {
    [](frmMain *) { frmTermine::build(); },
    readyForShow,
    warmFirstFrame,
};

// stillWaiting: the start is still before stage two, and its tick far
// enough away for another step.
void runWaitStep(frmMain *m, size_t step, const std::function<bool()> &stillWaiting) {
    if (g_wait.owner != m || !stillWaiting())
        return;
    kWaitSteps[step](m);
    if (step + 1 < std::size(kWaitSteps))
        QTimer::singleShot(0, m,
                           [m, step, stillWaiting] { runWaitStep(m, step + 1, stillWaiting); });
}

void prepareForStageTwo(frmMain *m, const std::function<bool()> &stillWaiting) {
    g_wait.owner = m;
    // The worker asks the application's font database: a window that goes
    // before its tick waits for it, so it never outlives the application.
    QObject::connect(m, &QObject::destroyed, [] {
        if (g_wait.families.valid())
            g_wait.families.wait();
    });
    g_wait.families = std::async(std::launch::async, [] {
        QStringList families = installedFamilies();
        prepareListOrder(families);
        return families;
    });
    QTimer::singleShot(0, m, [m, stillWaiting] { runWaitStep(m, 0, stillWaiting); });
}

// The font families the wait listed for this window, or none.
std::optional<QStringList> preparedFamilies(frmMain *m) {
    if (g_wait.owner != m || !g_wait.families.valid())
        return std::nullopt;
    return g_wait.families.get();
}

const char *kFontSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                            "20", "24", "26", "28", "36", "48", "72"};

} // namespace

// Steps of the start-up that other parts of the program carry out. Each is
// one call point, so the start-up reads as its list of steps.
namespace lifecycle {

// The wait window, loaded and hidden.
void LoadWaitWindowHidden(frmMain *m) { frmWait::instance(m)->hide(); }

// Face names of the installed font families, in enumeration order.
QStringList GetFontNames(frmMain *m) {
    FontList list;
    if (const std::optional<QStringList> families = preparedFamilies(m))
        GetFontsOf(*families, m, list);
    else
        GetFonts(m, list);
    QStringList names;
    names.reserve(int(list.size()));
    for (const FontRecord &r : list)
        names << r.FaceName;
    return names;
}

void AddFontNames(ctlAutoCompleteCombo *picker, const QStringList &faces) {
    picker->AddItems(faces);
}

void SetFontPickerText(ctlAutoCompleteCombo *picker, const QString &text) { picker->setText(text); }

// Selecting a row runs the list's click handling.
void SelectLetterHeight(QListWidget *heights, int row) { heights->setCurrentRow(row); }

// Selecting item 0 runs the combo's click handling (surcharge, discount and
// font-size combos are wired to the index change).
void SelectFirstItem(frmMain *, QComboBox *combo) {
    if (!combo || combo->count() == 0)
        return;
    if (combo->currentIndex() == 0)
        combo->setCurrentIndex(-1);
    combo->setCurrentIndex(0);
}

void AutoSizeFontSizeCombo(QComboBox *sizes) { AutoSizeComboBox(sizes, 70); }

// The counted length of the whole document: line breaks never count,
// blanks only when blanks are counted.
int64_t DocumentTextLength(const RichBox *editor, int16_t countBlanks) {
    QString t = editor->Text();
    t.remove(QStringLiteral("\r\n"));
    if (countBlanks == 0)
        t.remove(QLatin1Char(' '));
    return t.size();
}

} // namespace lifecycle

// --- test seams ---------------------------------------------------------

frmMain::EndHook &frmMain::endProgramHook() { return g_endHook; }
void frmMain::setTestScreenWidth(int pixels) { g_testScreenWidth = pixels; }

// --- initialisation and stage one ---------------------------------------

void frmMain::wireLifecycle() {
    StartupDone = false;
    tmrLoad->setInterval(100);
    // Exactly 100 ms: a coarse timer may tick up to 5 % later.
    tmrLoad->setTimerType(Qt::PreciseTimer);
    tmrLoad->stop();
    connect(tmrLoad, &QTimer::timeout, this, [this] { tmrLoad_Timer(); });
    // The editor's change handling, which the exit question relies on, is
    // the editor side's (EditorSide).
}

bool frmMain::StartUp() {
    // The platform's controls need no registration; the initialisation only
    // resets the start-up flag.
    StartupDone = false;
    ProgramEnded = false;
    return Form_Load() && !ProgramEnded;
}

void frmMain::EndProgram() {
    ProgramEnded = true;
    tmrLoad->stop();
    if (Splash)
        Splash->hide();
    if (g_endHook) {
        g_endHook();
        return;
    }
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

QString frmMain::SettingsFile() { return settings::settingsFilePath(); }
QString frmMain::AdjustmentsFile() { return settings::adjustmentsFilePath(); }

namespace {

// A per-user store that cannot be written is said once per run.
void tellStoreWriteFailure() {
    const QString told = takeStoreWriteFailure();
    if (!told.isEmpty())
        dlg::MsgBox(told, dlg::Exclamation, QStringLiteral("Brivex"));
}

// Documents of saves cut short whose old content went into a copy instead
// of back into them.
void tellCutSaves() {
    const QStringList told = takeCutSaveNotices();
    if (!told.isEmpty())
        dlg::MsgBox(told.join(QStringLiteral("\r\r")), dlg::Exclamation, QStringLiteral("Brivex"));
}

} // namespace

// The program folder before anything is read from it: writable, held by
// this run alone, no entry in the place of a data file that would block the
// start, no backup or restore left half done. False when the program ended.
bool frmMain::FolderReadyForStart(const QString &folder) {
    // A program folder that cannot be written would fail every save of
    // the settings: say so once and end, instead of a row of prompts.
    if (!folderWritable(folder)) {
        Splash->hide();
        QString hint;
        if (QDir::cleanPath(folder) != userDataFolder()) {
            const QString chooser = programFolderChosenBy();
            if (!chooser.isEmpty())
                hint = QStringLiteral("\rDiesen Ordner hat %1 gewählt.").arg(chooser);
            hint += QStringLiteral("\rBrivex legt seine Daten sonst im Ordner \"%1\" ab.")
                        .arg(QDir::toNativeSeparators(userDataFolder()));
        }
        dlg::MsgBox(
            QStringLiteral(
                "Der Programmordner \"%1\" kann nicht beschrieben werden. Brivex braucht ihn "
                "für seine Einstellungen, die Preisliste und die Termine.\r"
                "Bitte geben Sie den Ordner zum Schreiben frei.")
                    .arg(QDir::toNativeSeparators(folder)) +
                hint,
            dlg::Critical, QStringLiteral("Fehler"));
        EndProgram();
        return false;
    }
    // One running copy per program folder: a second one would overwrite
    // the first one's changes (and the first the second's).
    if (instancelock::acquire(folder) == instancelock::Result::HeldByOther) {
        Splash->hide();
        dlg::MsgBox(QStringLiteral("Brivex läuft bereits mit dem Programmordner \"%1\".\r"
                                   "Bitte arbeiten Sie im schon geöffneten Brivex-Fenster "
                                   "weiter.")
                        .arg(QDir::toNativeSeparators(folder)),
                    dlg::Exclamation, QStringLiteral("Brivex"));
        EndProgram();
        return false;
    }
    // A pipe, a device or a socket in the place of a file the start reads
    // would block it: such an entry is moved aside and named (the
    // settings files are offered for re-creation instead).
    if (const QString told =
            settings::SetAsideNonRegularFiles({PriceListFilePath(), frmTermine::appointmentsFile(),
                                               userStorePath(settings::appTitle())});
        !told.isEmpty()) {
        Splash->hide();
        dlg::MsgBox(told, dlg::Exclamation, QStringLiteral("Fehler"));
        Splash->show();
    }
    // A restore into the program folder, or a backup into the last backup
    // folder, that was cut short between its renames is finished (or
    // undone) before anything is read, so the program never works with
    // files of two ages.
    frmBackup::finishCutCopies(folder, settings::storeGet(QStringLiteral("BackupPath")));
    return true;
}

// The settings: the defaults on a first start, otherwise the stored ones.
// False when the program ended (a re-creation prompt answered No).
bool frmMain::LoadOrWriteSettings() {
    // Paths of the data files and the Windows folder. The busy pointer goes
    // up at the end of stage one (see Form_Load).
    const QString settingsFile = SettingsFile();
    const QString adjustmentsFile = AdjustmentsFile();
    const QString windowsFolder = settings::windowsFolderPath();

    settings::Hooks hooks;
    hooks.cursorNormal = pointerNormal;
    hooks.cursorHourglass = hourglass;
    hooks.editorFontArial = [this] {
        buildWindow();
        rtfText->setSelFontName(QStringLiteral("Arial"));
    };
    settings::setHooks(hooks);
    if (settings::IsFirstStart()) {
        // The window's size comes with its controls.
        if (m_built)
            centreOnScreen();
        else
            m_centreWhenBuilt = true;
        WriteDefaultSettings(m_settings, settingsFile, adjustmentsFile, windowsFolder);
    } else {
        bool loaded = false;
        try {
            loaded = LoadSettings(m_settings, settingsFile, adjustmentsFile, windowsFolder);
        } catch (const AppError &e) {
            // A stored value out of range ("Mwst=40000", "Indexp2=501") is
            // damage like a value that is no number: it gets the repair
            // question, and the repair its default.
            if (e.number == err::Overflow || e.number == err::IndexOutOfRange)
                throw AppError(err::TypeMismatch);
            throw;
        }
        if (!loaded) {
            // No in a re-creation prompt: the program ends at once.
            pointerNormal();
            EndProgram();
            return false;
        }
    }
    return true;
}

// The run-time state and the controls as every start begins them.
void frmMain::SetFirstStates() {
    // The run-time state starts afresh.
    lastCalculation().TextLength = 1;
    m_document.DocumentSaved = 1;
    lastCalculation().NetPrice = Currency();
    lastCalculation().AddOnPerPiece = Currency();
    m_editorState.EditorSelStart = 0;
    m_editorState.EditorSelLength = 0;
    m_editorState.BoldState = m_editorState.ItalicState = m_editorState.UnderlineState =
        QStringLiteral("S");

    // The editor types in 8 pt.
    rtfText->setSelFontSize(8);

    // The fixed first row of the surcharge and discount combos.
    cboAufpreis->addItem(QStringLiteral("0.00 EUR"));
    cboRabatt->addItem(QStringLiteral("0.00 EUR"));

    // Commands that need text and the adjustment boxes start disabled, the
    // style toggles released.
    cmdCopyAllToClipboard->setEnabled(false);
    for (QAction *a : {mnuSave, mnuMarkAll, mnuCut, mnuCopy, mnuDelete})
        a->setEnabled(false);
    mnuLastFile->setVisible(false);
    mnuPrint->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{
             cmdSave, cmdCut, cmdCopy, cmdPrint, txtProzent, txtRabatt, txtProzentDM, txtRabattDM})
        w->setEnabled(false);
    cmdKursiv->Tag = QStringLiteral("Oben");
    cmdUnterstrichen->Tag = QStringLiteral("Oben");
    cmdbold->Tag = QStringLiteral("Oben");
    mnuContainerLook->setEnabled(false);
    mnuContainerClear->setEnabled(false);

    // The last file's menu item, when a last file is known.
    if (!m_document.DocumentPath.isEmpty()) {
        mnuLastFile->setText(m_document.DocumentPath);
        mnuLastFile->setVisible(true);
    }

    // The font status label.
    const double size = rtfText->SelFontSize().value_or(0);
    lblFontAtt->setText(QStringLiteral("Font: ") + rtfText->SelFontName() +
                        QStringLiteral(" / Größe: ") + QString::number(size) +
                        QStringLiteral(" (S/S/S)"));

    // The editors start empty.
    rtfText->setText(QString());
    rtfText->setTextRTF(QString());
    rtfText2->setTextRTF(QString());

    // The font size list.
    for (const char *s : kFontSizes)
        cboFontSize->addItem(QString::fromLatin1(s));

    // The caption with the version, and the build number.
    setWindowTitle(QStringLiteral("Brivex v") + m_settings.VersionText);
    m_settings.BuildText = QString::number(VersionRevision);
}

bool frmMain::Form_Load() {
    bool ok = true;
    try {
        // A screen narrower than 700 pixels ends the program (only the width counts).
        if (screenWidth() < 700) {
            dlg::MsgBox(QStringLiteral(
                            "Brivex läuft nur ab einer Bildschirmauflösung von mind. 800x600.\r"
                            "Bitte stellen Sie ggf. Ihre Grafikkarte auf einen höheren Modus ein!"),
                        dlg::Critical, QStringLiteral("Fehler"));
            EndProgram();
            return false;
        }
        // The splash, and the wait window loaded hidden.
        hide();
        if (!Splash)
            Splash = new frmLoading;
        Splash->centre();
        Splash->show();
        startupmarks::mark("splash_shown");
        lifecycle::LoadWaitWindowHidden(this);

        // The common dialog opens existing RTF documents from the program folder.
        CommonDialog1->InitDir = programFolder();
        CommonDialog1->CancelError = true;
        CommonDialog1->Flags = CommonDialog::OpenExistingFile;
        CommonDialog1->DefaultExt = QStringLiteral(".rtf");
        CommonDialog1->FileName.clear();
        m_document.DocumentPath.clear();
        m_settings.LastFile.clear();

        if (!FolderReadyForStart(programFolder()) || !LoadOrWriteSettings())
            return false;
        // The last file of the store is the document's until another is opened.
        m_document.DocumentPath = m_settings.LastFile;
        startupmarks::mark("settings_loaded");
        tellStoreWriteFailure();

        // The controls' part of stage one: here, or for a window built in
        // the wait as the wait's first step.
        if (m_built) {
            if (!SetControlsForStart())
                return false;
        } else {
            m_controlStepsPending = true;
            QTimer::singleShot(0, this, [this] {
                if (!ProgramEnded)
                    completeStageOne();
            });
        }

        // Stage two of the start-up in 100 ms.
        tmrLoad->start(100);
        // The busy pointer, from here until stage two is done. Loading it
        // takes a few milliseconds (the wait cursor of a desktop theme is an
        // animation of many pictures): put up once the timer runs, that time
        // is part of the wait instead of holding up the main window. (The
        // settings' prompts above show the normal pointer in any case, and
        // a file they re-created put the busy one up itself.)
        hourglass();
        // Snapshots that an earlier run left behind, and the temporary files
        // of a save that was cut short (a kill, a power cut): looking through
        // the folders takes a while where they hold many files, so it is
        // done in that wait, once the event loop runs (not while the splash
        // is first painted). The saves of stage one have each finished by
        // then, so none of their files is taken for a leftover.
        QTimer::singleShot(0, this, [this] {
            EditorSide::removeSnapshotLeftovers();
            tryStep([] { removeWriteLeftovers(programFolder()); });
            tryStep([] { removeLeftoversOfCutSaves(); });
            // What the user is to know of it comes once the main window is
            // up (here, when stage two was done before).
            if (StartupDone && !Splash)
                tellCutSaves();
        });
        prepareForStageTwo(this, [this] {
            return !StartupDone && !ProgramEnded && tmrLoad->isActive() &&
                   tmrLoad->remainingTime() >= StepRoom;
        });
        startupmarks::mark("stage_one_done");
    } catch (...) {
        ok = false;
        const AppError e = toAppError(std::current_exception());
        Form_Load_Error(e.number, e.description);
    }
    return ok;
}

bool frmMain::SetControlsForStart() {
    try {
        SetFirstStates();

        // The text container, loaded hidden.
        frmContainer::get();
        rtfText->setText(QString());

        Image1->setVisible(false);
        ResizeAll(this);
    } catch (...) {
        const AppError e = toAppError(std::current_exception());
        // Run in the wait, the start-up timer is already on: its tick must
        // not start stage two under the error's message.
        tmrLoad->stop();
        Form_Load_Error(e.number, e.description);
        return false;
    }
    return true;
}

bool frmMain::completeStageOne() {
    buildWindow();
    if (!std::exchange(m_controlStepsPending, false))
        return true;
    return SetControlsForStart() && !ProgramEnded;
}

void frmMain::Form_Load_Error(int number, const QString &description) {
    const AppError e(number, description);
    if (Splash)
        Splash->hide();
    pointerNormal();
    if (e.number == err::TypeMismatch) {
        const int answer = dlg::MsgBox(
            QStringLiteral(
                "Fehler in der Windows Registrierdatenbank - Start der Applikation nicht möglich!\r"
                "Soll Brivex die Fehler für Sie beheben?"),
            dlg::YesNo + dlg::Critical, QStringLiteral("Windows Registrierdatenbank beschädigt"));
        if (answer == dlg::Yes) {
            m_settings.LastFile = m_document.DocumentPath;
            const QStringList store = RepairSettingsStore(m_settings);
            // The damaged value may sit in one of the two files rather than in
            // the store: mend those too, or the prompt would come back at
            // every start. What was set is told, with the rate the next
            // start prices at.
            const SettingsRepair files = RepairSettingsFiles(SettingsFile(), AdjustmentsFile(),
                                                             settings::windowsFolderPath());
            dlg::MsgBox(RepairReportText(store, files, SettingsFile(), AdjustmentsFile()),
                        dlg::Exclamation, QStringLiteral("Registrierung reparieren erfolgreich"));
        }
    } else if (e.number != 0 && e.number != err::DialogCancelled) {
        dlg::MsgBox(e.description, dlg::Critical, QStringLiteral("Fehler"));
        ErrorLabel = QStringLiteral("MAIN-frmLoad");
        WriteErrorLog(e.number, e.description, ErrorLabel);
    }
    EndProgram();
}

// --- stage two -------------------------------------------------------------

void frmMain::tmrLoad_Timer() {
    startupmarks::mark("stage_two_begun");
    // A window built in the wait that the wait did not get to.
    if (!completeStageOne())
        return;
    try {
        // The splash names the version.
        if (Splash)
            Splash->setVersionText(QStringLiteral("Version ") + m_settings.VersionText);
        // A later tick only switches the timer off.
        if (StartupDone) {
            tmrLoad->stop();
            rtfText->setFocus();
            return;
        }
        // The tick is one-shot: a nested event loop below must not start
        // stage two a second time.
        tmrLoad->stop();

        // The splash's bar runs once through.
        XP_ProgressBar *bar = Splash ? Splash->ProgressBar1() : nullptr;
        QLabel *status = Splash ? Splash->Label1() : nullptr;
        // Between the times this stage lets events run nothing can show a
        // step of the bar: its steps only keep their value, and a run of
        // events paints it as it then is.
        const PaintHold hold({bar}, PaintHold::Then::Keep);
        if (Splash)
            Splash->show();
        if (bar) {
            bar->setMax(500);
            bar->setMin(1);
        }
        if (status)
            status->setText(QStringLiteral("Initialisiere ..."));
        if (bar)
            for (int i = 1; i <= 500; ++i)
                stepBar(bar, i);

        // The installed fonts fill the font picker.
        const QStringList fonts = lifecycle::GetFontNames(this);
        PendingEvents events;
        events.run();
        if (bar) {
            bar->setMax(int(fonts.size()));
            bar->setMin(1);
            bar->setValue(1);
        }
        if (status)
            status->setText(QStringLiteral("Lade ") + QString::number(fonts.size()) +
                            QStringLiteral(" TrueType Schriftarten ..."));
        // The names go into the picker at once: sorting each into the list
        // on its own made every one a change of the list's model, which with
        // a sign maker's hundreds of fonts was a good part of the start. The
        // bar shows them all loaded.
        events.run();
        lifecycle::AddFontNames(cboFontSelect, fonts);
        stepBar(bar, int(fonts.size()));

        // The surcharge and discount tables fill their combos.
        if (bar) {
            bar->setMax(100);
            bar->setMin(1);
            bar->setValue(1);
        }
        if (status)
            status->setText(QStringLiteral("Lade Datenbank ..."));
        auto fill = [&](QComboBox *combo, const AdjustmentTable &t) {
            for (int i = 1; i <= t.count; ++i) {
                if (i > AdjustmentTable::Slots)
                    throw AppError(err::IndexOutOfRange);
                if (combo)
                    combo->addItem(t.values[i]);
                stepBar(bar, i);
            }
            if (bar)
                bar->setValue(1);
        };
        fill(cboAufpreis, m_settings.SurchargeTable);
        fill(cboRabatt, m_settings.DiscountTable);

        StartupDone = true;

        // The letter heights, the first one picked: the list and its hidden
        // price list from Brivex.pdb, with the routine the price-list editor's
        // return runs too. A row it cannot take is reported under the
        // start-up's label and left out; the start goes on.
        LoadLetterHeights(QStringLiteral("MAIN-tmrLoad"));
        if (status)
            status->setText(QStringLiteral("Fertig ..."));
        if (cboBuchstabenhöhe->count() > 0)
            lifecycle::SelectLetterHeight(cboBuchstabenhöhe, 0);

        // The normal pointer; the timer has done its work.
        pointerNormal();
        tmrLoad->stop();

        // The stored window state, then the window is shown.
        if (m_settings.SavedWindowState == 2)
            showMaximized();
        else
            showNormal();
        startupmarks::mark("main_window_shown");
        rtfText->setFocus();

        // The rest waits for the main window's first frame: nothing of it
        // is seen in that frame, and a shop's planner takes a while to load.
        afterFirstFrame(this, [this] { StageTwoAfterFirstFrame(); });
    } catch (...) {
        StageTwoFailed(std::current_exception());
    }
}

void frmMain::StageTwoAfterFirstFrame() {
    if (ProgramEnded || m_startFinished)
        return;
    try {
        // The planner, loaded hidden (announces missed appointments). The
        // user may have opened it already: it is loaded once.
        frmTermine::setCurrentAppointmentsHook([m = QPointer<frmMain>(this)](bool any) {
            if (m && m->Image1)
                m->Image1->setVisible(any);
        });
        frmTermine *planner = frmTermine::get();
        startupmarks::mark("planner_loaded");

        // First items of the fixed combos and the font sizes.
        lifecycle::SelectFirstItem(this, cboRabatt);
        lifecycle::SelectFirstItem(this, cboAufpreis);
        lifecycle::SelectFirstItem(this, cboFontSize);

        // The font size list as wide as its items; the font picker shows Arial.
        lifecycle::AutoSizeFontSizeCombo(cboFontSize);
        lifecycle::SetFontPickerText(cboFontSelect, QStringLiteral("Arial"));

        // The splash stays a moment longer (a short pause of its own:
        // no window events run during it).
        volatile long sink = 0;
        for (long i = 0; i <= 500000; ++i)
            sink = i;
        (void)sink;

        // The splash goes.
        if (Splash) {
            Splash->hide();
            Splash->deleteLater();
            Splash = nullptr;
        }

        startupmarks::mark("splash_gone");
        tellCutSaves();

        // Icons the planner drew on its load are kept for the next start.
        iconcache::save();

        // Reminder timer when current appointments exist. A planner the
        // user has open already switches it itself when it closes.
        if (planner->hasCurrentAppointments()) {
            Image1->setVisible(true);
            QCoreApplication::processEvents();
            if (!planner->isVisible())
                planner->startReminders();
        } else {
            Image1->setVisible(false);
        }
        // What the loads of the start read and let go is handed back to the
        // system.
        releaseFreedMemory();
        m_startFinished = true;
    } catch (...) {
        StageTwoFailed(std::current_exception());
    }
}

void frmMain::StageTwoFailed(std::exception_ptr error) {
    m_startFinished = true;
    const AppError e = toAppError(error);
    dlg::Beep();
    pointerNormal();
    if (e.number == err::IndexOutOfRange) {
        dlg::MsgBox(
            QStringLiteral(
                "Der Index des Schriftartenverzeichnisses befindet sich außerhalb des gültigen "
                "Bereichs. Bitte beenden Sie alle Anwendungen und starten den Rechner neu. "
                "Sollte der Fehler dann noch immer auftreten, wenden Sie sich bitte an den "
                "Support! Dieser Fehler kann auftreten wenn der Schriftartenbaum von Windows "
                "durcheinandergeraten ist, z.B. nach mehreren Font-Installationen bzw. "
                "Deinstallationen."),
            dlg::Critical, QStringLiteral("Fehler: ") + e.description);
    } else if (e.number != 0 && e.number != err::DialogCancelled) {
        dlg::MsgBox(e.description, dlg::Critical, QStringLiteral("Fehler"));
        ErrorLabel = QStringLiteral("MAIN-tmrLoad");
        WriteErrorLog(e.number, e.description, ErrorLabel);
    }
    tmrLoad->stop();
    if (Splash)
        Splash->hide();
    EndProgram();
}

// --- shut-down -------------------------------------------------------------

int frmMain::CurrentWindowState() const {
    if (isMinimized())
        return 1;
    if (isMaximized())
        return 2;
    return 0;
}

void frmMain::UnloadOtherWindows() {
    // Every other window runs its own unload handling: the planner rewrites
    // its appointments and "AlarmAktiv", the container hides.
    if (frmTermine::isLoaded())
        tryStep([] { frmTermine::get()->Form_Unload(); });
    if (frmContainer::isLoaded())
        tryStep([] { frmContainer::get()->hide(); });
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || w == Splash || !w->isVisible())
            continue;
        if (qobject_cast<frmContainer *>(w) || qobject_cast<frmTermine *>(w))
            continue;
        tryStep([w] { w->close(); });
    }
}

void frmMain::RestoreParkedContainerText() {
    if (!rtfText4->Text().isEmpty()) {
        // The container keeps its content exactly (formatting, caret, undo):
        // it is given back only when something changed it on the way. Both
        // are compared as a box like the parking one writes them.
        const QByteArray parked = rtfText4->TextRTFBytes();
        frmContainer *c = frmContainer::get();
        RichBox now;
        now.setFont(rtfText4->font());
        now.document()->setDefaultFont(rtfText4->document()->defaultFont());
        now.setTextRTF(c->content());
        if (now.TextRTFBytes() != parked)
            c->setContent(parked);
        rtfText4->setText(QString());
    }
}

// SaveDocumentAtExit is the document side's save step (frmMain_document.cpp).

void frmMain::Form_Unload(int &Cancel) {
    Cancel = 0;
    // Once the program has been told to end (a failed start, or an exit that
    // has already run), ending the event loop closes the windows still on
    // screen: that close saves and asks nothing more.
    if (ProgramEnded)
        return;
    bool asked = false;
    try {
        // The settings are saved first. The undo store is emptied only once the
        // program really ends
        // (a cancelled question keeps it).
        m_settings.LastFile = m_document.DocumentPath;
        SaveSettings(m_settings, SettingsFile(), AdjustmentsFile(), CurrentWindowState());
        tellStoreWriteFailure();

        // The question only about a text with unsaved changes. The length
        // is the whole document's, not only the selection's that the last
        // calculation counted.
        if (!(lifecycle::DocumentTextLength(rtfText, m_settings.CountBlanks) >= 1 &&
              m_document.DocumentSaved == 0)) {
            m_editorSide->clearUndo();
            UnloadOtherWindows();
            EndProgram();
            return;
        }
        asked = true;
        const int answer = dlg::MsgBox(QStringLiteral("Möchten Sie die Änderungen speichern?"),
                                       dlg::YesNoCancel + dlg::Question, QStringLiteral("Brivex"));
        if (answer == dlg::Cancel) {
            Cancel = 1;
            RestoreParkedContainerText();
            return;
        }
        if (answer == dlg::Yes)
            SaveDocumentAtExit();
        // Yes and No: the appointments and the planner's signal setting are
        // not to be lost, so the other windows still run their unload.
        m_editorSide->clearUndo();
        UnloadOtherWindows();
        EndProgram();
    } catch (...) {
        const AppError e = toAppError(std::current_exception());
        pointerNormal();
        if (e.number != 0 && e.number != err::DialogCancelled) {
            dlg::MsgBox(e.description, dlg::Critical, QStringLiteral("Fehler"));
            ErrorLabel = QStringLiteral("MAIN-frmUnload");
            WriteErrorLog(e.number, e.description, ErrorLabel);
        }
        if (asked || (m_document.DocumentSaved == 0 &&
                      lifecycle::DocumentTextLength(rtfText, m_settings.CountBlanks) >= 1)) {
            // A cancelled or failed save: the program stays open with the
            // document and the container text as they were.
            Cancel = 1;
            tryStep([this] { RestoreParkedContainerText(); });
        } else {
            m_editorSide->clearUndo();
            UnloadOtherWindows();
            EndProgram();
        }
    }
}

} // namespace brivex
