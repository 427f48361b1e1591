#include "platform/Sound.h"

#include "core/platform/Dialogs.h"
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

// The sound server lists the program's stream under the program's name and
// icon instead of the audio library's own client name ("QtPulseAudio:<pid>").
// Set before Qt Multimedia opens its first connection; a value the user set
// stays.
void nameTheSoundClient() {
    if (!qEnvironmentVariableIsSet("PULSE_PROP_OVERRIDE"))
        qputenv("PULSE_PROP_OVERRIDE", "application.name='Brivex' application.icon_name='brivex'");
}

// The Qt Multimedia side, loaded on first use from beside the program (a
// portable copy, the build tree) or from <prefix>/lib/brivex beside an
// installation's <prefix>/bin. Null when it cannot be loaded (no sound then:
// a sound beeps, and no output device is reported).
const backend::Api *api() {
    static const backend::Api *loaded = []() -> const backend::Api * {
        if (!QCoreApplication::instance())
            return nullptr;
        nameTheSoundClient();
        const QString exeDir = QCoreApplication::applicationDirPath();
        const QString candidates[] = {exeDir + QStringLiteral("/libbrivex_sound.so"),
                                      exeDir + QStringLiteral("/../lib/brivex/libbrivex_sound.so")};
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
