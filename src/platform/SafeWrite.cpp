/*
 * Replaces a file whole through QSaveFile, so that on any failure the old content stays, and turns
 * the failure's errno into one German sentence. writeFileSafely refuses a path that exists but is
 * no file. It then opens the save file unbuffered, writes in a loop, flushes and commits. Each
 * failed step cancels the save and passes errno, or a fallback code when errno was not set, to
 * writeFailureText.
 */
#include "platform/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace brivex {

// Several errno values share one cause text, and any value not listed gets the generic one; this
// includes the EISDIR and EIO that writeFileSafely passes itself.
QString writeFailureText(const QString &path, int e) {
    QString cause;
    switch (e) {
    case ENOSPC:
    case EDQUOT:
        cause = QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
        break;
    case EFBIG:
        cause = QStringLiteral("Die Datei wäre zu groß.");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        cause = QStringLiteral("Zugriff verweigert.");
        break;
    case ENOENT:
    case ENOTDIR:
        cause = QStringLiteral("Der Ordner ist nicht vorhanden.");
        break;
    default:
        cause = QStringLiteral("Schreibfehler.");
        break;
    }
    return QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden. %2 "
                          "Der bisherige Inhalt der Datei ist erhalten geblieben.")
        .arg(QDir::toNativeSeparators(path), cause);
}

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error) {
    // Sets *error only when the caller gave a place for it, and returns false so that each exit
    // below is a single statement.
    auto fail = [&](int e) {
        if (error) *error = writeFailureText(path, e);
        return false;
    };
    const QFileInfo info(path);
    // A directory or other non-file at path is refused before a save file is made; EISDIR has no
    // case of its own, so the text names a generic write error.
    if (info.exists() && !info.isFile()) return fail(EISDIR);
    QSaveFile f(path);
    // Without the direct-write fallback, QSaveFile fails to open rather than writing straight into
    // the target when it cannot make its temporary file.
    f.setDirectWriteFallback(false);
    // Cleared before each step so that a stale errno from earlier calls is not reported; when open
    // fails without setting errno, access denied is assumed.
    errno = 0;
    // Unbuffered, so a failed write is seen here and not lost in a buffer.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(errno ? errno : EACCES);
    qint64 done = 0;
    // write may take fewer bytes than asked, so each pass writes the rest from done. For example,
    // 10 bytes written as 6 then 4 take two passes.
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0 || f.error() != QFileDevice::NoError) {
            const int e = errno ? errno : ENOSPC;
            // Cancelling marks the save as abandoned, so the target is not replaced.
            f.cancelWriting();
            return fail(e);
        }
        done += n;
    }
    errno = 0;
    if (!f.flush() || f.error() != QFileDevice::NoError) {
        const int e = errno ? errno : ENOSPC;
        f.cancelWriting();
        return fail(e);
    }
    errno = 0;
    // commit is the step that puts the new file in place of the old; a failure without errno is
    // reported as EIO.
    if (!f.commit()) return fail(errno ? errno : EIO);
    return true;
}

} // namespace brivex
