/*
 * Builds the fixed-size, frameless, modal about dialog: every child is placed with twips geometry,
 * the two pictures are drawn in code at their labels' sizes, and the border and dividing lines are
 * painted by paintEvent. The street label and the web label get this dialog as event filter, so a
 * left-button release on either opens its address through openAddress. Form_Load runs at the end
 * of the constructor and fills in the version and build texts. showEvent centres the dialog over
 * its owner before it appears.
 */
#include "foundation/frmAbout.h"

#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/platform/Dialogs.h"
#include "platform/ClassicFont.h"
#include "platform/DesktopOpen.h"
#include "platform/HelpersWidgets.h"
#include "platform/Units.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace brivex {

namespace {

using placement::twips;

// The one label font, the face from arialFace at 8.25 points, plain or bold.
QFont arial(bool bold = false) {
    QFont f = arialFace();
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

// Plain text keeps the shown text from being read as rich text; each label keeps the fixed twips
// place it is given.
QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &place,
              bool bold = false) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(arial(bold));
    l->setGeometry(place);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

// Fixed maker details, used as label texts and, for the two addresses, as tooltips and click
// targets.
QString frmAbout::makerStreet() { return QStringLiteral("Musterstraße 12"); }
QString frmAbout::makerTown() { return QStringLiteral("12345 Beispielstadt"); }
QString frmAbout::makerPhone() { return QStringLiteral("Tel.: 01234 / 56 78 90"); }
QString frmAbout::makerWebAddress() { return QStringLiteral("https://www.tandrel.example/"); }
QString frmAbout::directionsAddress() {
    return QStringLiteral("https://www.tandrel.example/anfahrt.html");
}

// Frameless, so the only visible border is the one paintEvent draws; the fixed size is 6615 x 3360
// twips.
frmAbout::frmAbout(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Über"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(twipsToPixels(6615), twipsToPixels(3360));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(twips(120, 120, 3210, 825));
    // The picture is drawn at the label's size, so the geometry has to be set before this call.
    Image2->setPixmap(programPicture(Image2->size()));
    Image2->setScaledContents(true);

    Label2 = label(this, "Label2", QStringLiteral("Die Beschriftungs-Kalkulationssoftware"),
                   twips(3360, 240, 3015, 255));
    lblVersion = label(this, "lblVersion", QString(), twips(3360, 600, 2925, 210), true);
    lblVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(twips(285, 1410, 2700, 375));
    Image3->setPixmap(makerPicture(Image3->size()));

    Label5 = label(this, "Label5", QStringLiteral("Tandrel"), twips(3840, 1560, 2535, 255), true);
    Label1 = label(this, "Label1", makerStreet(), twips(3840, 1920, 2535, 255));
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setToolTip(QStringLiteral("Anfahrt: ") + directionsAddress());
    Label4 = label(this, "Label4", makerTown(), twips(3840, 2160, 2535, 255));
    Label3 = label(this, "Label3", makerPhone(), twips(285, 1935, 2535, 255));

    // Shown without the scheme and the closing slash; the click opens the whole address.
    QString shown = makerWebAddress();
    // Only a scheme of lowercase letters at the very start is removed, and at most one trailing
    // slash is chopped.
    shown.remove(QRegularExpression(QStringLiteral("^[a-z]+://")));
    if (shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    Label9 = label(this, "Label9", shown, twips(285, 2175, 1230, 195));
    QFont link = arial();
    link.setUnderline(true);
    Label9->setFont(link);
    QPalette lp = Label9->palette();
    lp.setColor(QPalette::WindowText, colorFromValue(0x00FF0000));
    Label9->setPalette(lp);
    Label9->setCursor(Qt::PointingHandCursor);
    Label9->setToolTip(QStringLiteral("Hersteller-Homepage: ") + makerWebAddress());
    // Fits the label to the shortened text, so the hand cursor and the clicks cover the text
    // rather than the whole 1230-twip box.
    Label9->adjustSize();

    lblBuild = label(this, "lblBuild", QString(), twips(120, 3000, 2895, 255));
    // Disabled, so the build line is drawn greyed out.
    lblBuild->setEnabled(false);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(2610, 2880, 1335, 375));
    cmdOK->setToolTip(QStringLiteral("Zurück zum Programm"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Without these filters eventFilter never sees the clicks on the two address labels.
    Label1->installEventFilter(this);
    Label9->installEventFilter(this);

    // Called last because it writes into lblVersion and lblBuild, which must already exist.
    Form_Load();
}

void frmAbout::Form_Load() {
    // Each text is set in its own tryStep, so each step is wrapped separately.
    tryStep([&] {
        lblVersion->setText(QStringLiteral("Version ") + settings::programVersion() +
                            QStringLiteral(" Build ") + QString::number(VersionRevision));
        // Resizes the label to the new text, so it keeps its top-left corner and no longer its set
        // width.
        lblVersion->adjustSize();
    });
    tryStep([&] {
        lblBuild->setText(settings::programVersion() + QLatin1Char('.') +
                          QString::number(VersionRevision) + QStringLiteral(".2008-01-09"));
    });
}

void frmAbout::openAddress(const QString &address) {
    // A launcher that fails (no desktop, no browser) ends the click silently.
    tryStep([&] { desktop::open(address); });
}

bool frmAbout::eventFilter(QObject *watched, QEvent *e) {
    // Only the release of the left button opens an address; presses and other buttons do nothing
    // here.
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        if (watched == Label9)
            openAddress(makerWebAddress());
        else if (watched == Label1)
            openAddress(directionsAddress());
    }
    // The event is always handed on, so the labels still receive their own mouse events.
    return QDialog::eventFilter(watched, e);
}

void frmAbout::showEvent(QShowEvent *e) {
    // Centred before the base class shows the dialog.
    centreOverOwner(this);
    QDialog::showEvent(e);
}

// Draws the frame that the frameless window lacks.
void frmAbout::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    // Shape1: the outline of the whole box.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Line2 and Line1.
    p.drawLine(twipsToPixels(15), twipsToPixels(1275), twipsToPixels(6615), twipsToPixels(1275));
    // The lines at 1275 and 2505 twips divide the dialog into the program band, the maker band and
    // the footer with the OK button.
    p.drawLine(twipsToPixels(15), twipsToPixels(2505), twipsToPixels(6615), twipsToPixels(2505));
}

QPixmap frmAbout::programPicture(QSize size) {
    // A sign board with the program's name in outlined lettering and a small price tag.
    const double W = 214, H = 55;
    // An invalid size falls back to the design size; the scale then maps the 214 x 55 design units
    // onto the real pixmap, e.g. 428 x 110 pixels gives a factor of 2 on both axes.
    QPixmap pm(size.isValid() ? size : QSize(214, 55));
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pm.width() / W, pm.height() / H);
    QPainterPath board;
    board.addRoundedRect(QRectF(2, 3, 150, 49), 6, 6);
    p.fillPath(board, QColor(240, 244, 252));
    p.setPen(QPen(QColor(49, 106, 197), 1.5));
    p.drawPath(board);
    QFont f = arialFace();
    f.setPixelSize(34);
    f.setBold(true);
    QPainterPath text;
    // The name becomes a path so it can be filled blue and then outlined in white.
    text.addText(QPointF(12, 40), f, QStringLiteral("Brivex"));
    p.fillPath(text, QColor(49, 106, 197));
    p.setPen(QPen(Qt::white, 0.8));
    p.drawPath(text);

