/*
 * Draws six toggle button faces and keeps them as labels in a widget that is never shown on
 * screen. There are three letters, F plain, K italic and U underlined, each drawn raised and
 * sunken. get() creates the single instance the first time it is asked for, and Picture(n) hands
 * out face n for n from 1 to 6. Odd numbers are raised faces and even numbers are sunken ones.
 */
#include "editor/frmPics.h"

#include "platform/ClassicFont.h"
#include "platform/IconCache.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace brivex {

namespace {

// A button face with a letter: raised (light top and left edges, dark
// bottom and right) or sunken (the other way round, the letter one pixel
// down and to the right).
QPixmap drawFace(QChar letter, bool italic, bool underline, bool sunken) {
    const int w = frmPics::PictureWidth, h = frmPics::PictureHeight;
    QPixmap pm(w, h);
    const QColor face(212, 208, 200), light(255, 255, 255), shadow(128, 128, 128), dark(64, 64, 64);
    pm.fill(sunken ? QColor(226, 223, 216) : face);
    QPainter p(&pm);
    const QColor topLeft = sunken ? dark : light;
    const QColor topLeftInner = sunken ? shadow : face;
    const QColor bottomRight = sunken ? light : dark;
    const QColor bottomRightInner = sunken ? face : shadow;
    // Two-pixel bevel: the outer line uses the strong colour and the inner line the softer one,
    // and sunken swaps top-left with bottom-right.
    p.setPen(topLeft);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(topLeftInner);
    p.drawLine(1, 1, w - 2, 1);
    p.drawLine(1, 1, 1, h - 2);
    p.setPen(bottomRight);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(bottomRightInner);
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);

    QFont f(presentFace(QStringLiteral("Liberation Serif"), QFont::Serif));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(16);
    f.setBold(true);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(Qt::black);
    const int shift = sunken ? 1 : 0;
    // The text rectangle starts one pixel above the face to centre the letter; a sunken face moves
    // it by one pixel right and down.
    p.drawText(QRect(shift, shift - 1, w, h), Qt::AlignCenter, QString(letter));
    p.end();
    return pm;
}

// QPointer becomes null once the instance is deleted, so a later get() builds a new one.
QPointer<frmPics> g_pics;

} // namespace

frmPics::frmPics() : QWidget(nullptr) {
    setObjectName(QStringLiteral("frmPics"));
    setWindowTitle(QStringLiteral("BildContainer"));
    setAttribute(Qt::WA_DontShowOnScreen);
    struct Face {
        QChar letter;
        bool italic, underline;
    };
    const Face faces[3] = {{QLatin1Char('F'), false, false},
                           {QLatin1Char('K'), true, false},
                           {QLatin1Char('U'), false, true}};
    // Face i uses letter faces[i / 2] and is sunken when i is odd; for example, i = 3 is a sunken
    // italic K named Image4, placed at (PictureWidth, PictureHeight).
    for (int i = 0; i < 6; ++i) {
        const Face &fc = faces[i / 2];
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        // Drawn once, then taken from the icon cache.
        l->setPixmap(iconcache::picture(QStringLiteral("toggle:%1").arg(i + 1), [&] {
            return drawFace(fc.letter, fc.italic, fc.underline, i % 2 == 1);
        }));
        l->setGeometry((i % 2) * PictureWidth, (i / 2) * PictureHeight, PictureWidth,
                       PictureHeight);
        m_images[i] = l;
    }
}

frmPics *frmPics::get() {
    if (!g_pics) {
        g_pics = new frmPics;
        // Lives as long as the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_pics.data(),
                         &QObject::deleteLater);
    }
    return g_pics;
}

// Any n outside 1 to 6 gives null, so Picture returns an empty pixmap.
QLabel *frmPics::Image(int n) const { return n >= 1 && n <= 6 ? m_images[n - 1] : nullptr; }

QPixmap frmPics::Picture(int n) const {
    QLabel *l = Image(n);
    return l ? l->pixmap() : QPixmap();
}

} // namespace brivex
