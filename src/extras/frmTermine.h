#pragma once
// The appointment planner, as far as the main window's start and exit need
// it: loaded hidden at start, its two sorted lists filled from Termine.ini
// (missed appointments announced and moved to the old list), the reminder
// timer Timer1, the signal box kept as "AlarmAktiv". Its close handling
// rewrites Termine.ini and stores "AlarmAktiv"; the window stays loaded.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QTimer;

namespace brivex {

class frmTermine : public QDialog {
    Q_OBJECT
public:
    // The single instance; loads the planner (hidden) when it is not loaded.
    static frmTermine *get();
    static bool isLoaded();
    static void unload(); // destroys the instance (program end, tests)

    // Told whether current appointments exist (the main window's "Timer aktiv" icon).
    static void setCurrentAppointmentsHook(std::function<void(bool)> hook);

    QListWidget *Liste() const { return m_liste; }
    QListWidget *List1() const { return m_list1; }
    QTimer *Timer1() const { return m_timer1; }
    QCheckBox *Check_Beep() const { return m_checkBeep; }

    // The planner's close steps: reminder timer on when current appointments
    // exist, Termine.ini rewritten, "AlarmAktiv" stored, window hidden.
    void Form_Unload();

    // Appointment store (Termine.ini in the program folder).
    void Liste_füllen();
    void Schreibe_neue_Liste();
    void Alte_Einträge_löschen();

    // Adds a row to a sorted list (ascending without case; a new row goes in
    // front of equal ones). Returns its index.
    static int AddSorted(QListWidget *list, const QString &text);

    static QString appointmentsFile();

signals:
    // The reminder tick (interval set by the main window and the planner).
    void reminderDue();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    explicit frmTermine(QWidget *parent = nullptr);
    void Form_Load();
    void Timer1_Timer();

    QComboBox *m_stunden = nullptr, *m_minuten = nullptr, *m_tage = nullptr, *m_monate = nullptr,
              *m_jahre = nullptr;
    QListWidget *m_liste = nullptr;
    QListWidget *m_list1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QCheckBox *m_checkBeep = nullptr;
    QTimer *m_timer1 = nullptr;
};

} // namespace brivex
