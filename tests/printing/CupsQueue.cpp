/*
 * Finds a CUPS printer queue whose device is cups-pdf, works out where cups-pdf puts its files,
 * and polls those folders for a new PDF containing a given token. A test calls cupsPdfQueue first
 * and stops on an empty result, using the reason it returns. Then it prints and calls
 * waitForCupsPdf, which gets the folder list once from cupsPdfFolders and scans it repeatedly with
 * findCupsPdf. Each external tool is run through run and read from its stdout.
 */
#include "CupsQueue.h"

#include "PdfTools.h"
#include "platform/Printer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

namespace brivex::test {

namespace {
// Waits at most 20 seconds. The exit code is -1 on a timeout or a crash, and whatever stdout was
// produced is returned either way.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    const bool ok = p.waitForFinished(20000);
    if (exitCode)
        *exitCode = ok && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

// A queue whose device is cups-pdf, or "".
QString cupsPdfQueue(QString *why) {
    int rc = -1;
    // lpstat -r reports whether the scheduler is running. A failed run or any other answer ends
    // the search.
    const QString status = run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &rc);
    if (rc != 0 || !status.contains(QLatin1String("is running"))) {
        *why = QStringLiteral("no CUPS server is running (scripts/start-cups.sh starts one)");
        return {};
    }
    const QString devices = run(QStringLiteral("lpstat"), {QStringLiteral("-v")});
    // Matches each line of lpstat -v whose device URI starts with cups-pdf: and captures the queue
    // name before the colon.
    static const QRegularExpression re(QStringLiteral("^device for ([^:]+): cups-pdf:"),
                                       QRegularExpression::MultilineOption);
    QStringList queues;
    for (auto it = re.globalMatch(devices); it.hasNext();)
        queues << it.next().captured(1);
    if (queues.isEmpty()) {
        *why = QStringLiteral("CUPS runs but has no cups-pdf queue");
        return {};
    }
    const QString def = Printer::systemDefault();
    // The system default wins when it is a cups-pdf queue. Otherwise the first one listed is used.
    const QString queue = queues.contains(def) ? def : queues.first();
    // A queue that CUPS has but Qt does not list cannot be printed to through Qt, so it counts as
    // missing.
    if (!Printer::installed().contains(queue)) {
        *why = QStringLiteral("Qt does not see the CUPS queue ") + queue;
        return {};
    }
    return queue;
}

// The folders cups-pdf writes into, from its configuration.
QStringList cupsPdfFolders(const QString &queue) {
    // Home and user come from the passwd entry. Without one, home falls back to Qt's home path and
    // user stays empty.
    const passwd *pw = getpwuid(getuid());
    const QString home = pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
    const QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    QStringList dirs;
    // An explicit folder from the environment goes first, so it is searched before all others.
    if (!qEnvironmentVariableIsEmpty("BRIVEX_CUPS_PDF_DIR"))
        dirs << qEnvironmentVariable("BRIVEX_CUPS_PDF_DIR");
    // The queue's own configuration is read before the general one. An unreadable file is skipped.
    for (const QString &conf : {QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue),
                                QStringLiteral("/etc/cups/cups-pdf.conf")}) {
        QFile f(conf);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QString line = QString::fromLocal8Bit(raw).trimmed();
            if (!line.startsWith(QLatin1String("Out ")) && !line.startsWith(QLatin1String("Out\t")))
                continue;
            // mid(4) drops "Out" and its one separator. trimmed then removes any further blanks.
            QString dir = line.mid(4).trimmed();
            // Expands the two placeholders cups-pdf allows in its Out path.
            dir.replace(QLatin1String("${HOME}"), home).replace(QLatin1String("${USER}"), user);
            dirs << dir;
        }
    }
    // Usual default folders, added last as fallbacks.
    dirs << home + QStringLiteral("/PDF") << QStringLiteral("/var/spool/cups-pdf/") + user
         << QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    // removeDuplicates keeps the first occurrence, so the search order set above survives.
    dirs.removeDuplicates();
    return dirs;
}

// A PDF written since `since` whose text holds `token`; `unreadable` counts
// the new PDFs whose text does not.
QString findCupsPdf(const QStringList &dirs, const QDateTime &since, const QString &token,
                    int *unreadable) {
    *unreadable = 0;
    // Folders are scanned in list order and the first matching file is returned. A folder that
    // does not exist yields no entries.
    for (const QString &d : dirs) {
        QDirIterator it(d, {QStringLiteral("*.pdf")}, QDir::Files);
        while (it.hasNext()) {
            const QString f = it.next();
            // Files older than the print start cannot be this job's output.
            if (QFileInfo(f).lastModified() < since)
                continue;
            if (pdfPages(f).join(QString()).contains(token))
                return f;
            // New PDFs whose text lacks the token are counted, including ones pdftotext cannot
            // read. The count is reset on each call.
            ++*unreadable;
        }
    }
    return {};
}

QString waitForCupsPdf(const QString &queue, const QDateTime &since, const QString &token,
                       int *unreadable) {
    const QStringList dirs = cupsPdfFolders(queue);
    QString found;
    // Up to 120 scans, each after a 500 ms sleep, so about a minute at most. unreadable holds the
    // count from the last scan.
    for (int i = 0; i < 120 && found.isEmpty(); ++i) {
        QThread::msleep(500);
        found = findCupsPdf(dirs, since, token, unreadable);
    }
    return found;
}

} // namespace brivex::test
