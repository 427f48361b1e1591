#pragma once
// Wave sounds: the stand-in for the multimedia command strings. One sound
// plays at a time (the classic alias "sound"): a new one stops and closes the
// one before. The file reaches the player as a file URL, never inside a
// command; a file that is missing, unreadable or no playable wave gives one
// beep instead. Qt Multimedia is loaded on the first sound or device query,
// not at start (SoundBackend.h).
#include <QString>

namespace brivex::sound {

// Starts playing the wave file at path and returns at once. Never raises.
void PlayWaveFile(const QString &path);
// Stops and closes the current sound (nothing when none). Never raises.
void StopWaveFile();

// True when a wave output device exists (the system report's sound card).
bool outputPresent();

// --- for tests and the system report
// True while the current sound is playing.
bool isPlaying();
// The file of the current sound ("" when none is open).
QString currentFile();
// Waits up to msecs (running events) until the current sound plays.
bool waitUntilPlaying(int msecs);

} // namespace brivex::sound
