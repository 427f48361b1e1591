// The Qt Multimedia side of the wave sound (see SoundBackend.h).
#include "platform/SoundBackend.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {

// A QPointer, so the pointer reads null once the effect has been deleted.
QPointer<QSoundEffect> g_sound; // the sound under the alias

void stop() {
    if (g_sound) {
        g_sound->stop();
        // The effect is stopped and deleted later; the pointer is cleared in every case, even when
        // no effect was there.
        g_sound->deleteLater();
    }
    g_sound = nullptr;
}

void play(const QString &absolutePath, void (*onError)()) {
    stop();
    auto *s = new QSoundEffect(QCoreApplication::instance());
    // The connection lives on s and so ends with it; onError runs only on the Error status and
    // only when given.
    QObject::connect(s, &QSoundEffect::statusChanged, s, [s, onError] {
        if (s->status() == QSoundEffect::Error && onError)
            onError();
    });
    s->setSource(QUrl::fromLocalFile(absolutePath));
    s->play();
    g_sound = s;
}

bool isPlaying() { return g_sound && g_sound->isPlaying(); }

bool failed() { return g_sound && g_sound->status() == QSoundEffect::Error; }

bool outputPresent() { return !QMediaDevices::audioOutputs().isEmpty(); }

// The initialiser follows the field order of Api; version lets the loader reject a library built
// against another layout.
const brivex::sound::backend::Api g_api{
    brivex::sound::backend::kVersion, play, stop, isPlaying, failed, outputPresent};

} // namespace

extern "C" Q_DECL_EXPORT const brivex::sound::backend::Api *brivex_sound_api() { return &g_api; }
