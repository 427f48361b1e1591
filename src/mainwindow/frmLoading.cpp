#include "mainwindow/frmLoading.h"

#include "foundation/frmAbout.h"

#include "foundation/XP_ProgressBar.h"
#include "platform/ClassicFont.h"
#include "platform/IconCache.h"
#include "platform/Units.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace brivex {

namespace {
// Twips to pixels at the window's logical resolution.
int px(int twips, const QWidget *w) {
    return twipsToPixels(twips, w->logicalDpiX() > 0 ? w->logicalDpiX() : 96.0);
}
} // namespace

frmLoading::frmLoading(QWidget *parent)
    // Not kept on top: the start-up's prompts (a missing settings file,
    // missed appointments) open while the splash is on screen and must not
    // end up behind it.
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmLoading"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFixedSize(px(4935, this), px(4140, this));

    const QFont sans = classicSansFont();

    m_caption = new QLabel(QStringLiteral("€  EURO-VERSION"), this);
    m_caption->setObjectName(QStringLiteral("lblEuro"));
    QFont big = arialFace();
    big.setPointSize(14);
    big.setBold(true);
    m_caption->setFont(big);
    m_caption->setAlignment(Qt::AlignCenter);
    // Its colour through the palette: a style sheet would build the style
    // sheet machinery for one label at every start.
    QPalette captionPal = m_caption->palette();
    captionPal.setColor(QPalette::WindowText, QColor(49, 106, 197));
    m_caption->setPalette(captionPal);
    m_caption->setGeometry(px(180, this), px(2160, this), px(4575, this), px(420, this));

    m_lblVersion = new QLabel(this);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblVersion->setFont(sans);
    m_lblVersion->setAlignment(Qt::AlignCenter);
    m_lblVersion->setGeometry(px(180, this), px(2640, this), px(4575, this), px(255, this));

    m_label1 = new QLabel(QStringLiteral("Initialisiere ..."), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFont(sans);
    m_label1->setGeometry(px(180, this), px(3240, this), px(4575, this), px(255, this));

    m_progress = new XP_ProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setFont(sans);
    m_progress->setGeometry(px(180, this), px(3600, this), px(4575, this), px(255, this));
    m_progress->setScrolling(0);
    m_progress->setColor(12937777);
    m_progress->setShowText(true);
}

void frmLoading::centre() {
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect r = s->geometry();
    move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
}

void frmLoading::paintEvent(QPaintEvent *e) {
    // The pictures are drawn once for the window's size and screen; a paint
    // (the bar moving, a new status line) only copies the part it needs.
    const qreal dpr = devicePixelRatioF();
    if (m_picture.isNull() || m_picture.size() != size() * dpr ||
        m_picture.devicePixelRatio() != dpr) {
        m_picture = QPixmap(size() * dpr);
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(palette().color(QPalette::Window));
        drawPicture(m_picture);
    }
    QPainter p(this);
    const QRect r = e->rect();
    p.drawPixmap(r, m_picture, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

void frmLoading::drawPicture(QPixmap &target) const {
    // The pictures: a lettering sample, a price tag and a ruler, all drawn here.
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    const double k = width() / 329.0;
    p.scale(k, k);
    p.setPen(QPen(QColor(49, 106, 197), 1));
    p.drawRect(QRectF(4.5, 4.5, 320, 267));

    // The program's picture, the same one the about box shows. Its lettering
    // would load two faces of their own at every start: it is kept in the
    // icon cache.
    const QRectF pic(24, 30, 282, 72);
    const QSize picSize(int(pic.width() * k * 2), int(pic.height() * k * 2));
    const QPixmap program = iconcache::picture(
        QStringLiteral("splash:program:%1x%2").arg(picSize.width()).arg(picSize.height()),
        [picSize] { return frmAbout::programPicture(picSize); });
    p.drawPixmap(pic, program, QRectF(0, 0, picSize.width(), picSize.height()));

    // Ruler with letter-height marks.
    p.setBrush(QColor(250, 250, 250));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawRect(QRectF(24, 126, 282, 14));
    for (int i = 0; i <= 56; ++i) {
        const double x = 24 + i * 282.0 / 56;
        p.drawLine(QPointF(x, 126), QPointF(x, 126 + (i % 5 == 0 ? 8 : 4)));
    }
}

void frmLoading::setVersionText(const QString &text) { m_lblVersion->setText(text); }

} // namespace brivex
