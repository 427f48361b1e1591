#include "CupsQueue.h"

#include "PdfTools.h"
#include "platform/Printer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

namespace brivex::test {

namespace {
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    const bool ok = p.waitForFinished(5000);
    if (!ok)
        p.kill();
    if (exitCode)
        *exitCode = ok && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The queue that scripts/start-cups.sh makes. The tests print to no other:
// on a developer's desk another queue is a real printer.
const QString TestQueue = QStringLiteral("BrivexPDF");

// True while the queue still holds a job.
bool queueBusy(const QString &queue) {
    return !run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}).trimmed().isEmpty();
}

} // namespace

// TestQueue when it is there as the set-up made it (a cups-pdf device), or "".
QString cupsPdfQueue(QString *why) {
    int rc = -1;
    const QString status = run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &rc);
    if (rc != 0 || !status.contains(QLatin1String("is running"))) {
        *why = QStringLiteral("no CUPS server is running (scripts/start-cups.sh starts one)");
        return {};
    }
    const QString device = run(QStringLiteral("lpstat"), {QStringLiteral("-v"), TestQueue}, &rc);
    if (rc != 0 || !device.contains(QStringLiteral("device for %1: cups-pdf:").arg(TestQueue))) {
        *why = QStringLiteral("CUPS runs but has no cups-pdf queue ") + TestQueue +
               QStringLiteral(" (scripts/start-cups.sh makes it)");
        return {};
    }
    if (!Printer::installed().contains(TestQueue)) {
        *why = QStringLiteral("Qt does not see the CUPS queue ") + TestQueue;
        return {};
    }
    return TestQueue;
}

// The folders cups-pdf writes into, from its configuration.
QStringList cupsPdfFolders(const QString &queue) {
    const passwd *pw = getpwuid(getuid());
    const QString home = pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
    const QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    QStringList dirs;
    if (!qEnvironmentVariableIsEmpty("BRIVEX_CUPS_PDF_DIR"))
        dirs << qEnvironmentVariable("BRIVEX_CUPS_PDF_DIR");
    for (const QString &conf : {QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue),
                                QStringLiteral("/etc/cups/cups-pdf.conf")}) {
        QFile f(conf);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QString line = QString::fromLocal8Bit(raw).trimmed();
            if (!line.startsWith(QLatin1String("Out ")) && !line.startsWith(QLatin1String("Out\t")))
                continue;
            QString dir = line.mid(4).trimmed();
            dir.replace(QLatin1String("${HOME}"), home).replace(QLatin1String("${USER}"), user);
            dirs << dir;
        }
    }
    dirs << home + QStringLiteral("/PDF") << QStringLiteral("/var/spool/cups-pdf/") + user
         << QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    dirs.removeDuplicates();
    return dirs;
}

// A PDF written since `since` whose text holds `token`; `unreadable` counts
// the new PDFs whose text does not.
QString findCupsPdf(const QStringList &dirs, const QDateTime &since, const QString &token,
                    int *unreadable) {
    *unreadable = 0;
    for (const QString &d : dirs) {
        QDirIterator it(d, {QStringLiteral("*.pdf")}, QDir::Files);
        while (it.hasNext()) {
            const QString f = it.next();
            if (QFileInfo(f).lastModified() < since)
                continue;
            if (pdfPages(f).join(QString()).contains(token))
                return f;
            ++*unreadable;
        }
    }
    return {};
}

QString waitForCupsPdf(const QString &queue, const QDateTime &since, const QString &token,
                       int *unreadable) {
    const QStringList dirs = cupsPdfFolders(queue);
    // cups-pdf writes the file as the job ends: wait while the job is queued,
    // then a few seconds more for the file (a busy machine may write it
    // late), never long.
    QString found;
    QElapsedTimer waited;
    waited.start();
    qint64 idleSince = -1;
    while (found.isEmpty() && waited.elapsed() < 30000) {
        QThread::msleep(200);
        found = findCupsPdf(dirs, since, token, unreadable);
        if (!found.isEmpty())
            break;
        if (queueBusy(queue))
            idleSince = -1;
        else if (idleSince < 0)
            idleSince = waited.elapsed();
        else if (waited.elapsed() - idleSince > 10000)
            break;
    }
    return found;
}

} // namespace brivex::test
