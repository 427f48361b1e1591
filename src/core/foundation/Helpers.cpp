/*
 * Holds the small shared helpers for line breaks, temporary files and NUL cutting. Both
 * CreateTempFileName overloads end in CreateTempFileNameIn. It probes numbered "bb" names in the
 * folder until createUserOnlyFile makes a new file. The overload without a descriptor closes the
 * file it just created and returns only its name.
 */
#include "core/foundation/Helpers.h"

#include "core/foundation/ErrorHandling.h"
#include "core/platform/SafeWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace brivex {

QString InsertNewLineChars(const QString &text) {
    QString result;
    // On a trapped error result is never assigned, so the caller gets "".
    trapErrors(QStringLiteral("modGlobal-InsertNewLineChars"), [&] {
        QString out;
        // Each CR adds one character, so this reserve is the exact final length.
        out.reserve(text.size() + text.count(u'\r'));
        for (QChar c : text) {
            out += c;
            if (c == u'\r')
                out += u'\n';
        }
        result = out;
    });
    return result;
}

namespace {
// The platform's temporary folder as it reports it ("" when it has none,
// e.g. TMPDIR naming a folder that does not exist).
QString rawTempPath() { return QDir::toNativeSeparators(QDir::tempPath()); }
} // namespace

QString GetTempFolder() {
    QString t = rawTempPath();
    // A root path such as "/" becomes "".
    if (t.endsWith(QDir::separator()))
        t.chop(1);
    return t;
}

bool CreateTempFileName(QString &name) {
    int fd = -1;
    if (!CreateTempFileName(name, &fd))
        return false;
    ::close(fd);
    return true;
}

bool CreateTempFileName(QString &name, int *fd) {
    *fd = -1;
    name.clear();
    const QString raw = rawTempPath();
    if (raw.isEmpty())
        return false;
    return CreateTempFileNameIn(raw, name, fd);
}

bool CreateTempFileNameIn(const QString &inFolder, QString &name, int *fd) {
    *fd = -1;
    name.clear();
    if (inFolder.isEmpty()) {
        // Sets errno so that a caller checking it after a false result sees a cause.
        errno = ENOENT;
        return false;
    }
    const QString raw = QDir::toNativeSeparators(inFolder);
    const QString folder = raw.endsWith(QDir::separator()) ? raw : raw + QDir::separator();
    // A unique number from the clock; the next ones when a name is taken.
    const unsigned start = unsigned(QDateTime::currentMSecsSinceEpoch() ^ ::getpid()) & 0xFFFFu;
    // Tries each 16-bit number at most once, wrapping around from start; 0 is skipped, so there
    // are at most 65535 names. Example: unique 0x1A gives "bb001A.tmp".
    for (unsigned k = 0; k < 0x10000u; ++k) {
        const unsigned unique = (start + k) & 0xFFFFu;
        if (unique == 0)
            continue;
        const QString path = folder + QStringLiteral("bb") +
                             QString::number(unique, 16).toUpper().rightJustified(4, u'0') +
                             QStringLiteral(".tmp");
        *fd = createUserOnlyFile(path);
        if (*fd >= 0) {
            name = path;
            return true;
        }
        // Only a name that is already taken (EEXIST) moves on to the next number; any other
        // failure ends the search at once.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

QString CutAtNul(const QString &text) {
    // A text without NUL comes back whole; a NUL at position 0 gives "".
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

} // namespace brivex
