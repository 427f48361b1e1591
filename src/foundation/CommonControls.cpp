/*
 * Provides the program's common controls on Qt: an etched frame box with a caption, a status bar
 * of numbered text panels, an image box that can also act as a toggle button for keyboard and
 * screen readers, a filled shape box, and a common dialog for choosing files and the printer.
 * Status panels cache their size hint and skip the relayout when a new text cannot change it. The
 * first setToggle call installs a process-wide accessibility factory for toggle image boxes.
 * CommonDialog logs every file and printer call in file-scope lists that callers read back, and
 * when dlg::testMode() is true it leaves file choices to the dlg functions instead of a
 * QFileDialog.
 */
#include "foundation/CommonControls.h"

#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/Units.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace brivex {

// Maps a program color value to a QColor through colorFromValue.
QColor programColor(int color) { return colorFromValue(color); }

// ---------------------------------------------------------------------------
// FrameBox

void FrameBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const QString caption = title();
    // With a caption, the frame starts half a text line down so the caption straddles its top
    // edge; a font height of 16 puts the frame at y = 8.
    const int top = caption.isEmpty() ? 0 : fm.height() / 2;
    const QRect r = rect().adjusted(0, top, 0, 0);
    const QPalette &pal = palette();
    // Etched: a shadow line with a highlight line just inside and below it.
    p.setPen(pal.color(QPalette::Light));
    // The light rectangle sits one pixel in, and the dark one starts at the corner and stops one
    // pixel short, so the two lines are offset by one pixel and the dark one, drawn second, wins
    // where they cross.
    p.drawRect(r.adjusted(1, 1, -1, -1));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(r.adjusted(0, 0, -2, -2));
    if (caption.isEmpty())
        return;
    // The caption box starts 6 pixels from the left with 2 pixels of padding on each side; filling
    // it with the window color blanks the frame line behind the text.
    const QRect textRect(6, 0, fm.horizontalAdvance(caption) + 4, fm.height());
    p.fillRect(textRect, pal.color(QPalette::Window));
    // A disabled box draws its caption in the palette's disabled text color.
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

// ---------------------------------------------------------------------------
// StatusBar

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent) { setSizeGripEnabled(true); }

namespace {
constexpr int kPanelMargin = 1; // between the frame and the text
}

StatusPanel::StatusPanel(const QString &text, QWidget *parent) : QFrame(parent), m_text(text) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// As in a framed label: the text starts half an "x" in from the frame (less
// the margin), and the panel asks for a whole "x" (less both margins) more
// than the text.
int StatusPanel::indent() const {
    // With a 7-pixel "x" the indent is 7 / 2 - 1 = 2 pixels; a frameless panel has none.
    return frameWidth() > 0
               ? std::max(0, fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - kPanelMargin)
               : 0;
}

// With a 7-pixel "x" the extra width is 7 - 2 = 5 pixels; zero without a frame.
int StatusPanel::extraWidth(const QFontMetrics &fm) const {
    return frameWidth() > 0 ? std::max(0, fm.horizontalAdvance(QLatin1Char('x')) - 2 * kPanelMargin)
                            : 0;
}

QSize StatusPanel::hintFor(const QString &text) const {
    const QFontMetrics fm = fontMetrics();
    // The 2000 by 2000 box only bounds the measurement; tabs are expanded and a text with line
    // breaks gets the height of all its lines.
    const QRect br = fm.boundingRect(0, 0, 2000, 2000, Qt::AlignLeft | Qt::TextExpandTabs, text);
    const QMargins m = contentsMargins();
    // Text size plus the margin on both sides and the extra width; the frame's contents margins
    // are added next, and the result never falls below minimumSize().
    const QSize contents(br.width() + 2 * kPanelMargin + extraWidth(fm),
                         br.height() + 2 * kPanelMargin);
    return QSize(contents.width() + m.left() + m.right(), contents.height() + m.top() + m.bottom())
        .expandedTo(minimumSize());
}

QSize StatusPanel::sizeHint() const {
    // An empty cached hint means it was never computed or was dropped by changeEvent; the fit flag
    // is computed together with it so the two stay in step.
    if (m_hint.isEmpty()) {
        m_hint = hintFor(m_text);
        m_hintIsLeast = fitsLeastWidth(m_text);
    }
    return m_hint;
}

// The least size equals the preferred one, so the layout never squeezes a panel below its text.
QSize StatusPanel::minimumSizeHint() const { return sizeHint(); }

