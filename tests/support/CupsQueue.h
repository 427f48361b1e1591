#pragma once
// The real printer queue of the tests: a CUPS server with a cups-pdf printer
// (scripts/start-cups.sh sets one up), and the PDF files it writes.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace brivex::test {

// The queue that scripts/start-cups.sh makes ("BrivexPDF"), found by its name,
// or "" with *why saying what is missing. No other queue is ever used.
QString cupsPdfQueue(QString *why);
// The folders cups-pdf writes into, from its configuration.
QStringList cupsPdfFolders(const QString &queue);
// A PDF written since `since` whose text holds `token`; `unreadable` counts
// the new PDFs whose text does not.
QString findCupsPdf(const QStringList &dirs, const QDateTime &since, const QString &token,
                    int *unreadable);
// Waits for that PDF while the queue holds the job, then three seconds more,
// at most 30 seconds in all ("" when none came).
QString waitForCupsPdf(const QString &queue, const QDateTime &since, const QString &token,
                       int *unreadable);

} // namespace brivex::test
