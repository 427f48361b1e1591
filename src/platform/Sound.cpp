#include "platform/Sound.h"

#include "core/platform/Dialogs.h"
#include "platform/SoundBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QThread>
#include <QTimer>

#include <memory>

namespace brivex::sound {

namespace {
QString g_file;

// The sound server lists the program's stream under the program's name and
// icon instead of the audio library's own client name ("QtPulseAudio:<pid>").
// The sound library reads the name from the environment when a sound
// connects to the server; the name is there only from the start of a sound
// until it plays or fails (ten seconds at most), so the programs Brivex
// starts (a viewer, a printer command) keep their own names. A value the
// user set stays.
bool g_clientNamed = false; // the name is in the environment for us
bool g_starting = false;    // a sound is on its way to the server

void nameTheSoundClient() {
    if (qEnvironmentVariableIsSet("PULSE_PROP_OVERRIDE"))
        return;
    qputenv("PULSE_PROP_OVERRIDE", "application.name='Brivex' application.icon_name='brivex'");
    g_clientNamed = true;
}

void unnameTheSoundClient() {
    g_starting = false;
    if (g_clientNamed)
        qunsetenv("PULSE_PROP_OVERRIDE");
    g_clientNamed = false;
}

// The Qt Multimedia side, loaded on first use from beside the program (a
// portable copy, the build tree) or from <prefix>/lib/brivex/plugins beside an
// installation's <prefix>/bin. Null when it cannot be loaded (no sound then:
// a sound beeps, and no output device is reported).
const backend::Api *api() {
    static const backend::Api *loaded = []() -> const backend::Api * {
        if (!QCoreApplication::instance())
            return nullptr;
        const QString exeDir = QCoreApplication::applicationDirPath();
        const QString candidates[] = {
            exeDir + QStringLiteral("/libbrivex_sound.so"),
            exeDir + QStringLiteral("/../lib/brivex/plugins/libbrivex_sound.so")};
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
        nameTheSoundClient();
        a->play(QFileInfo(path).absoluteFilePath(), beep);
        g_file = path;
        if (g_clientNamed) {
            g_starting = true;
            // The sound takes the name along when it connects.
            auto *poll = new QTimer(QCoreApplication::instance());
            auto deadline = std::make_shared<QDeadlineTimer>(10000);
            QObject::connect(poll, &QTimer::timeout, poll, [poll, a, deadline] {
                if (!a->isPlaying() && !a->failed() && !deadline->hasExpired())
                    return;
                unnameTheSoundClient();
                poll->deleteLater();
            });
            poll->start(20);
        }
    } catch (...) {
    }
}

bool isPlaying() {
    if (g_file.isEmpty())
        return false;
    const backend::Api *a = api();
    const bool playing = a && a->isPlaying();
    if (playing)
        unnameTheSoundClient();
    return playing;
}

QString currentFile() { return g_file; }

bool outputPresent() {
    const backend::Api *a = api();
    if (!a)
        return false;
    // Asking for the devices may be what connects to the sound server.
    nameTheSoundClient();
    const bool present = a->outputPresent();
    if (!g_starting)
        unnameTheSoundClient();
    return present;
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
