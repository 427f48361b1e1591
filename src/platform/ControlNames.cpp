#include "platform/ControlNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>

#include <limits>

namespace brivex::controlnames {

namespace {

// Gaps between a field and the label that names it, in pixels at 96 DPI.
constexpr int kLeftGap = 90;
constexpr int kAboveGap = 30;

// The widget that stands for control on its window: a control whose parent
// takes the focus for it (a composite control's inner combo box) is placed
// and labelled as that parent.
QWidget *standIn(QWidget *control) {
    QWidget *w = control;
    while (w->parentWidget() && !w->isWindow() && w->parentWidget()->focusProxy() == w)
        w = w->parentWidget();
    return w;
}

QString plain(QString text) {
    // Mnemonics and the blanks and colons around a caption are no part of a name:
    // an ampersand goes unless another one follows it ("&&" stands for one).
    // Every control of a window is named as it is first shown, so this runs
    // for each label and control pair: a plain pass, no pattern to compile.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != QLatin1Char('&') || (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')))
            text[kept++] = text[i];
    text.truncate(kept);
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The label beside or above w among its siblings, nullptr when none.
QLabel *labelFor(QWidget *w) {
    QWidget *parent = w->parentWidget();
    if (!parent)
        return nullptr;
    const QRect field = w->geometry();
    const double scale = w->logicalDpiX() / 96.0;
    int best = std::numeric_limits<int>::max();
    QLabel *found = nullptr;
    for (QObject *o : parent->children()) {
        auto *label = qobject_cast<QLabel *>(o);
        if (!label || label->isHidden() || label == w)
            continue;
        if (label->buddy() && label->buddy() != w)
            continue; // it names another control
        const QString text = plain(label->text());
        if (text.isEmpty())
            continue;
        // A label reaching under the field ends where its text ends.
        QRect l = label->geometry();
        if (l.right() > field.left() && (label->alignment() & Qt::AlignLeft)) {
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text()) +
                                  2 * (label->frameWidth() + label->margin());
            l.setRight(std::min(l.right(), l.left() + textWidth));
        }
        int distance = std::numeric_limits<int>::max();
        const bool sameLine = l.top() < field.bottom() && l.bottom() > field.top() &&
                              std::abs(l.center().y() - field.center().y()) <=
                                  std::max(field.height(), l.height()) / 2 + 2;
        const bool leftOf =
            l.right() <= field.left() + 2 && field.left() - l.right() <= int(kLeftGap * scale);
        const bool above = l.bottom() <= field.top() + 2 &&
                           field.top() - l.bottom() <= int(kAboveGap * scale) &&
                           l.left() < field.right() && l.right() > field.left() &&
                           l.left() >= field.left() - int(kLeftGap * scale);
        if (sameLine && leftOf)
            distance = field.left() - l.right();
        else if (above)
            distance = (field.top() - l.bottom()) + 1000; // a label beside comes first
        if (distance < best) {
            best = distance;
            found = label;
        }
    }
    return found;
}

// A label that names the combo box as its buddy, nullptr when none does.
QLabel *buddyLabelOf(QComboBox *combo) {
    if (!combo->parentWidget())
        return nullptr;
    for (QObject *o : combo->parentWidget()->children())
        if (auto *label = qobject_cast<QLabel *>(o); label && label->buddy() == combo)
            return label;
    return nullptr;
}

// On this desktop a screen reader hears a combo box's value as its name and
// its purpose from the label it is labelled by; an editable one is spoken
// through its text field. A combo box named by its tooltip (or by the
// window) gets a label that is never shown, and its text field the name.
void nameComboParts(QComboBox *combo) {
    QString name = combo->accessibleName();
    if (name.isEmpty())
        name = derivedName(combo);
    if (name.isEmpty())
        return;
    if (QLineEdit *edit = combo->lineEdit(); edit && edit->accessibleName().isEmpty())
        edit->setAccessibleName(name);
    // The open list is spoken by the same name.
    if (QAbstractItemView *list = combo->view(); list && list->accessibleName().isEmpty())
        list->setAccessibleName(name);
    if (!combo->parentWidget() || buddyLabelOf(combo))
        return;
    auto *tag = new QLabel(name, combo->parentWidget());
    tag->setObjectName(combo->objectName() + QStringLiteral("_Name"));
    tag->setAttribute(Qt::WA_DontShowOnScreen);
    tag->hide();
    tag->setBuddy(combo);
}

// A window of the program's own (a QWidget, not a dialog or main window)
// is announced as a window; Qt gives a plain widget the role of a filler.
QAccessibleInterface *windowFactory(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    const QMetaObject *mo = w->metaObject();
    if (!w->isWindow() || w->windowType() != Qt::Window ||
        mo->superClass() != &QWidget::staticMetaObject ||
        className != QLatin1String(mo->className()))
        return nullptr;
    return new QAccessibleWidget(w, QAccessible::Window);
}

class ShowFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow())
                nameControls(w);
        } else if (e->type() == QEvent::Polish && o->isWidgetType()) {
            // A control made for a window already on screen.
            auto *w = static_cast<QWidget *>(o);
            if (!w->isWindow() && w->window()->isVisible() && isControl(w) &&
                w->accessibleName().isEmpty())
                w->setAccessibleName(derivedName(w));
            if (auto *combo = qobject_cast<QComboBox *>(w); combo && w->window()->isVisible())
                nameComboParts(combo);
        }
        return false;
    }
};

} // namespace

bool isControl(const QWidget *w) {
    if (qobject_cast<const QScrollBar *>(w))
        return false;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
           qobject_cast<const QTabBar *>(w);
}

QString derivedName(QWidget *control) {
    QWidget *w = standIn(control);
    QString name;
    // A button without a caption says what it does in its tooltip; a label
    // beside it (a year, a status text) names no button.
    if (qobject_cast<QAbstractButton *>(control) && !plain(w->toolTip()).isEmpty())
        return plain(w->toolTip());
    if (QLabel *label = labelFor(w)) {
        name = plain(label->text());
        // Qt on Linux tells screen readers a combo box's name through the
        // label it is the buddy of; a label with a mnemonic would take the
        // Alt key as well, so only a plain one is made the buddy.
        if (!label->buddy() && !label->text().contains(QLatin1Char('&')))
            label->setBuddy(control);
    }
    if (name.isEmpty())
        name = plain(w->toolTip());
    if (name.isEmpty() && w != control)
        name = plain(control->toolTip());
    return name;
}

void nameControls(QWidget *window) {
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && !w->isWindow())
            nameComboParts(combo);
        if (w->isWindow() || !isControl(w) || !w->accessibleName().isEmpty())
            continue;
        // Captioned buttons are named by their caption already.
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && !plain(b->text()).isEmpty())
            continue;
        const QString name = derivedName(w);
        if (!name.isEmpty())
            w->setAccessibleName(name);
    }
}

void install() {
    static bool done = false;
    if (done || !qApp)
        return;
    done = true;
    qApp->installEventFilter(new ShowFilter(qApp));
    QAccessible::installFactory(windowFactory);
}

} // namespace brivex::controlnames
