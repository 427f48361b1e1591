/*
 * Builds the reminder dialog shown when an appointment falls due: a fixed-size tool window titled
 * with the date and time at which it was built. The window holds a group box with an icon, a boxed
 * word-wrapped label, a disabled caption and an OK button that accepts. The constructor only lays
 * the controls out. showEntry must then be called with one appointment entry to fill the frame
 * title and the label, each piece cut out of the entry by the appointments helpers.
 */
#include "extras/frmMsgBox.h"

#include "core/extras/Appointments.h"
#include "core/platform/DateFormat.h"
#include "platform/ClassicFont.h"
#include "platform/Units.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace brivex {

namespace {
using placement::place;
using placement::px;
} // namespace

frmMsgBox::frmMsgBox(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMsgBox"));
    // A small tool-window title bar, no taskbar entry, not topmost.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(px(7215), px(1695));
    setFont(classicSansFont());
    // The clock is read once, here, so the title gives the moment the box was built; the
    // appointment's own date and time go on the frame in showEntry.
    setWindowTitle(QStringLiteral("Erinnerung am ") + currentDateText() + QStringLiteral(" um ") +
                   currentTimeText());

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 120, 60, 6975, 1455);

    Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The theme's appointment icon is tried first, with alarm-symbolic as its fallback; if the
    // theme has neither, the icon is null and the style's information icon is used.
    QIcon icon = QIcon::fromTheme(QStringLiteral("appointment-soon"),
                                  QIcon::fromTheme(QStringLiteral("alarm-symbolic")));
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    Image1->setPixmap(icon.pixmap(32, 32));
    place(Image1, 180, 300, 480, 480);

    Label1 = new QLabel(Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText); // a description is shown as typed
    Label1->setFrameShape(QFrame::Box);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setWordWrap(true);
    place(Label1, 720, 300, 6135, 615);

    Label2 = new QLabel(QStringLiteral("Brivex Terminplaner 1.0"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setEnabled(false);
    place(Label2, 120, 1080, 3000, 255);

    command1 = new QPushButton(QStringLiteral("&OK"), Frame1);
    command1->setObjectName(QStringLiteral("command1"));
    // As default button, Enter accepts the box as a click on OK does.
    command1->setDefault(true);
    command1->setAutoDefault(true);
    place(command1, 5655, 990, 1200, 375);
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);
}

void frmMsgBox::showEntry(const QString &entry) {
    Frame1->setTitle(QStringLiteral("Termin am ") + appointments::datePart(entry) +
                     QStringLiteral(" um ") + appointments::timePart(entry) +
                     QStringLiteral(" Uhr"));
    Label1->setText(appointments::descriptionOf(entry));
}

} // namespace brivex