// Whether the panel's least width holds the text for certain, whatever its
// shaping: one line of Latin-1 characters of the panel's font whose widths,
// each on its own, add up (with a tenth and two pixels to spare for kerning)
// to no more than the room the least width leaves. Such texts all give the
// panel the same size hint: its least width, and the height of one line.
bool StatusPanel::fitsLeastWidth(const QString &text) const {
    // Empty text or no positive minimum width means no certainty, so setText takes the full
    // measuring path.
    if (text.isEmpty() || minimumWidth() <= 0)
        return false;
    const QFontMetrics fm = fontMetrics();
    const QMargins m = contentsMargins();
    // With a least width of 80, an extra width of 5 and contents margins of 1 on each side, room =
    // 80 - 2 - 5 - 2 = 71.
    const int room = minimumWidth() - 2 * kPanelMargin - extraWidth(fm) - m.left() - m.right();
    int sum = 0;
    for (const QChar c : text) {
        // Control characters, the C1 range, characters beyond Latin-1 and characters missing from
        // the font fail the check, since their drawn width cannot be taken from single advances.
        if (c.unicode() < 0x20 || c.unicode() > 0xFF ||
            (c.unicode() >= 0x7F && c.unicode() < 0xA0) || !fm.inFont(c))
            return false;
        sum += fm.horizontalAdvance(c);
        // With room 71: an advance sum of 60 gives 60 + 6 + 2 = 68 and still fits, while 64 gives
        // 64 + 6 + 2 = 72 and fails at once.
        if (sum + sum / 10 + 2 > room)
            return false;
    }
    return true;
}

void StatusPanel::setText(const QString &text) {
    if (text == m_text)
        return;
    // A caret position that changes on every key: no need to shape it to
    // know that the panel keeps its size.
    const bool least = fitsLeastWidth(text);
    // Old and new text both give the least-width hint, so only the text area is repainted: no
    // measuring and no relayout of the status bar.
    if (least && m_hintIsLeast && !m_hint.isEmpty()) {
        m_text = text;
        update(contentsRect());
        return;
    }
    // Calling sizeHint() fills the cache if it is still empty, so the comparison below is made
    // against a real size.
    const QSize before = sizeHint();
    m_text = text;
    m_hint = hintFor(text);
    m_hintIsLeast = least;
    // The layout is only asked to recompute when the hint really changed.
    if (m_hint != before)
        updateGeometry();
    update(contentsRect());
}

void StatusPanel::changeEvent(QEvent *e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        // Font or style changes alter every measurement, so the cached hint and fit flag are
        // dropped and the next sizeHint() recomputes both.
        m_hint = QSize();
        m_hintIsLeast = false;
        updateGeometry();
    }
    QFrame::changeEvent(e);
}

void StatusPanel::paintEvent(QPaintEvent *e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    // The text starts after the margin and indent and is centred vertically, matching the width
    // hintFor reserved.
    const QRect r = contentsRect().adjusted(kPanelMargin + indent(), kPanelMargin, -kPanelMargin,
                                            -kPanelMargin);
    style()->drawItemText(&p, r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs, palette(),
                          isEnabled(), m_text, foregroundRole());
}

int StatusBar::addPanel(const QString &text, int stretch, int minimumWidthPx) {
    auto *l = new StatusPanel(text, this);
    // Panels are numbered from 1 in the order added and named Panel1, Panel2 and so on; the
    // returned number is what panel() and the text and tooltip accessors take.
    const int n = int(m_panels.size()) + 1;
    l->setObjectName(QStringLiteral("Panel%1").arg(n));
    if (minimumWidthPx > 0)
        l->setMinimumWidth(minimumWidthPx);
    // A stretching panel always gets a positive least width, at least one pixel, or minimumWidthPx
    // when that is larger.
    if (stretch > 0)
        l->setMinimumWidth(std::max(minimumWidthPx, 1));
    addPermanentWidget(l, stretch);
    m_panels.push_back(l);
    return n;
}

StatusPanel *StatusBar::panel(int n) const {
    // With three panels, 0 and 4 both throw AppError IndexOutOfRange, and so does every accessor
    // below that goes through here.
    if (n < 1 || n > int(m_panels.size()))
        throw AppError(err::IndexOutOfRange);
    return m_panels[size_t(n - 1)];
}

