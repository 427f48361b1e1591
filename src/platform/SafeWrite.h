#pragma once
// Replacing a file whole: the new content goes to a temporary file beside
// the old one, every byte is written and flushed to the disk, and only then
// is the temporary file renamed over the old one. On any failure the old file
// stays as it was and the temporary file is removed.
#include <QByteArray>
#include <QString>

namespace brivex {

// True when path now holds exactly bytes. On failure *error (when given)
// holds a German sentence naming the file and the cause.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The German sentence for a failed write of path (cause from errno when 0).
QString writeFailureText(const QString &path, int errnoValue);

} // namespace brivex
