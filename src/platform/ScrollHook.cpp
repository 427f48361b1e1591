/*
 * Keeps a process-wide table of hooked scroll areas, keyed by the control's address written as
 * decimal text. HookScroll connects the control's vertical scroll bar to notify, and a second
 * connection drops the entry when the control is destroyed. UnhookScroll goes through the same
 * drop. notify looks up the control's window and calls Control_Scroll in the first form it finds:
 * the ScrollHookClient interface, then an invokable method taking qintptr, then one taking
 * QWidget*.
 */
#include "platform/ScrollHook.h"

#include "core/foundation/ErrorHandling.h"
#include "core/platform/AppError.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QMetaMethod>
#include <QPointer>
#include <QScrollBar>

namespace brivex {

namespace {

struct Hook {
    QPointer<QAbstractScrollArea> control;
    QMetaObject::Connection action; // the hook on the scroll bar
    QMetaObject::Connection destroyed;
};

// Keyed by the control's handle written as decimal text.
QHash<QString, Hook> &hooks() {
    // A function-local static, built on first use.
    static QHash<QString, Hook> table;
    return table;
}

QString keyOf(const QWidget *w) { return QString::number(scrollHandle(w)); }

// Calls Control_Scroll on the window that holds the control.
void notify(QAbstractScrollArea *control) {
    QWidget *window = control->window();
    // There is nobody to tell when the control has no window or is a top-level window itself.
    if (!window || window == control)
        return;
    qintptr handle = scrollHandle(control);
    // Only the first form found is called; a window offering several forms gets one call.
    if (auto *client = dynamic_cast<ScrollHookClient *>(window)) {
        client->Control_Scroll(handle);
        return;
    }
    const QMetaObject *mo = window->metaObject();
    int index = mo->indexOfMethod("Control_Scroll(qintptr)");
    if (index >= 0) {
        mo->method(index).invoke(window, Qt::DirectConnection, Q_ARG(qintptr, handle));
        return;
    }
    index = mo->indexOfMethod("Control_Scroll(QWidget*)");
    if (index >= 0)
        mo->method(index).invoke(window, Qt::DirectConnection, Q_ARG(QWidget *, control));
}

void drop(const QString &key) {
    auto it = hooks().find(key);
    if (it == hooks().end())
        return;
    // Both connections are cut before the entry goes, so neither lambda can run again for a
    // control that is no longer in the table.
    QObject::disconnect(it->action);
    QObject::disconnect(it->destroyed);
    hooks().erase(it);
}

} // namespace

qintptr scrollHandle(const QWidget *control) {
    // The control's address, so the handle stays the same for as long as the control lives.
    return qintptr(reinterpret_cast<quintptr>(control));
}

void HookScroll(QAbstractScrollArea *control) {
    if (!control)
        throw AppError(91,
                       QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    const QString key = keyOf(control);
    // A second HookScroll on the same control throws and leaves the existing hook and its
    // connections untouched.
    if (hooks().contains(key))
        throw AppError(err::DuplicateKey);
    Hook h;
    h.control = control;
    // actionTriggered comes before the scroll bar's value (and so the list)
    // changes: the partner can follow in the same step.
    h.action =
        QObject::connect(control->verticalScrollBar(), &QAbstractSlider::actionTriggered, control,
                         [control](int) { tryStep([control] { notify(control); }); });
    // The lambda captures the key text by value, because the control is already being destroyed
    // when the signal fires.
    h.destroyed = QObject::connect(control, &QObject::destroyed, [key] { drop(key); });
    hooks().insert(key, h);
}

void UnhookScroll(QAbstractScrollArea *control) {
    tryStep([control] {
        if (control)
            drop(keyOf(control));
    });
}

bool isScrollHooked(const QAbstractScrollArea *control) {
    return control && hooks().contains(keyOf(control));
}

} // namespace brivex
