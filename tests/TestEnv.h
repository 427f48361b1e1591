#pragma once
// Every test works in its own temporary program folder and config folder.
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A QString in a test's failure message: its text, in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace brivex::test {

// Every seam back to the state of a fresh process: the module values, the
// dialogs' answers and shown boxes, the clock, the failing INI writes, the
// file-replacement hook, and the seams registered with addSeamReset.
void resetAllSeams();
// A reset of a seam above the core (the printer, the windows that live for the
// whole program, the windows' test hooks and call logs); the test main of the
// window tests registers them. Run by resetAllSeams in the order given.
void addSeamReset(void (*reset)());

// Makes resetAllSeams run before and after every test, those without a
// fixture included (called by the test mains after InitGoogleTest).
void resetSeamsAroundEveryTest();

// Sets BRIVEX_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and TMPDIR to fresh
// temporary folders and resets every seam (resetAllSeams); when destroyed,
// resets them once more and puts the environment back (BRIVEX_PRINT_PDF included).
class TempHome {
  public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;
    QString home() const { return m_home.path(); }
    QString config() const { return m_config.path(); }
    // The test's own temporary folder (QDir::tempPath() while it lives).
    QString temp() const { return m_temp.path(); }
    // The test's own cache folder (XDG_CACHE_HOME while it lives).
    QString cache() const { return m_cache.path(); }
    QString file(const QString &name) const { return m_home.path() + QLatin1Char('/') + name; }

  private:
    QTemporaryDir m_home;
    QTemporaryDir m_config;
    QTemporaryDir m_temp;
    QTemporaryDir m_cache;
    struct Saved {
        bool set = false;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

// The base of every fixture: a TempHome, so each test starts and ends with
// fresh folders and every seam reset.
class BrivexTest : public ::testing::Test {
  protected:
    TempHome env;
};

// Why a window has no child of that objectName and class: the text of a test
// failure, naming the window, the object and the class wanted (and the class
// of an object of that name that has another).
std::string missingChild(const QObject *w, const char *name, const char *wanted);

// The window's control (or menu item, timer ...) of that objectName and class:
// the tests' way to reach a window's controls. A test failure naming it when
// there is none.
template <class T> T *child(const QObject *w, const char *name) {
    T *c = w ? w->findChild<T *>(QString::fromUtf8(name)) : nullptr;
    if (!c)
        ADD_FAILURE() << missingChild(w, name, T::staticMetaObject.className());
    return c;
}
template <class T> T *child(const QObject &w, const char *name) { return child<T>(&w, name); }
// The same for a window held by a pointer of another kind (std::unique_ptr, QPointer).
template <class T, class P>
requires requires(const P &p) { static_cast<const QObject *>(&*p); }
T *child(const P &w, const char *name) { return child<T>(static_cast<const QObject *>(&*w), name); }

// Reads a whole file as bytes ("" when missing).
QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
// Windows-1252 text of a file, CR LF kept.
QString readAnsi(const QString &path);

// The local time zone set to zone (TZ) while it lives, then put back.
class LocalZone {
  public:
    explicit LocalZone(const char *zone);
    ~LocalZone();
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

  private:
    bool m_had = false;
    QByteArray m_old;
};

// The error number f throws (an AppError), 0 when it throws none.
int errorOf(const std::function<void()> &f);

} // namespace brivex::test
