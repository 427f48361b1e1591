// The main window's construction, its Qt events and the proportional
// resizing of its controls.
#include "mainwindow/frmMain.h"

#include "core/platform/KeyCodes.h"
#include "platform/StartupMarks.h"

#include "core/foundation/ErrorHandling.h"
#include "editor/EditorSide.h"
#include "editor/frmContainer.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "mainwindow/CalcSide.h"
#include "platform/Units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QRectF>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVariant>
#include <QWindowStateChangeEvent>

#include <cmath>
#include <utility>

namespace brivex {

namespace {
int virtualKey(const QKeyEvent *e) { return windowsKeyCode(e->key(), e->modifiers()); }

int shiftBits(Qt::KeyboardModifiers m) { return shiftState(m); }

// Heights of these kinds stay when the window is resized.
bool keepsHeight(const QString &kind) {
    static const QStringList kinds = {
        QStringLiteral("textbox"),        QStringLiteral("vscrollbar"),
        QStringLiteral("combobox"),       QStringLiteral("checkbox"),
        QStringLiteral("commandbutton"),  QStringLiteral("label"),
        QStringLiteral("xp_progressbar"), QStringLiteral("chameleonbutton")};
    return kinds.contains(kind.toLower());
}
} // namespace

frmMain::frmMain(QWidget *parent, Build build) : QMainWindow(parent) {
    // The planner's dialogs and the container belong to this window.
    frmTermine::setOwnerWindow(this);
    frmContainer::setOwnerWindow(this);
    // The planner's reminder settings and the container's find are the
    // window's.
    frmTermine::setSettings(&m_settings);
    frmContainer::setEditorState(&m_editorState);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Brivex v1.4"));
    // What stage one needs before the controls: its timers and the common
    // dialog.
    tmrCalc = new QTimer(this);
    tmrCalc->setObjectName(QStringLiteral("tmrCalc"));
    tmrCalc->setInterval(1000);
    tmrCalc->start(); // enabled at design; the editor's formatting toggles hang on it
    tmrLoad = new QTimer(this);
    tmrLoad->setObjectName(QStringLiteral("tmrLoad"));
    tmrLoad->setInterval(100);
    // Exactly 100 ms: a coarse timer may move its tick by up to 5 ms to
    // share a wake-up with other timers, and that would be the main window's
    // first frame coming later at some starts than at others.
    tmrLoad->setTimerType(Qt::PreciseTimer);
    CommonDialog1 = new CommonDialog(this);
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
    wireLifecycle();
    if (build == Build::Now)
        buildWindow();
}

void frmMain::buildWindow() {
    if (m_built)
        return;
    m_built = true;
    buildLayout();
    startupmarks::mark("widgets_built");
    wireLaunchers();
    wireCalc();
    m_editorSide = new EditorSide(
        EditorControls{rtfText,           cmdbold,      cmdKursiv,     cmdUnterstrichen, cmdLeft,
                       cmdCenter,         cmdRight,     cboFontSelect, cboFontSize,      lblFontAtt,
                       cboBuchstabenhöhe, txtProzentDM, txtProzent,    txtRabattDM,      txtRabatt,
                       cmdUndo,           mnuUndo,      mnuRedo,       mnuBearbeiten,    tmrCalc,
                       [this] { Calc(); }},
        m_editorState, m_document, this);
    wireDocument();
    wireContainer();
    wireSort();
    wireSpell();
    // Key preview: the window sees the keys of all its controls.
    qApp->installEventFilter(this);
    // Record the design size as the base of later rescaling.
    ResizeAll(this);
    if (std::exchange(m_centreWhenBuilt, false))
        centreOnScreen();
    startupmarks::mark("main_window_wired");
}

frmMain::~frmMain() {
    qApp->removeEventFilter(this);
    frmTermine::dropSettings(&m_settings);
    frmContainer::dropEditorState(&m_editorState);
    // The calculation side filters the events of many controls: it goes
    // before them, so no event of a control being destroyed reaches it while
    // it still looks at controls that are gone.
    delete m_calcSide;
    m_calcSide = nullptr;
    // The editor side filters the font-size box the same way.
    delete m_editorSide;
    m_editorSide = nullptr;
}

// ---------------------------------------------------------------------------
// Inner size

double frmMain::ScaleWidth() const { return double(width()) * twipsPerPixel(); }

double frmMain::ScaleHeight() const {
    int menuH = 0;
    if (QMenuBar *mb = qobject_cast<QMenuBar *>(menuWidget())) {
        if (!mb->isHidden() || !isVisible()) {
            menuH = mb->heightForWidth(width());
            if (menuH <= 0)
                menuH = mb->sizeHint().height();
        }
    }
    return double(height() - menuH) * twipsPerPixel();
}

// ---------------------------------------------------------------------------
// ResizeAll

void frmMain::ResizeAll(QWidget *FormName) {
    tryStep([&] {
        QWidget *form = FormName ? FormName : this;
        // A minimised window keeps its controls where they are.
        if (form->isMinimized())
            return;
        ResizeAllTo(ScaleWidth(), ScaleHeight());
    });
}

void frmMain::ResizeAllTo(double W, double H) {
    if (LastScaleWidth == 0) {
        LastScaleWidth = int(std::lround(W));
        LastScaleHeight = int(std::lround(H));
        // The places every later size is scaled from.
        m_designScaleWidth = W;
        m_designScaleHeight = H;
        for (QWidget *c : findChildren<QWidget *>())
            if (dynamicProperty(c, "brivexKind").isValid())
                c->setProperty("designPlace", QRectF(c->geometry()));
        return;
    }
    // An empty inner area (a minimised window on some platforms) would
    // collapse every control for good: leave them and the base size alone.
    if (W < 1 || H < 1 || LastScaleHeight == 0 || m_designScaleWidth <= 0 ||
        m_designScaleHeight <= 0)
        return;
    // Every control is placed from its design place by the ratio of the new
    // to the design size, so a size gives one layout however the window got
    // there (a drag in small steps does not add up the rounding of each step).
    const double fx = W / m_designScaleWidth;
    const double fy = H / m_designScaleHeight;
    const auto controls = findChildren<QWidget *>();
    for (QWidget *c : controls) {
        const QVariant kindVar = dynamicProperty(c, "brivexKind");
        if (!kindVar.isValid())
            continue; // not one of the window's controls
        tryStep([&] {
            const QString kind = kindVar.toString();
            const QRect g = c->geometry();
            const QVariant placeVar = dynamicProperty(c, "designPlace");
            QRectF design = placeVar.toRectF();
            if (!placeVar.isValid()) {
                // Made after the design size was taken: its place now stands
                // for the size the window had at the last call.
                const double lx = LastScaleWidth / m_designScaleWidth;
                const double ly = LastScaleHeight / m_designScaleHeight;
                design = QRectF(g.x() / lx, g.y() / ly, g.width() / lx, g.height() / ly);
                c->setProperty("designPlace", design);
            }
            // Twips: pixel value x 15; the ratio is the same in pixels.
            const int left = int(std::lround(design.x() * fx));
            const int top = int(std::lround(design.y() * fy));
            int w = int(std::lround(design.width() * fx));
            int h = keepsHeight(kind) || dynamicProperty(c, "keepsHeight").toBool()
                        ? g.height()
                        : int(std::lround(design.height() * fy));
            // A label that sizes itself to its text keeps that size.
            if (dynamicProperty(c, "autoSize").toBool()) {
                w = g.width();
                h = g.height();
            }
            c->setGeometry(left, top, std::max(w, 0), std::max(h, 0));
        });
    }
    LastScaleWidth = int(std::lround(W));
    LastScaleHeight = int(std::lround(H));
}

// ---------------------------------------------------------------------------
// Resize event

void frmMain::Form_Resize() {
    if (m_inResize)
        return;
    m_inResize = true;
    tryStep([&] { ResizeAll(this); });
    if (!isMinimized()) {
        tryStep([&] { PlacePicture1(); });
        // Smallest size: the design size.
        tryStep([&] {
            if (isMaximized() || isFullScreen())
                return;
            const QSize min = minimumSize();
            if (width() < min.width() || height() < min.height())
                resize(std::max(width(), min.width()), std::max(height(), min.height()));
        });
    }
    m_inResize = false;
}

void frmMain::PlacePicture1() {
    if (isMaximized()) {
        // Centre the work area in the window (outer size, twips).
        const double tpp = twipsPerPixel();
        const QRect outer = frameGeometry();
        QPoint origin(0, 0);
        if (QScreen *s = screen())
            origin = s->availableGeometry().topLeft();
        const double ow = outer.width() * tpp;
        const double oh = outer.height() * tpp;
        const double ol = (outer.x() - origin.x()) * tpp;
        const double ot = (outer.y() - origin.y()) * tpp;
        const double pw = Picture1->width() * tpp;
        const double ph = Picture1->height() * tpp;
        const double left = (ow - pw) / 2 + ol;
        const double top = (oh - ph) / 2 + ot - 250;
        Picture1->move(twipsToPixels(left), twipsToPixels(top));
    } else {
        // Left 0 and top 480 as designed; the height grows with the window as
        // its controls did (they were moved down in proportion), so none of
        // them falls below the work area's lower edge. It never gets smaller
        // than the design height, nor longer than the window.
        const int top = twipsToPixels(480);
        int height = std::max(Picture1->height(), twipsToPixels(6855));
        for (const QWidget *c : Picture1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (dynamicProperty(c, "brivexKind").isValid())
                height = std::max(height, c->geometry().bottom() + 1);
        if (const QWidget *area = Picture1->parentWidget())
            height = std::min(height, std::max(area->height() - top, twipsToPixels(6855)));
        Picture1->setGeometry(0, top, Picture1->width(), height);
    }
}

// ---------------------------------------------------------------------------
// Qt events

void frmMain::resizeEvent(QResizeEvent *e) {
    QMainWindow::resizeEvent(e);
    if (m_built)
        Form_Resize();
}

void frmMain::moveEvent(QMoveEvent *e) {
    QMainWindow::moveEvent(e);
    // The centred work area of a maximised window depends on its position.
    if (m_built && isMaximized() && !m_inResize)
        tryStep([&] { PlacePicture1(); });
}

void frmMain::changeEvent(QEvent *e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && m_built) {
        // Some window systems restore a window without a resize event: bring
        // the controls in line with the size it has now.
        if (!isMinimized() && LastScaleWidth != 0 &&
            (std::lround(ScaleWidth()) != LastScaleWidth ||
             std::lround(ScaleHeight()) != LastScaleHeight))
            Form_Resize();
    }
}

void frmMain::closeEvent(QCloseEvent *e) {
    // The shut-down saves what the controls hold: a window closed in the wait
    // for stage two first gets them. A start that ended before the window had
    // them has nothing to save.
    if ((!m_built && ProgramEnded) || !completeStageOne()) {
        e->accept();
        return;
    }
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel)
        e->ignore();
    else
        e->accept();
}

