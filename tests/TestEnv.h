#pragma once
// Every test works in its own temporary program folder and config folder.
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brivex::test {

// Sets BRIVEX_HOME and XDG_CONFIG_HOME to fresh temporary folders, resets the
// module values and the dialog seams; undone when destroyed.
class TempHome {
  public:
    TempHome();
    ~TempHome();
    QString home() const { return m_home.path(); }
    QString config() const { return m_config.path(); }
    QString file(const QString &name) const { return m_home.path() + QLatin1Char('/') + name; }

  private:
    QTemporaryDir m_home;
    QTemporaryDir m_config;
    QByteArray m_oldHome, m_oldConfig;
};

// Fixture base with a TempHome.
class BrivexTest : public ::testing::Test {
  protected:
    TempHome env;
};

// The child control of that objectName; a test failure when there is none.
template <class T> T *child(QObject *w, const char *name) {
    T *c = w->findChild<T *>(QString::fromUtf8(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Reads a whole file as bytes ("" when missing).
QByteArray readBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
// Windows-1252 text of a file, CR LF kept.
QString readAnsi(const QString &path);

} // namespace brivex::test