QString StatusBar::panelText(int n) const { return panel(n)->text(); }
void StatusBar::setPanelText(int n, const QString &text) { panel(n)->setText(text); }
QString StatusBar::panelToolTip(int n) const { return panel(n)->toolTip(); }
void StatusBar::setPanelToolTip(int n, const QString &tip) { panel(n)->setToolTip(tip); }

// ---------------------------------------------------------------------------
// ImageBox

namespace {

// A toggle image as screen readers see it: a checkable button named by its
// tooltip, checked while the toggle is down, with a press action that clicks
// it. Its role is that of Qt's own checkable button, which this desktop's
// accessibility bus reports as a check box with its checked state.
class ToggleAccessible : public QAccessibleWidget {
  public:
    explicit ToggleAccessible(ImageBox *box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

    ImageBox *box() const { return static_cast<ImageBox *>(widget()); }

    QString text(QAccessible::Text t) const override {
        // Without an accessible name set on the box, its tooltip names it.
        if (t == QAccessible::Name) {
            const QString name = box()->accessibleName();
            return name.isEmpty() ? box()->toolTip() : name;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = box()->isChecked();
        // Pressed follows checked so readers that look at either state see the toggle down.
        s.pressed = box()->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        // The press and toggle actions come first, ahead of the widget's own actions.
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        if (action == pressAction() || action == toggleAction())
            box()->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *toggleFactory(const QString &className, QObject *object) {
    // The factory answers only when asked for ImageBox's class name and only for a box in toggle
    // mode; nullptr lets Qt use its default interface.
    if (className != QLatin1String(ImageBox::staticMetaObject.className()))
        return nullptr;
    auto *box = qobject_cast<ImageBox *>(object);
    return box && box->isToggle() ? new ToggleAccessible(box) : nullptr;
}

} // namespace

ImageBox::ImageBox(QWidget *parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setScaledContents(false);
}

void ImageBox::setToggle(bool on) {
    // The local static is initialised once per process, so the factory is installed on the first
    // setToggle call, even setToggle(false), and never installed twice.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(toggleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    m_toggle = on;
    // Only toggles take Tab focus, which the Space handling and the focus rectangle below depend
    // on.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void ImageBox::click() {
    // Sends what a left mouse click sends, a press with button bits 1 and then clicked, without
    // changing the sunken look.
    emit mousePressed(1);
    emit clicked();
}

void ImageBox::announceState() {
    if (!m_toggle || !QAccessible::isActive())
        return;
    // Marking checked and pressed as changed makes screen readers query state() again, which reads
    // isChecked().
    QAccessible::State changed;
    changed.checked = true;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ImageBox::keyPressEvent(QKeyEvent *e) {
    // Auto-repeats are ignored, so holding Space clicks only once.
    if (m_toggle && e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        click();
        return;
    }
    QLabel::keyPressEvent(e);
}

void ImageBox::focusInEvent(QFocusEvent *e) {
    QLabel::focusInEvent(e);
    // Repaints so paintEvent draws or removes the focus rectangle.
    update();
}

void ImageBox::focusOutEvent(QFocusEvent *e) {
    QLabel::focusOutEvent(e);
    update();
}

void ImageBox::paintEvent(QPaintEvent *e) {
    QLabel::paintEvent(e);
    if (!m_toggle || !hasFocus())
        return;
    // The keyboard's place, as a button shows it.
    QPainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = rect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
}

void ImageBox::setPicture(const QPixmap &pm) {
    m_picture = pm;
    updateLook();
}

void ImageBox::setDown(bool down) {
    m_down = down;
    updateLook();
}

void ImageBox::setButtonLook(bool on) {
    m_buttonLook = on;
    updateLook();
}

void ImageBox::updateLook() {
    if (m_buttonLook) {
        // The button looks sunken while set down or while the left button is held on it.
        setFrameStyle(QFrame::Panel | ((m_down || m_pressed) ? QFrame::Sunken : QFrame::Raised));
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    if (m_picture.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // A button look leaves 4 pixels for the frame. In a 40 by 30 box the room is 36 by 26, and a
    // 64 by 32 picture is scaled by 0.5625 to 36 by 18; a picture that fits is never enlarged.
    const int f = m_buttonLook ? 4 : 0;
    const QSize room(std::max(1, width() - f), std::max(1, height() - f));
    if (m_picture.width() > room.width() || m_picture.height() > room.height())
        setPixmap(m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        setPixmap(m_picture);
}

// Button bits: left 1, right 2, middle 4, any other button 0.
static int buttonBits(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

void ImageBox::mousePressEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        updateLook();
    }
    // mousePressed fires for every button, with 0 for buttons outside the three mapped ones.
    emit mousePressed(buttonBits(e->button()));
}

void ImageBox::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        updateLook();
        // clicked fires only when the release is inside the box; a left release without a press
        // seen here does nothing.
        if (rect().contains(e->position().toPoint()))
            emit clicked();
    }
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton)
        emit doubleClicked();
}

void ImageBox::resizeEvent(QResizeEvent *e) {
    QLabel::resizeEvent(e);
    updateLook();
}

// ---------------------------------------------------------------------------
// ShapeBox

ShapeBox::ShapeBox(QWidget *parent) : QFrame(parent) { setFrameStyle(QFrame::NoFrame); }

void ShapeBox::setFillColor(int color) {
    m_color = color;
    update();
}

void ShapeBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), programColor(m_color));
}

// ---------------------------------------------------------------------------
// CommonDialog

namespace {
// Call logs shared by all CommonDialog objects; nothing here clears them, and the accessors hand
// out references so callers can read or empty them.
std::vector<int> g_printerCalls;
std::vector<CommonDialog::FileDialogCall> g_fileCalls;

// The chosen file's folder becomes the process's current folder.
void enterFolderOf(const QString &file) {
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir())
        QDir::setCurrent(folder);
}
} // namespace

