/*
 * Builds the system-information dialog: collect gathers (label, value) rows, the constructor puts
 * one tree row per pair into lstInfo, and reportText reads those rows back for the copy button.
 * The values are gathered once, when the dialog is built, so the copied text is what the list
 * shows, not a fresh query. Most values go through safe, so a query that throws leaves its value
 * empty and the rows after it are still added.
 */
#include "mainwindow/frmSysInfo.h"

#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/foundation/SystemReport.h"
#include "core/platform/ProgramFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QSysInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brivex {

namespace {
// Runs one query under tryStep and returns its text; v starts empty and is set only when f
// returns, so a failing query gives an empty value instead of ending collect.
template <typename F> QString safe(F &&f) {
    QString v;
    tryStep([&] { v = f(); });
    return v;
}
} // namespace

QVector<QPair<QString, QString>> frmSysInfo::collect() {
    QVector<QPair<QString, QString>> rows;
    auto add = [&](const char *label, const QString &value) {
        rows.append({QString::fromUtf8(label), value});
    };
    // Built outside safe, so unlike most rows below, a throw here is not caught inside collect.
    add("Programm", QStringLiteral("Brivex v") + settings::programVersion() +
                        QStringLiteral(" (Build ") + QString::number(VersionRevision) +
                        QLatin1Char(')'));
    add("Betriebssystem", safe([] {
            const QString os = Betriebssystem();
            // An empty result from Betriebssystem falls back to Qt's product name for the system.
            return os.isEmpty() ? QSysInfo::prettyProductName() : os + QLatin1Char(')');
        }));
    add("Kernel",
        safe([] { return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion(); }));
    add("Architektur", safe([] { return QSysInfo::currentCpuArchitecture(); }));
    add("Computername", safe([] { return ReadComputerName(); }));
    add("Prozessor", safe([] { return processorName(); }));
    add("Anzahl Prozessoren", safe([] { return QString::number(processorCount()); }));
    // Memory is queried once for the four rows below; if the query fails, m stays
    // default-constructed and each row formats that value.
    const MemoryStatus mem = [] {
        MemoryStatus m;
        tryStep([&] { m = queryMemoryStatus(); });
        return m;
    }();
    add("Physikalischer Speicher gesamt", safe([&] { return formatByteCount(mem.totalPhys); }));
    add("Physikalischer Speicher frei", safe([&] { return formatByteCount(mem.availPhys); }));
    add("Auslagerungsspeicher gesamt", safe([&] { return formatByteCount(mem.totalPageFile); }));
    add("Auslagerungsspeicher frei", safe([&] { return formatByteCount(mem.availPageFile); }));
    add("Bildschirmauflösung", safe([] { return screenResolutionText(); }));
    add("Farben", safe([] { return colourCountText(screenBitsPerPixel()); }));
    add("Installierte Schriftarten", safe([] { return QString::number(installedFontCount()); }));
    add("Standarddrucker", safe([] {
            QString name, driver, port;
            ReadDefaultPrinter(name, driver, port);
            // An empty printer name gives the text for no default printer instead of an empty
            // cell.
            return name.isEmpty() ? QStringLiteral("kein Standarddrucker") : name;
        }));
    add("Soundkarte", safe([] {
            return SoundCardPresent() ? QStringLiteral("vorhanden")
                                      : QStringLiteral("nicht vorhanden");
        }));
    add("Programmordner", safe([] { return programFolder(); }));
    add("Temporärer Ordner", safe([] { return tempFolder(); }));
    // Also outside safe, like the program row.
    add("Qt-Version", QString::fromLatin1(qVersion()));
    return rows;
}

frmSysInfo::frmSysInfo(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSysInfo"));
    setWindowTitle(QStringLiteral("Systeminformationen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    lstInfo = new QTreeWidget(this);
    lstInfo->setAccessibleName(QStringLiteral("Systeminformationen"));
    lstInfo->setObjectName(QStringLiteral("lstInfo"));
    lstInfo->setColumnCount(2);
    lstInfo->setHeaderLabels({QStringLiteral("Eigenschaft"), QStringLiteral("Wert")});
    lstInfo->setRootIsDecorated(false);
    lstInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    // collect runs here, once per dialog; each pair becomes a top-level row with no children,
    // which is why the root decoration is turned off.
    for (const auto &row : collect())
        new QTreeWidgetItem(lstInfo, QStringList{row.first, row.second});
    // The label column fits its widest label and the value column takes the rest of the width.
    lstInfo->resizeColumnToContents(0);
    lstInfo->header()->setStretchLastSection(true);

    cmdCopy = new QPushButton(QStringLiteral("In die &Zwischenablage kopieren"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // The copy runs under tryStep, so a failing clipboard or report does not leave the slot with
    // an exception.
    connect(cmdCopy, &QPushButton::clicked, this,
            [this] { tryStep([&] { QApplication::clipboard()->setText(reportText()); }); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdCopy);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstInfo);
    layout->addLayout(buttons);
    resize(560, 460);
}

QString frmSysInfo::reportText() const {
    QStringList lines;
    for (int i = 0; i < lstInfo->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lstInfo->topLevelItem(i);
        lines << it->text(0) + QStringLiteral(": ") + it->text(1);
    }
    // One line per top-level row, joined by CR LF with none after the last: rows Architektur and
    // Soundkarte give "Architektur: x86_64", CR LF, "Soundkarte: vorhanden".
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace brivex
