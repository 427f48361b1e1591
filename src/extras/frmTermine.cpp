#include "extras/frmTermine.h"

#include "foundation/ErrorHandling.h"
#include "mainwindow/AppState.h"
#include "mainwindow/Settings.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeWrite.h"
#include "platform/UserStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace brivex {

namespace {
QPointer<frmTermine> g_instance;
std::function<void(bool)> g_currentHook;

const QString kCurrent = QStringLiteral("Termine");
const QString kOld = QStringLiteral("TermineAlt");

void tellCurrent(bool any) {
    if (g_currentHook) g_currentHook(any);
}

QString storeTitle() { return settings::appTitle(); }
} // namespace

frmTermine *frmTermine::get() {
    if (!g_instance) {
        g_instance = new frmTermine;
        g_instance->Form_Load();
    }
    return g_instance;
}

bool frmTermine::isLoaded() { return !g_instance.isNull(); }

void frmTermine::unload() { delete g_instance.data(); }

void frmTermine::setCurrentAppointmentsHook(std::function<void(bool)> hook) { g_currentHook = std::move(hook); }

QString frmTermine::appointmentsFile() { return programFile(QStringLiteral("Termine.ini")); }

frmTermine::frmTermine(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTermine"));
    setWindowTitle(QStringLiteral("Terminplaner"));
    setFixedSize(400, 408); // 6000 x 6120 twips
    auto *grid = new QGridLayout(this);
    auto combo = [&](const char *name, int col) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(name));
        c->setEditable(true);
        grid->addWidget(c, 0, col);
        return c;
    };
    m_stunden = combo("Stunden", 0);
    m_minuten = combo("Minuten", 1);
    m_tage = combo("Tage", 2);
    m_monate = combo("Monate", 3);
    m_jahre = combo("Jahre", 4);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    m_liste = new QListWidget;
    m_liste->setObjectName(QStringLiteral("Liste"));
    m_list1 = new QListWidget;
    m_list1->setObjectName(QStringLiteral("List1"));
    tabs->addTab(m_liste, QStringLiteral("Aktuelle Termine"));
    tabs->addTab(m_list1, QStringLiteral("Alte Termine"));
    grid->addWidget(tabs, 1, 0, 1, 5);

    m_command2 = new QPushButton(QStringLiteral("&Drucken"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    grid->addWidget(m_command2, 2, 0, 1, 2);
    m_checkBeep = new QCheckBox(QStringLiteral("&Signal bei Erinnerung"), this);
    m_checkBeep->setObjectName(QStringLiteral("Check_Beep"));
    m_checkBeep->setChecked(true);
    grid->addWidget(m_checkBeep, 2, 2, 1, 2);
    auto *ende = new QPushButton(QStringLiteral("&OK"), this);
    ende->setObjectName(QStringLiteral("Ende"));
    ende->setDefault(true);
    grid->addWidget(ende, 2, 4);
    connect(ende, &QPushButton::clicked, this, [this] { Form_Unload(); });

    // A change of the box's value sets the signal setting.
    connect(m_checkBeep, &QCheckBox::toggled, this, [](bool on) { state::ReminderSignal = on; });

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(0);
    connect(m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void frmTermine::Form_Load() {
    trapErrors(QStringLiteral("Termine-FormLoad"), [this] {
        const QDateTime now = QDateTime::currentDateTime();
        m_stunden->setEditText(now.toString(QStringLiteral("hh")));
        m_minuten->setEditText(now.toString(QStringLiteral("mm")));
        m_tage->setEditText(now.toString(QStringLiteral("dd")));
        m_monate->setEditText(now.toString(QStringLiteral("MM")));
        m_jahre->setEditText(now.toString(QStringLiteral("yyyy")));

        Liste_füllen();
        Alte_Einträge_löschen();
        Schreibe_neue_Liste();
        Liste_füllen();
        // An empty store is a valid file too: an installation always has it
        // (a backup of the data files finds all four).
        if (!QFileInfo::exists(appointmentsFile())) {
            QString why;
            if (!writeFileSafely(appointmentsFile(), QByteArray(), &why))
                throw AppError(err::PermissionDenied, why);
        }

        auto fill = [](QComboBox *c, int from, int to) {
            const QString text = c->currentText();
            for (int i = from; i <= to; ++i) c->addItem(QString::number(i));
            c->setEditText(text);
        };
        fill(m_stunden, 0, 23);
        fill(m_minuten, 0, 59);
        fill(m_tage, 1, 31);
        fill(m_monate, 1, 12);
        fill(m_jahre, 1990, 2050);

        const int alarm = settings::TextToInt16(
            GetSetting(storeTitle(), QString::fromLatin1(settings::StoreSection), QStringLiteral("AlarmAktiv")));
        m_checkBeep->setChecked(alarm != 0);

        m_command2->setEnabled(m_liste->count() > 0 || m_list1->count() > 0);
    });
}

int frmTermine::AddSorted(QListWidget *list, const QString &text) {
    int i = 0;
    while (i < list->count() && list->item(i)->text().compare(text, Qt::CaseInsensitive) < 0) ++i;
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, 0);
    list->insertItem(i, item);
    return i;
}

void frmTermine::Liste_füllen() {
    trapErrors(QStringLiteral("modGlobal-Liste_füllen"), [this] {
        m_liste->clear();
        m_list1->clear();
        const QString file = appointmentsFile();
        for (auto [section, list] : {std::pair{kCurrent, m_liste}, std::pair{kOld, m_list1}}) {
            for (int n = 0;; ++n) {
                QString buffer;
                const int len = ini::getString(file, section, QString::number(n), QString(), buffer, 255);
                if (len <= 0) break;
                AddSorted(list, buffer.left(len));
            }
        }
    });
}

void frmTermine::Schreibe_neue_Liste() {
    trapErrors(QStringLiteral("modGlobal-Schreibe_neue_Liste"), [this] {
        const QString file = appointmentsFile();
        // Both lists in one replacement of the file.
        ini::WriteBatch batch;
        for (auto [section, list] : {std::pair{kCurrent, m_liste}, std::pair{kOld, m_list1}}) {
            ini::deleteSection(file, section);
            for (int r = 0; r < list->count(); ++r)
                ini::writeString(file, section, QString::number(r), list->item(r)->text());
        }
        batch.commitOrThrow();
    });
}

void frmTermine::Alte_Einträge_löschen() {
    const QDateTime now = QDateTime::currentDateTime();
    const int count = m_liste->count();
    int missed = 0;
    for (int i = 0; i < count; ++i) {
        QListWidgetItem *row = m_liste->item(i);
        const QString text = row->text();
        const QDateTime at = QDateTime::fromString(text.left(18), QStringLiteral("dd.MM.yyyy   HH:mm"));
        if (!at.isValid()) throw AppError(err::TypeMismatch);
        if (!(at < now)) continue;
        row->setData(Qt::UserRole, -1);
        ++missed;
        if (state::ReminderSignal) dlg::Beep();
        dlg::MsgBox(QStringLiteral("Sie haben einen Termin versäumt:\r") + text.mid(18).trimmed(),
                    int(dlg::OkOnly) + dlg::Information,
                    QStringLiteral("Termin am ") + text.left(10) + QStringLiteral(" um ") + text.mid(13, 5) +
                        QStringLiteral(" Uhr"));
    }
    for (int moved = 0; moved < missed; ++moved) {
        for (int i = 0; i < m_liste->count(); ++i) {
            if (m_liste->item(i)->data(Qt::UserRole).toInt() != -1) continue;
            AddSorted(m_list1, m_liste->item(i)->text());
            delete m_liste->takeItem(i);
            break;
        }
    }
    tellCurrent(m_liste->count() > 0);
}

void frmTermine::Form_Unload() {
    if (m_liste->count() > 0) {
        m_timer1->setInterval(5000);
        m_timer1->start();
    }
    Schreibe_neue_Liste();
    SaveSetting(storeTitle(), QString::fromLatin1(settings::StoreSection), QStringLiteral("AlarmAktiv"),
                m_checkBeep->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    hide();
}

void frmTermine::closeEvent(QCloseEvent *e) {
    e->ignore();
    Form_Unload();
}

void frmTermine::Timer1_Timer() { emit reminderDue(); }

} // namespace brivex
