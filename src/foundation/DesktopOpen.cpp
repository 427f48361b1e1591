#include "foundation/DesktopOpen.h"

#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace brivex::desktop {

namespace {
QStringList g_openedUrls;
bool g_noViewer = false;

// True when the desktop names a default viewer for the file's type (or
// cannot say). Web archives (.mht) often have none on Linux desktops.
bool hasDefaultViewer(const QString &path) {
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!p.waitForFinished(3000) || p.exitStatus() != QProcess::NormalExit)
        return true;
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

// Puts the shipped copy of a document into the program folder when the
// folder lacks it. Returns the path in the program folder.
QString documentInProgramFolder(const QString &name) {
    const QString target = QFileInfo(programFolder() + QDir::separator() + name).absoluteFilePath();
    if (!QFile::exists(target)) {
        const QString shipped = resourceFolder() + QDir::separator() + name;
        if (QFile::exists(shipped))
            QFile::copy(shipped, target);
    }
    return target;
}
} // namespace

QStringList &openedUrls() { return g_openedUrls; }
bool &noViewer() { return g_noViewer; }

bool open(const QString &target) {
    g_openedUrls.append(target);
    if (dlg::testMode())
        return !g_noViewer;
    const QUrl url =
        target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void openHelp() {
    // A document that cannot be copied or opened ends this silently; a
    // desktop without a viewer for it is told.
    tryStep([&] {
        QString path = documentInProgramFolder(QStringLiteral("Anleitung.mht"));
        // No viewer for web archives here: the same guide as a web page.
        if (!dlg::testMode() && !hasDefaultViewer(path))
            path = documentInProgramFolder(QStringLiteral("Anleitung.html"));
        if (!open(path))
            dlg::MsgBox(QStringLiteral("Für die Hilfedatei \"%1\" ist kein Anzeigeprogramm "
                                       "eingerichtet.\rBitte öffnen Sie die Datei mit einem "
                                       "Webbrowser.")
                            .arg(QDir::toNativeSeparators(path)),
                        dlg::Exclamation, QStringLiteral("Hilfe"));
    });
}

} // namespace brivex::desktop
