#include "foundation/ctlAutoCompleteCombo.h"

#include "core/platform/KeyCodes.h"

#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "platform/Units.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QValidator>

#include <algorithm>
#include <optional>

namespace brivex {

namespace {
bool sameText(const QString &a, const QString &b) {
    // Without regard to case (Unicode case folding).
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int twipsHeight(const QWidget *w, int twips) { return twipsToPixels(twips, w->logicalDpiY()); }
} // namespace

// Keeps pasted and dropped text within the typed-text limit: of an insertion
// of more than one character only as much is kept as fits into 150 characters.
// Single typed characters are left to the key handling.
class AutoCompleteLimit : public QValidator {
  public:
    explicit AutoCompleteLimit(ctlAutoCompleteCombo *owner) : QValidator(owner), m_owner(owner) {}
    State validate(QString &input, int &pos) const override {
        const QString &before = m_owner->m_lastText;
        const int limit = ctlAutoCompleteCombo::MaxTypedLength;
        if (input.size() <= limit || input == before)
            return Acceptable;
        // The changed stretch: common head and tail of before and after.
        int head = 0;
        while (head < before.size() && head < input.size() && before[head] == input[head])
            ++head;
        int tail = 0;
        while (tail < before.size() - head && tail < input.size() - head &&
               before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        const int inserted = input.size() - head - tail;
        const int removed = before.size() - head - tail;
        if (inserted == 1 && before.size() - removed <= limit)
            return Acceptable; // one typed character
        const int room = std::max(0, limit - (int(before.size()) - removed));
        if (inserted <= room)
            return Acceptable;
        input = input.left(head) + input.mid(head, room) + input.right(tail);
        pos = head + room;
        dlg::Beep();
        return Acceptable;
    }

  private:
    ctlAutoCompleteCombo *m_owner;
};

ctlAutoCompleteCombo::ctlAutoCompleteCombo(QWidget *parent) : QWidget(parent) {
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setCompleter(nullptr);
    m_combo->setDuplicatesEnabled(true);
    m_combo->move(0, 0);
    setFocusProxy(m_combo);
    m_added = QStringList{QString()};
    // Placed on a window, the control comes with that window's design data,
    // which never holds "AutoDropDown" for it: the list opens on focus.
    // Created on its own it starts with AutoDropDown off.
    m_autoDropDown = parent != nullptr;
    QLineEdit *e = edit();
    e->setValidator(new AutoCompleteLimit(this));
    connect(e, &QLineEdit::textChanged, this, [this](const QString &t) { m_lastText = t; });
    connect(m_combo, &QComboBox::editTextChanged, this, [this] { emit Change(); });
    connect(m_combo, &QComboBox::activated, this, [this] { emit Click(); });
    m_combo->installEventFilter(this);
    e->installEventFilter(this);
    m_combo->view()->installEventFilter(this);
    applyColours();
    const int h = twipsHeight(this, 315);
    setFixedHeight(h);
    m_combo->setFixedHeight(h);
    resize(twipsToPixels(1215, logicalDpiX()), h);
}

QLineEdit *ctlAutoCompleteCombo::edit() const { return m_combo->lineEdit(); }

// ---------------------------------------------------------------- properties

void ctlAutoCompleteCombo::applyColours() {
    QPalette pal = m_combo->palette();
    const QColor back = colorFromValue(m_backColor);
    const QColor fore = colorFromValue(m_foreColor);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Text, fore);
    m_combo->setPalette(pal);
    edit()->setPalette(pal);
}

void ctlAutoCompleteCombo::setBackColor(qint32 NewValue) {
    m_backColor = NewValue;
    applyColours();
}

void ctlAutoCompleteCombo::setForeColor(qint32 NewValue) {
    m_foreColor = NewValue;
    applyColours();
}

void ctlAutoCompleteCombo::setEnabled(bool NewValue) {
    QWidget::setEnabled(NewValue);
    m_combo->setEnabled(NewValue);
}

QFont ctlAutoCompleteCombo::Font() const { return m_combo->font(); }

void ctlAutoCompleteCombo::setFont(const QFont &NewValue) { m_combo->setFont(NewValue); }

QString ctlAutoCompleteCombo::Text() const { return m_combo->currentText(); }

void ctlAutoCompleteCombo::setText(const QString &NewValue) { m_combo->setEditText(NewValue); }

int ctlAutoCompleteCombo::SelStart() const {
    const QLineEdit *e = edit();
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void ctlAutoCompleteCombo::setSelStart(int NewValue) {
    edit()->setCursorPosition(std::clamp(NewValue, 0, int(edit()->text().size())));
}

int ctlAutoCompleteCombo::SelLength() const { return int(edit()->selectedText().size()); }

void ctlAutoCompleteCombo::setSelLength(int NewValue) {
    const int s = SelStart();
    const int n = std::clamp(NewValue, 0, int(edit()->text().size()) - s);
    if (n > 0)
        edit()->setSelection(s, n);
    else
        edit()->setCursorPosition(s);
}

QString ctlAutoCompleteCombo::SelText() const { return edit()->selectedText(); }

void ctlAutoCompleteCombo::setSelText(const QString &NewValue) { edit()->insert(NewValue); }

qint32 ctlAutoCompleteCombo::ItemData(int Index) const {
    if (Index < 0 || Index >= m_combo->count())
        throw AppError(381, QStringLiteral("Ungültiger Index für Eigenschaftenfeld"));
    return m_combo->itemData(Index).toInt();
}

void ctlAutoCompleteCombo::setItemData(int Index, qint32 NewValue) {
    if (Index < 0 || Index >= m_combo->count())
        throw AppError(381, QStringLiteral("Ungültiger Index für Eigenschaftenfeld"));
    m_combo->setItemData(Index, NewValue);
}

QString ctlAutoCompleteCombo::List(int Index) const { return m_combo->itemText(Index); }

int ctlAutoCompleteCombo::ListCount() const { return m_combo->count(); }

int ctlAutoCompleteCombo::SelectedItem() const {
    const QString t = Text();
    for (int i = 0; i < m_added.size(); ++i)
        if (sameText(m_added[i], t))
            return i;
    return -1;
}

int ctlAutoCompleteCombo::ListIndex() const { return m_combo->currentIndex(); }

void ctlAutoCompleteCombo::setListIndex(int NewValue) {
    if (NewValue < -1 || NewValue >= m_combo->count())
        throw AppError(380);
    m_combo->setCurrentIndex(NewValue);
    emit Click();
}

void ctlAutoCompleteCombo::Refresh() { m_combo->repaint(); }

// ------------------------------------------------------------------- items

void ctlAutoCompleteCombo::Clear() {
    m_added = QStringList{QString()};
    m_combo->clear();
}

namespace {
// The case-blind collator of the current locale. Opening a collator loads
// the locale's collation rules, so it is kept while the locale stays (the
// start-up adds every installed font one by one).
const QCollator &listCollator() {
    static QLocale locale = QLocale();
    static QCollator coll = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    if (QLocale() != locale) {
        locale = QLocale();
        coll = QCollator(locale);
        coll.setCaseSensitivity(Qt::CaseInsensitive);
    }
    return coll;
}

// Place of c among blanks, digits and letters (case ignored), or -1 for any
// other character.
int plainRank(QChar c) {
    const char16_t u = c.unicode();
    if (u == u' ')
        return 0;
    if (u >= u'0' && u <= u'9')
        return 1 + (u - u'0');
    if (u >= u'a' && u <= u'z')
        return 11 + (u - u'a');
    if (u >= u'A' && u <= u'Z')
        return 11 + (u - u'A');
    return -1;
}

// The German and English collations (and the C locale's plain order) put
// texts of nothing but ASCII letters, digits and blanks, case ignored, in
// this order: character by character, a blank before the digits before the
// letters, a text before its continuations. Nearly every font family name is
// such a text; comparing them so spares the start-up opening the collator,
// which loads a good part of the Unicode library. Empty when either text
// holds another character or the locale sorts differently.
std::optional<int> plainOrder(const QString &a, const QString &b) {
    const QLocale::Language lang = QLocale().language();
    if (lang != QLocale::German && lang != QLocale::English && lang != QLocale::C)
        return std::nullopt;
    const qsizetype n = std::min(a.size(), b.size());
    int decided = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int ra = plainRank(a[i]), rb = plainRank(b[i]);
        if (ra < 0 || rb < 0)
            return std::nullopt;
        if (!decided && ra != rb)
            decided = ra < rb ? -1 : 1;
    }
    // The rest of the longer one must be plain too.
    for (const QString *t : {&a, &b})
        for (qsizetype i = n; i < t->size(); ++i)
            if (plainRank((*t)[i]) < 0)
                return std::nullopt;
    if (decided)
        return decided;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
} // namespace

int listOrder(const QString &a, const QString &b) {
    if (const std::optional<int> plain = plainOrder(a, b))
        return *plain;
    return listCollator().compare(a, b);
}

void prepareListOrder(const QStringList &items) {
    for (const QString &item : items) {
        if (plainOrder(item, item))
            continue;
        // The rules stay loaded once a collator of the locale has used them.
        QCollator warm{QLocale()};
        warm.setCaseSensitivity(Qt::CaseInsensitive);
        (void)warm.compare(item, QStringLiteral("Arial"));
        return;
    }
}

int ctlAutoCompleteCombo::findSortedPos(const QString &item) const {
    // After every row that sorts before or equal to it, so an earlier row wins.
    int lo = 0, hi = m_combo->count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (listOrder(m_combo->itemText(mid), item) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void ctlAutoCompleteCombo::AddItem(const QString &Item) {
    if (Item.isEmpty())
        return;
    {
        // Adding rows neither selects one nor touches the text.
        const QSignalBlocker block(m_combo);
        const QString text = m_combo->currentText();
        const bool none = m_combo->currentIndex() < 0;
        const int at = findSortedPos(Item);
        m_combo->insertItem(at, Item);
        if (m_added.size() == 1 && m_added[0].isEmpty())
            m_added[0] = Item;
        else
            m_added.append(Item);
        removeDuplicatesAround(at);
        if (none)
            m_combo->setCurrentIndex(-1);
        if (m_combo->currentText() != text)
            m_combo->setEditText(text);
    }
}

void ctlAutoCompleteCombo::AddItems(const QStringList &Items) {
    // The rows AddItem would leave one item after the other, put in at once:
    // the new items sorted (equal ones in the order given) and merged behind
    // the rows already there that sort equal, an item equal to the row
    // before it (without regard to case) dropped. The rows already there
    // stay with their data; the new ones go in as runs between them, so the
    // several hundred fonts of the start are not each a row of their own.
    QStringList fresh;
    fresh.reserve(Items.size());
    for (const QString &s : Items) {
        if (s.isEmpty())
            continue;
        fresh << s;
        if (m_added.size() == 1 && m_added[0].isEmpty())
            m_added[0] = s;
        else
            m_added.append(s);
    }
    if (fresh.isEmpty())
        return;
    const auto before = [](const QString &a, const QString &b) { return listOrder(a, b) < 0; };
    std::stable_sort(fresh.begin(), fresh.end(), before);

    const QSignalBlocker block(m_combo);
    const QString text = m_combo->currentText();
    const bool none = m_combo->currentIndex() < 0;
    int row = 0;  // the combo's row the next old row stands at
    QString last; // the last row kept
    bool anyKept = false;
    QStringList run; // new rows to go in before the combo's row `row`
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        m_combo->insertItems(row, run);
        row += int(run.size());
        run.clear();
    };
    qsizetype next = 0;
    const auto takeNew = [&](int upto) {
        // The new items that sort before the combo's row `upto` (all when -1).
        for (; next < fresh.size(); ++next) {
            if (upto >= 0 && !before(fresh[next], m_combo->itemText(upto)))
                break;
            if (anyKept && sameText(last, fresh[next]))
                continue;
            run << fresh[next];
            last = fresh[next];
            anyKept = true;
        }
    };
    for (int old = 0, count = m_combo->count(); old < count; ++old) {
        // The old row stands at `row` until the run before it goes in.
        takeNew(row);
        const QString oldText = m_combo->itemText(row);
        // A new item equal to this old row came in front of it: the old row wins.
        while (!run.isEmpty() && sameText(run.last(), oldText))
            run.removeLast();
        flush();
        // New items equal to the old row follow it and are dropped.
        while (next < fresh.size() && sameText(fresh[next], oldText))
            ++next;
        last = oldText;
        anyKept = true;
        ++row;
    }
    takeNew(-1);
    flush();
    if (none)
        m_combo->setCurrentIndex(-1);
    if (m_combo->currentText() != text)
        m_combo->setEditText(text);
}

void ctlAutoCompleteCombo::removeDuplicatesAround(int at) {
    // The rows were free of duplicates before the one at `at` came in, so
    // only it and its neighbours can be equal: the same rule as a pass over
    // all rows (the earlier of two equal rows stays), without comparing
    // every row at each of the several hundred fonts a start may add.
    if (at > 0 && sameText(m_combo->itemText(at - 1), m_combo->itemText(at))) {
        m_combo->removeItem(at);
        return;
    }
    if (at + 1 < m_combo->count() && sameText(m_combo->itemText(at), m_combo->itemText(at + 1)))
        m_combo->removeItem(at + 1);
}

void ctlAutoCompleteCombo::RemoveItem(int Index) {
    if (Index < 0 || Index >= m_combo->count())
        throw AppError(err::InvalidArgument);
    const QString text = m_combo->itemText(Index);
    {
        // Removing the chosen row leaves no row chosen; the text stays.
        const QSignalBlocker block(m_combo);
        const QString shown = m_combo->currentText();
        const bool wasCurrent = m_combo->currentIndex() == Index;
        m_combo->removeItem(Index);
        if (wasCurrent)
            m_combo->setCurrentIndex(-1);
        if (m_combo->currentText() != shown)
            m_combo->setEditText(shown);
    }
    // The row stood for every added item of that text (duplicates were merged).
    m_added.erase(
        std::remove_if(m_added.begin(), m_added.end(),
                       [&](const QString &s) { return !s.isEmpty() && sameText(s, text); }),
        m_added.end());
    if (m_added.isEmpty())
        m_added = QStringList{QString()};
}

// ------------------------------------------------------- stored properties

void ctlAutoCompleteCombo::readProperties(const PropertyBag &bag) {
    setBackColor(bag.value(QStringLiteral("BackColor"), m_backColor).toInt());
    setForeColor(bag.value(QStringLiteral("ForeColor"), m_foreColor).toInt());
    setText(bag.value(QStringLiteral("Text"), QString()).toString());
    m_autoDropDown = bag.value(QStringLiteral("AutoDropDown"), true).toBool();
}

void ctlAutoCompleteCombo::writeProperties(PropertyBag &bag) const {
    bag.insert(QStringLiteral("BackColor"), m_backColor);
    if (!Enabled())
        bag.insert(QStringLiteral("Enabled"), false);
    bag.insert(QStringLiteral("ForeColor"), m_foreColor);
    bag.insert(QStringLiteral("Text"), Text());
    if (!m_autoDropDown)
        bag.insert(QStringLiteral("AutoDropDown"), false);
}

// ------------------------------------------------------------------ events

int ctlAutoCompleteCombo::vbShift(Qt::KeyboardModifiers mods) { return shiftState(mods); }

int ctlAutoCompleteCombo::vbKeyCode(int key, Qt::KeyboardModifiers mods) {
    return windowsKeyCode(key, mods);
}

void ctlAutoCompleteCombo::showDropDown() {
    m_combo->repaint();
    if (m_combo->count() > 0)
        m_combo->showPopup();
    m_combo->repaint();
}

void ctlAutoCompleteCombo::complete() {
    QLineEdit *e = edit();
    int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    if (s == 0)
        s = 1;
    const QString text = e->text();
    const int n = int(text.size());
    for (const QString &item : std::as_const(m_added)) {
        if (sameText(item.left(n), text) && item.left(n).size() == n) {
            m_combo->setEditText(item);
            const int start = std::min(s, int(item.size()));
            const int len = std::min(255, int(item.size()) - start);
            if (len > 0)
                e->setSelection(start, len);
            else
                e->setCursorPosition(start);
            return;
        }
    }
    e->setCursorPosition(std::min(s, n));
}

// The open list is as wide as its longest name needs (the box is narrower
// than most font names), no wider than the screen, and kept on it.
void ctlAutoCompleteCombo::widenList() {
    QAbstractItemView *v = m_combo->view();
    QWidget *popup = v->window();
    if (popup == window())
        return;
    const QRect screen = m_combo->screen() ? m_combo->screen()->availableGeometry() : QRect();
    const int scrollBar = v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    const int want =
        v->sizeHintForColumn(0) + 2 * v->frameWidth() + scrollBar + (popup->width() - v->width());
    QRect g = popup->geometry();
    if (want <= g.width())
        return;
    g.setWidth(screen.isValid() ? std::min(want, screen.width()) : want);
    if (screen.isValid() && g.right() > screen.right())
        g.moveRight(screen.right());
    if (screen.isValid() && g.left() < screen.left())
        g.moveLeft(screen.left());
    popup->setGeometry(g);
}

bool ctlAutoCompleteCombo::eventFilter(QObject *watched, QEvent *event) {
    QLineEdit *e = edit();
    if (watched == m_combo->view()) {
        if (event->type() == QEvent::Show)
            widenList();
        // Tab and Shift+Tab leave the open list as they leave the shut one:
        // the list closes and the focus moves on.
        if (event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            const bool plain = !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (plain && (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)) {
                const bool forward =
                    ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier);
                m_combo->hidePopup();
                focusNextPrevChild(forward);
                return true;
            }
        }
        // With the list open, typing still goes to the text, as it does with the list shut.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(event);
            const QString t = ke->text();
            const bool typing =
                !t.isEmpty() && (t.at(0).isPrint() || ke->key() == Qt::Key_Backspace);
            if (typing) {
                QKeyEvent copy(ke->type(), ke->key(), ke->modifiers(), t, ke->isAutoRepeat(),
                               ke->count());
                QCoreApplication::sendEvent(m_combo, &copy);
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != m_combo && watched != e)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        auto *fe = static_cast<QFocusEvent *>(event);
        // Coming back from the list itself must not open it again.
        if (m_autoDropDown && fe->reason() != Qt::PopupFocusReason && watched == m_combo)
            showDropDown();
        break;
    }
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        int code = vbKeyCode(ke->key(), ke->modifiers()), shift = vbShift(ke->modifiers());
        emit KeyDown(code, shift);
        if (code == 0)
            return true;
        const QString t = ke->text();
        if (t.isEmpty() || t.at(0).unicode() == 127)
            break; // no key character
        // A key character.
        int ascii = ke->key() == Qt::Key_Backspace ? 8 : int(t.at(0).unicode());
        const int original = ascii;
        emit KeyPress(ascii);
        if (e->text().size() > MaxTypedLength) {
            dlg::Beep();
            if (ascii != 8)
                return true;
        }
        if (ascii == 0)
            return true;
        if (ascii != original) {
            if (ascii >= 32)
                e->insert(QString(QChar(ascii)));
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto *ke = static_cast<QKeyEvent *>(event);
        int code = vbKeyCode(ke->key(), ke->modifiers()), shift = vbShift(ke->modifiers());
        if (code >= 65 && m_autoComplete) {
            try {
                complete();
            } catch (...) {
            }
        }
        emit KeyUp(code, shift);
        break;
    }
    case QEvent::MouseButtonDblClick:
        emit DblClick();
        [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPointF p = static_cast<QWidget *>(watched)->mapTo(this, me->position().toPoint());
        const int b = ((me->buttons() | me->button()) & Qt::LeftButton ? 1 : 0) |
                      ((me->buttons() | me->button()) & Qt::RightButton ? 2 : 0) |
                      ((me->buttons() | me->button()) & Qt::MiddleButton ? 4 : 0);
        const double tx = p.x() * 1440.0 / logicalDpiX(), ty = p.y() * 1440.0 / logicalDpiY();
        const int sh = vbShift(me->modifiers());
        if (event->type() == QEvent::MouseButtonPress)
            emit MouseDown(b, sh, tx, ty);
        else if (event->type() == QEvent::MouseButtonRelease)
            emit MouseUp(b, sh, tx, ty);
        else if (event->type() == QEvent::MouseMove)
            emit MouseMove(b, sh, tx, ty);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ctlAutoCompleteCombo::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    m_combo->setGeometry(0, 0, width(), twipsHeight(this, 315));
}

} // namespace brivex
