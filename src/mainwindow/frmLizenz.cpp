/*
 * Shows the end-user agreement stored as an RTF resource in a modal, fixed-size dialog, lets it be
 * read and copied, and prints it. The constructor loads the text once through showAgreement, which
 * records the box's revision in m_shownRevision. Any later change to the document queues
 * showAgreementIfChanged, which compares the revision and reloads the stored agreement when it
 * differs. Printing runs the same check first, so the printed text is the stored one.
 */
#include "mainwindow/frmLizenz.h"

#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "platform/ClassicFont.h"
#include "platform/HelpersWidgets.h"
#include "platform/PrintRichText.h"
#include "platform/RichBox.h"
#include "platform/Units.h"

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

// The agreement is compiled into the program (resources/printing.qrc).
static void initAgreementResource() { Q_INIT_RESOURCE(printing); }

namespace brivex {

namespace {
using placement::twips;

} // namespace

QByteArray frmLizenz::agreementRtf() {
    // The resource has to be registered before the ":/" path below can be opened.
    initAgreementResource();
    QFile f(QStringLiteral(":/brivex/Lizenz.rtf"));
    // When the resource cannot be opened, the result is an empty array and the box is left empty.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString frmLizenz::printHeader() {
    return QStringLiteral("Brivex ") + settings::programVersion() +
           QStringLiteral(" Lizenzvertrag / Endbenutzerlizenz");
}

frmLizenz::frmLizenz(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmLizenz"));
    setWindowTitle(QStringLiteral("Lizenzvereinbarung"));
    setModal(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);
    if (!QGuiApplication::windowIcon().isNull())
        setWindowIcon(QGuiApplication::windowIcon());
    setFixedSize(twipsToPixels(9315), twipsToPixels(6270));

    rtfLizenz = new RichBox(this);
    rtfLizenz->setAccessibleName(QStringLiteral("Lizenzvertrag"));
    rtfLizenz->setObjectName(QStringLiteral("rtfLizenz"));
    rtfLizenz->setGeometry(twips(0, 45, 9300, 5610));
    // This load comes before the contentsChanged connection below, so filling the box does not
    // start the restore check.
    showAgreement();
    // What is shown is what prints: nothing may change it, neither typing nor
    // Delete, Backspace, Cut, Paste or a drop. It can still be read, selected and copied.
    rtfLizenz->setReadOnly(true);
    rtfLizenz->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    rtfLizenz->setAcceptDrops(false);
    connect(rtfLizenz, &RichBox::KeyPress, this, [](int &keyAscii) { keyAscii = 0; });
    // Should anything still change the text (an edit command called from code
    // works on a read-only box too), the stored agreement comes back.
    connect(rtfLizenz->document(), &QTextDocument::contentsChanged, this, [this] {
        // The reload is queued so the document is not replaced while it is still sending the
        // signal for its own change. After the first reload the revision matches again, so later
        // queued calls do nothing.
        if (rtfLizenz->revision() != m_shownRevision)
            QMetaObject::invokeMethod(
                this, [this] { showAgreementIfChanged(); }, Qt::QueuedConnection);
    });

    cmdPrint = new QPushButton(QStringLiteral("Drucken"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setFont(classicSansFont());
    cmdPrint->setGeometry(twips(120, 5760, 1620, 405));
    cmdPrint->setToolTip(QStringLiteral("Lizenzvertrag ausdrucken"));
    cmdPrint->setAutoDefault(false);
    connect(cmdPrint, &QPushButton::clicked, this, &frmLizenz::cmdPrint_Click);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(classicSansFont());
    cmdOK->setGeometry(twips(7560, 5760, 1620, 405));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmLizenz::showAgreement() {
    rtfLizenz->setTextRTF(agreementRtf());
    rtfLizenz->moveCursor(QTextCursor::Start);
    // This revision is the baseline that every later check compares against.
    m_shownRevision = rtfLizenz->revision();
}

void frmLizenz::showAgreementIfChanged() {
    if (rtfLizenz->revision() != m_shownRevision)
        showAgreement();
}

void frmLizenz::cmdPrint_Click() {
    trapErrors(QStringLiteral("LIZENZ-cmdPrint"), [&] {
        // This runs synchronously before printing, so a change whose queued reload has not run yet
        // is still undone.
        showAgreementIfChanged(); // what prints is the agreement
        PrintRichText(*rtfLizenz->document(), 1440, printHeader(), QStringLiteral("Brivex 1.4"),
                      font());
    });
}

void frmLizenz::showEvent(QShowEvent *e) {
    centreOverOwner(this);
    QDialog::showEvent(e);
}

} // namespace brivex
