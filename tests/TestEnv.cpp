#include "TestEnv.h"

#include "foundation/AppState.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QStringDecoder>

namespace brivex::test {

TempHome::TempHome() {
    m_oldHome = qgetenv("BRIVEX_HOME");
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("BRIVEX_HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    state::resetAll();
    dlg::resetSeams();
    clock::reset();
}

TempHome::~TempHome() {
    qputenv("BRIVEX_HOME", m_oldHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    dlg::resetSeams();
    clock::reset();
}

QByteArray readBytes(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QString readAnsi(const QString &path) {
    QStringDecoder dec("windows-1252");
    return dec(readBytes(path));
}

} // namespace brivex::test
