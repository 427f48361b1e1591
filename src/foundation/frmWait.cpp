/*
 * Builds the program's single wait window: a topmost tool window with a white background, a wait
 * pointer and one green progress bar from 0 to 100 with no text. instance() creates it hidden once
 * and returns the same object through a guarded pointer. After unload(), or any other deletion,
 * that pointer reads null, and the next instance() builds a new window with the owner then given.
 * Each showing centres it again on its owner's window frame, or on the screen when it has no
 * owner.
 */
#include "foundation/frmWait.h"

#include "foundation/XP_ProgressBar.h"
#include "platform/ClassicFont.h"
#include "platform/Units.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace brivex {

namespace {
// Guarded pointer: it turns null by itself when the window is deleted, and that is what isLoaded()
// tests.
QPointer<frmWait> g_instance;

int px(const QWidget *w, int twips) { return twipsToPixels(twips, w->logicalDpiX()); }
} // namespace

frmWait::frmWait(QWidget *owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    // Topmost from the start; a window system that refuses keeps it an ordinary window.
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(QStringLiteral("Bitte warten ..."));
    // Showing the window does not take activation away from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setCursor(Qt::WaitCursor);
    resize(px(this, 3810), px(this, 135));

    VBUProgress1 = new XP_ProgressBar(this);
    VBUProgress1->setObjectName(QStringLiteral("VBUProgress1"));
    // The bar is set 45 twips wider than the window, so it runs past the window's right edge,
    // where the child is clipped.
    VBUProgress1->setGeometry(0, 0, px(this, 3855), px(this, 135));
    VBUProgress1->setFont(classicSansFont());
    VBUProgress1->setBrushStyle(0);
    VBUProgress1->setColor(49152); // green (0, 192, 0)
    VBUProgress1->setMin(0);
    VBUProgress1->setMax(100);
    VBUProgress1->setShowText(false);
}

frmWait::~frmWait() = default;

frmWait *frmWait::instance(QWidget *owner) {
    if (!g_instance) {
        // The owner is used only on this first call; later calls ignore their argument.
        g_instance = new frmWait(owner);
        g_instance->hide();
    }
    return g_instance;
}

bool frmWait::isLoaded() { return !g_instance.isNull(); }

// Deleting a null pointer does nothing, so unload() on an unloaded window has no effect.
void frmWait::unload() { delete g_instance.data(); }

void frmWait::setBusyPointer(bool busy) {
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmWait::showEvent(QShowEvent *event) {
    // Centred on the owner (or on the screen without one).
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = owner ? owner->frameGeometry()
                       : (screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600));
    // Example: an owner frame of 1000×800 at (100,50) has its centre at (599,449), so a 250×9
    // window moves to (474,445).
    move(area.center() - QPoint(width() / 2, height() / 2));
    QWidget::showEvent(event);
}

} // namespace brivex
