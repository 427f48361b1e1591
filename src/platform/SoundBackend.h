#pragma once
// The part of the wave sound that needs Qt Multimedia. It lives in a small
// library of its own (brivex_sound) that Sound.cpp loads on the first sound or
// device query, so the program starts without Qt Multimedia and the audio
// libraries behind it. Both sides are built together from this header.
#include <QString>

namespace brivex::sound::backend {

struct Api {
    int version; // kVersion of the library's build
    // Plays the wave file at absolutePath (replacing the sound before);
    // onError runs when the player cannot decode it.
    void (*play)(const QString &absolutePath, void (*onError)());
    void (*stop)();
    bool (*isPlaying)();
    bool (*failed)();        // the current sound could not be played
    bool (*outputPresent)(); // a wave output device exists
};

constexpr int kVersion = 1;

} // namespace brivex::sound::backend

// The library's one entry point.
extern "C" const brivex::sound::backend::Api *brivex_sound_api();
