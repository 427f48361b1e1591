#pragma once
// The appointment planner "Terminplaner". Loaded hidden at program start and
// kept for the whole run: its load reads Termine.ini, announces missed
// appointments and moves them to the old list; its reminder timer Timer1
// announces due ones. Closing it only hides it. The rules (entries, sorted
// lists, the file, the checks) are in core/extras/Appointments.h; the lists shown
// here always mirror the planner's two row lists.
#include "core/extras/Appointments.h"

#include "platform/EscIgnoringDialog.h"
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

namespace brivex {

struct ProgramSettings;

class frmTermine : public EscIgnoringDialog {
    Q_OBJECT
  public:
    // The single instance; loads the planner (hidden) when it is not loaded.
    static frmTermine *get();
    static bool isLoaded();
    static void unload(); // destroys the instance (program end, tests)
    // Builds the window ahead, without loading it (nothing is read or
    // announced): the later get() only loads. Idle time of the start-up.
    static void build();
    // The window the planner's print dialog and reminder boxes belong to (the
    // main window); nullptr for none.
    static void setOwnerWindow(QWidget *owner);
    // The settings the planner reads and writes: whether a reminder sounds
    // ("Beeper", the planner's check box) and the reminder sound. The main
    // window hands in its own; with none, no reminder sounds.
    static void setSettings(ProgramSettings *settings);
    // No settings any more when those are the ones handed in.
    static void dropSettings(const ProgramSettings *settings);

    // Told whether current appointments exist (the main window's "Timer aktiv" icon).
    static void setCurrentAppointmentsHook(std::function<void(bool)> hook);

    // What the main window asks of the planner: whether current appointments
    // exist, the reminder timer ticking every five seconds or stopped, and
    // the date and time fields preset to the clock's time.
    bool hasCurrentAppointments() const;
    void startReminders();
    void stopReminders();
    void presetToNow();

    // The two lists as the window shows them (filled from the rows on the
    // first show or the first call of these).
    QListWidget *Liste() const {
        ensureViews();
        return m_liste;
    }
    QListWidget *List1() const {
        ensureViews();
        return m_list1;
    }
    QTimer *Timer1() const { return m_timer1; }
    QCheckBox *Check_Beep() const { return m_checkBeep; }
    // The rows of the two lists.
    const appointments::Lists &lists() const { return m_rows; }

    // The planner's close steps: a change in progress goes back into its
    // list, reminder timer on when current appointments exist, Termine.ini
    // rewritten, "AlarmAktiv" stored, window hidden.
    void Form_Unload();

    // Appointment store (Termine.ini in the program folder).
    void Liste_füllen();
    // False when the file could not be written (reported). fileUnchanged
    // (when given) tells whether the file held exactly the lists already.
    bool Schreibe_neue_Liste(bool *fileUnchanged = nullptr);
    void Alte_Einträge_löschen();

    // Adds a row to one of the planner's lists in its sorted place; returns its index.
    static int AddSorted(QListWidget *list, const QString &text);

    static QString appointmentsFile();

    // Handlers (buttons, menu items, the list's double click, the timer).
    void Erzeugen_Click();
    void Liste_DblClick();
    void cmdMove_Click();
    void loeschen_Click();
    void Command4_Click();
    void Ende_Click();
    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();

    // The planner's modal run; "Drucken" ends its loop, and the run shows
    // the print dialog and then the planner again, modally as before.
    int exec() override;

  protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

  private:
    explicit frmTermine(QWidget *parent = nullptr);
    void buildControls();
    void Form_Load();
    void setFieldsToNow();

    // Row changes keep the row lists and the list boxes in step.
    int addRow(bool old, const QString &text);
    void removeRow(bool old, int index);
    void clearRows(bool old);
    void showRows();
    // The list boxes get their rows when the window is first shown or its
    // lists are asked for: a shop's thousands of appointments are not held
    // a second time, as items of a hidden window, from the start on.
    void ensureViews() const;
    int selectedRow(bool old) const;
    void updatePrintButton();
    // Puts a change in progress back into its list.
    void restorePending();
    // The question about an unadded description; true to go on.
    bool discardTypedText();
    void runPrintDialog();
    void signalReminder(const QString &soundFile);
    QComboBox *field(const QString &name) const;

    // Controls, each with its objectName.
    QComboBox *Stunden = nullptr, *Minuten = nullptr, *Tage = nullptr, *Monate = nullptr,
              *Jahre = nullptr;
    QLineEdit *TerminText = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command4 = nullptr, *cmdMove = nullptr,
                *loeschen = nullptr, *Erzeugen = nullptr, *Ende = nullptr;
    QMenu *mnuBearbeiten = nullptr;
    QAction *mnuHinzufügen = nullptr, *mnuLöschen = nullptr, *mnuMove = nullptr,
            *mnClearAll = nullptr;

    QListWidget *m_liste = nullptr;
    QListWidget *m_list1 = nullptr;
    QCheckBox *m_checkBeep = nullptr;
    QTimer *m_timer1 = nullptr;
    appointments::Lists m_rows;
    mutable bool m_viewsFilled = false; // the list boxes show m_rows
    // An entry taken out for a change, and the list it came from.
    QString m_pending;
    bool m_pendingOld = false;
    bool m_inTick = false;
    bool m_inModal = false;    // in exec()'s loop
    bool m_printAsked = false; // "Drucken" ended that loop
    // Lines of Termine.ini the next rewrite cannot keep as they stand (the
    // last fill's), and those the user has been told of in this run.
    QStringList m_notKept;
    QStringList m_told;
};

} // namespace brivex