bool frmMain::eventFilter(QObject *watched, QEvent *e) {
    // Labels that size themselves to their text: a new caption asks their
    // container for a new layout.
    if (e->type() == QEvent::LayoutRequest && watched->isWidgetType() &&
        dynamicProperty(watched, "brivexKind").isValid()) {
        for (QObject *o : watched->children()) {
            auto *l = qobject_cast<QLabel *>(o);
            if (l && dynamicProperty(l, "autoSize").toBool()) {
                const QSize hint = l->sizeHint();
                if (hint != l->size())
                    l->resize(hint);
            }
        }
    }
    if (e->type() == QEvent::KeyRelease && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() == this) {
            auto *ke = static_cast<QKeyEvent *>(e);
            // One key release travels from the focus widget up to its
            // parents: handle it once, at its first receiver.
            const bool propagated =
                (e == m_lastKeyUp && m_lastKeyUpReceiver && m_lastKeyUpReceiver != watched &&
                 w->isAncestorOf(qobject_cast<QWidget *>(m_lastKeyUpReceiver.data())));
            if (!propagated && !ke->isAutoRepeat()) {
                m_lastKeyUp = e;
                m_lastKeyUpReceiver = watched;
                Form_KeyUp(virtualKey(ke), shiftBits(ke->modifiers()));
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmMain::Form_KeyUp(int, int) {
    tryStep([&] { Calc(); });
}

} // namespace brivex