CommonDialog::CommonDialog(QWidget *owner) : QObject(owner), m_owner(owner) {}

std::vector<int> &CommonDialog::printerDialogCalls() { return g_printerCalls; }
std::vector<CommonDialog::FileDialogCall> &CommonDialog::fileDialogCalls() { return g_fileCalls; }

QString CommonDialog::runFileDialog(bool save) {
    // The call is logged before any dialog runs, so cancelled calls are logged too.
    g_fileCalls.push_back({save, InitDir, Filter, FileName, Flags});
    // When dlg::testMode() is true the dlg functions choose the file and no QFileDialog is built.
    if (dlg::testMode())
        return save ? dlg::GetSaveFileName(m_owner, DialogTitle, InitDir, Filter, DefaultExt,
                                           CancelError)
                    : dlg::GetOpenFileName(m_owner, DialogTitle, InitDir, Filter, CancelError);
    QFileDialog d(m_owner, DialogTitle, InitDir, dlg::qtFilter(Filter));
    if (save) {
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        // The save dialog does not ask before overwriting an existing file.
        d.setOption(QFileDialog::DontConfirmOverwrite, true);
        QString ext = DefaultExt;
        // A DefaultExt given with a dot, as ".txt", becomes "txt", the form setDefaultSuffix
        // takes.
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        if (!ext.isEmpty())
            d.setDefaultSuffix(ext);
    } else {
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
    }
    // The name of the last use is offered again (in its folder when it has one).
    if (!FileName.isEmpty()) {
        const QFileInfo last(FileName);
        // Relative names or names whose folder is gone keep InitDir as the folder; only the file
        // name is preselected.
        if (last.isAbsolute() && last.dir().exists())
            d.setDirectory(last.dir());
        d.selectFile(last.fileName());
    }
    QString chosen;
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        chosen = d.selectedFiles().first();
    // A cancel yields an empty name; with CancelError it throws DialogCancelled, otherwise the
    // caller gets the empty string.
    if (chosen.isEmpty() && CancelError)
        throw AppError(err::DialogCancelled);
    return chosen;
}

void CommonDialog::ShowOpen() {
    const QString name = runFileDialog(false);
    // On cancel FileName and the current folder stay as they were.
    if (name.isEmpty())
        return;
    FileName = name;
    enterFolderOf(name);
}

void CommonDialog::ShowSave() {
    const QString name = runFileDialog(true);
    if (name.isEmpty())
        return;
    FileName = name;
    enterFolderOf(name);
}

void CommonDialog::ShowPrinter() {
    g_printerCalls.push_back(Flags);
    try {
        // The printer chosen there becomes the program's printer.
        Printer::showSetupDialog(m_owner);
    } catch (const AppError &e) {
        // A cancelled printer dialog is swallowed only when CancelError is false; every other
        // AppError is rethrown.
        if (e.number == err::DialogCancelled && !CancelError)
            return;
        throw;
    }
}

} // namespace brivex