    QPainterPath tag;
    tag.moveTo(162, 12);
    tag.lineTo(200, 12);
    tag.lineTo(210, 27.5);
    tag.lineTo(200, 43);
    tag.lineTo(162, 43);
    tag.closeSubpath();
    p.fillPath(tag, QColor(255, 214, 64));
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.drawPath(tag);
    p.setBrush(Qt::white);
    // The small white hole near the tag's point, drawn with the brown pen and a white brush.
    p.drawEllipse(QPointF(201, 27.5), 2.5, 2.5);
    QFont ef = arialFace();
    ef.setPixelSize(17);
    ef.setBold(true);
    p.setFont(ef);
    p.setPen(QColor(120, 90, 0));
    p.drawText(QRectF(162, 12, 34, 31), Qt::AlignCenter, QStringLiteral("€"));
    return pm;
}

QPixmap frmAbout::makerPicture(QSize size) {
    // The maker's word mark: three slanted bars and the name.
    const double W = 180, H = 25;
    // Same design-unit scheme as programPicture, here 180 x 25 units.
    QPixmap pm(size.isValid() ? size : QSize(180, 25));
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pm.width() / W, pm.height() / H);
    const QColor colours[] = {QColor(200, 40, 40), QColor(230, 150, 30), QColor(60, 60, 60)};
    for (int i = 0; i < 3; ++i) {
        QPainterPath bar;
        // Bars start 9 units apart (x = 2, 11, 20); each is 6 units wide, with its top 6 units
        // further right than its bottom, which gives the slant.
        const double x = 2 + i * 9;
        bar.moveTo(x + 6, 2);
        bar.lineTo(x + 12, 2);
        bar.lineTo(x + 6, 23);
        bar.lineTo(x, 23);
        bar.closeSubpath();
        p.fillPath(bar, colours[i]);
    }
    QFont f = arialFace();
    f.setPixelSize(19);
    f.setBold(true);
    // Two pixels of extra space between letters.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(f);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(38, 0, 142, 25), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TANDREL"));
    return pm;
}

} // namespace brivex
