#include "platform/Sound.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

namespace brivex::sound {

namespace {
QPointer<QSoundEffect> g_sound; // the sound under the alias
QString g_file;

// A file that can be opened and begins like a RIFF wave.
bool looksPlayable(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}
} // namespace

void StopWaveFile() {
    try {
        if (g_sound) {
            g_sound->stop();
            g_sound->deleteLater();
        }
        g_sound = nullptr;
        g_file.clear();
    } catch (...) {
    }
}

void PlayWaveFile(const QString &path) {
    try {
        StopWaveFile();
        if (!QCoreApplication::instance() || !looksPlayable(path)) {
            dlg::Beep();
            return;
        }
        auto *s = new QSoundEffect(QCoreApplication::instance());
        // A file the player cannot decode after all: one beep, as for a missing one.
        QObject::connect(s, &QSoundEffect::statusChanged, s, [s] {
            if (s->status() == QSoundEffect::Error)
                dlg::Beep();
        });
        s->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        s->play();
        g_sound = s;
        g_file = path;
    } catch (...) {
    }
}

bool isPlaying() { return g_sound && g_sound->isPlaying(); }

QString currentFile() { return g_file; }

bool waitUntilPlaying(int msecs) {
    QDeadlineTimer deadline(msecs);
    while (!isPlaying() && !deadline.hasExpired()) {
        if (g_sound && g_sound->status() == QSoundEffect::Error)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return isPlaying();
}

} // namespace brivex::sound
