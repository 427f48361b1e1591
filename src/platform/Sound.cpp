#include "platform/Sound.h"

#include "platform/Dialogs.h"
#include "platform/SoundBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QThread>

namespace brivex::sound {

namespace {
QString g_file;

// The Qt Multimedia side, loaded on first use: from beside the program, else
// from where the build put it. Null when it cannot be loaded (no sound then:
// a sound beeps, and no output device is reported).
const backend::Api *api() {
    static const backend::Api *loaded = []() -> const backend::Api * {
        if (!QCoreApplication::instance())
            return nullptr;
        QStringList candidates{QCoreApplication::applicationDirPath() +
                               QStringLiteral("/libbrivex_sound.so")};
#ifdef BRIVEX_SOUND_LIBRARY
        candidates << QStringLiteral(BRIVEX_SOUND_LIBRARY);
#endif
        for (const QString &file : candidates) {
            if (!QFileInfo::exists(file))
                continue;
            QLibrary lib(file);
            lib.setLoadHints(QLibrary::PreventUnloadHint);
            auto entry =
                reinterpret_cast<decltype(&brivex_sound_api)>(lib.resolve("brivex_sound_api"));
            if (!entry)
                continue;
            const backend::Api *a = entry();
            if (a && a->version == backend::kVersion)
                return a;
        }
        return nullptr;
    }();
    return loaded;
}

void beep() { dlg::Beep(); }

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
        if (g_file.isEmpty())
            return;
        if (const backend::Api *a = api())
            a->stop();
        g_file.clear();
    } catch (...) {
    }
}

void PlayWaveFile(const QString &path) {
    try {
        StopWaveFile();
        const backend::Api *a = looksPlayable(path) ? api() : nullptr;
        if (!a) {
            dlg::Beep();
            return;
        }
        // A file the player cannot decode after all: one beep, as for a missing one.
        a->play(QFileInfo(path).absoluteFilePath(), beep);
        g_file = path;
    } catch (...) {
    }
}

bool isPlaying() {
    if (g_file.isEmpty())
        return false;
    const backend::Api *a = api();
    return a && a->isPlaying();
}

QString currentFile() { return g_file; }

bool outputPresent() {
    const backend::Api *a = api();
    return a && a->outputPresent();
}

bool waitUntilPlaying(int msecs) {
    QDeadlineTimer deadline(msecs);
    while (!isPlaying() && !deadline.hasExpired()) {
        if (const backend::Api *a = g_file.isEmpty() ? nullptr : api(); a && a->failed())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return isPlaying();
}

} // namespace brivex::sound
