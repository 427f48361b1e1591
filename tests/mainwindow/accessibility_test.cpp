// What a screen reader and a keyboard user meet: every control of every
// window has a name, the formatting toggles are checkable buttons that the
// accessibility press action works, the menu bar's names carry no blanks,
// Tab reaches every control and Tab leaves the font picker.
#include "EveryWindow.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "foundation/ctlAutoCompleteCombo.h"
#include "foundation/frmWait.h"
#include "support/MainWindowTest.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <iostream>
#include <map>
#include <utility>

namespace brivex {
namespace {

using test::MainWindowTest;

// Roles of the things a user operates.
bool operated(QAccessible::Role r) {
    switch (r) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTabList:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// Inside another operated widget (a combo box's text field, a spin box's
// field, an item view's parts): spoken as part of that one.
bool partOfAnother(QWidget *w, QWidget *window) {
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(p);
        if (iface && operated(iface->role()))
            return true;
    }
    return false;
}

// The operated widgets of a window, shown as the user sees it.
QList<QWidget *> controlsOf(QWidget *window) {
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || w->isHidden() || partOfAnother(w, window))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (iface && operated(iface->role()))
            out << w;
    }
    return out;
}

// What a screen reader speaks as the control's name: its name, or the label
// it is related to. On Linux Qt gives a combo box's value as its name and its
// label through the relation alone; the name set for the other desktops
// counts as well.
QString accessibleName(QWidget *w) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return {};
    for (const auto &[label, relation] : iface->relations(QAccessible::Label)) {
        Q_UNUSED(relation);
        const QString text = label->text(QAccessible::Name);
        if (!text.trimmed().isEmpty())
            return text;
    }
    if (qobject_cast<QComboBox *>(w))
        return w->accessibleName();
    return iface->text(QAccessible::Name);
}

// Tab as the keyboard sends it: the press to the focused widget, the
// release to the one that has the focus after it.
void tab(QWidget *focused, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::Key key = mods & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab;
    QTest::keyPress(focused, key, mods);
    if (QWidget *now = QApplication::focusWidget())
        QTest::keyRelease(now, key, mods);
}

class AccessibilityTest : public MainWindowTest {
  protected:
    // Shows the window, names every operated control without a name.
    void census(QWidget *window) {
        window->show();
        QApplication::processEvents();
        int &count = named[window->objectName()];
        for (QWidget *w : controlsOf(window)) {
            const QString name = accessibleName(w);
            if (name.trimmed().isEmpty())
                unnamed << window->objectName() + QLatin1Char('/') + w->objectName() + " (" +
                               w->metaObject()->className() + ")";
            else
                ++count;
            if (name != name.trimmed())
                blanks << window->objectName() + QLatin1Char('/') + w->objectName();
            // Reached by Tab (itself or the widget it hands the focus to).
            // A group of radio buttons is one stop (the arrow keys move in it).
            QWidget *target = w->focusProxy() ? w->focusProxy() : w;
            if (auto *radio = qobject_cast<QAbstractButton *>(w); radio && radio->autoExclusive())
                for (auto *other :
                     w->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
                    if (other->autoExclusive() && (other->focusPolicy() & Qt::TabFocus))
                        target = other;
            if (!(target->focusPolicy() & Qt::TabFocus))
                tabless << window->objectName() + QLatin1Char('/') + w->objectName();
        }
        window->hide();
    }
    std::map<QString, int> named;
    QStringList unnamed, blanks, tabless;
};

TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasANameAndIsReachedByTab) {
    showMain();
    census(w.get());
    test::forEveryOtherWindow(w.get(), [&](QWidget *window) { census(window); });
    int total = 0;
    for (const auto &[window, count] : named) {
        std::cout << "named controls of " << window.toStdString() << ": " << count << "\n";
        total += count;
    }
    std::cout << "named controls of all windows: " << total << " (" << unnamed.size()
              << " without a name)" << std::endl;
    RecordProperty("named_controls", total);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(blanks.isEmpty()) << blanks.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tabless.isEmpty()) << "not reached by Tab:\n"
                                   << tabless.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(named["frmMain"], 40);
}

TEST_F(AccessibilityTest, MenuNamesCarryNoBlanksAndThePlannersFieldsAreNamed) {
    showMain();
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(w->menuBar());
    ASSERT_TRUE(bar);
    QStringList names;
    for (int i = 0; i < bar->childCount(); ++i)
        names << bar->child(i)->text(QAccessible::Name);
    EXPECT_EQ(names, (QStringList{"Datei", "Bearbeiten", "Extras", "Optionen", "?"}));

    frmTermine *planner = frmTermine::get();
    planner->show();
    QApplication::processEvents();
    const std::pair<const char *, const char *> fields[] = {
        {"Stunden", "Stunde"}, {"Minuten", "Minute"}, {"Tage", "Tag"},
        {"Monate", "Monat"},   {"Jahre", "Jahr"},     {"TerminText", "Terminbeschreibung"}};
    for (const auto &[name, spoken] : fields) {
        auto *field = test::child<QWidget>(planner, name);
        ASSERT_TRUE(field);
        EXPECT_TRUE(accessibleName(field).startsWith(QString::fromUtf8(spoken)))
            << name << ": " << accessibleName(field).toStdString();
    }
    planner->hide();
}

// A label's mnemonic marks are no part of the name it gives its field; a
// doubled one stands for an ampersand of the caption.
TEST_F(AccessibilityTest, AFieldIsNamedByItsLabelWithoutTheMnemonicMarks) {
    const std::pair<const char *, const char *> cases[] = {
        {"&Größe:", "Größe"},
        {"Preis && Rabatt:", "Preis & Rabatt"},
        {"  Breite &in mm :: ", "Breite in mm"},
        {"Ende&", "Ende"},
    };
    for (const auto &[caption, spoken] : cases) {
        QWidget window;
        auto *label = new QLabel(QString::fromUtf8(caption), &window);
        label->setGeometry(10, 10, 80, 20);
        auto *field = new QLineEdit(&window);
        field->setGeometry(95, 10, 100, 20);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(field->accessibleName(), QString::fromUtf8(spoken)) << caption;
    }
}

// The bold, italic and underline toggles: checkable buttons named by their
// tooltips; the press action formats the selection as a click does.
TEST_F(AccessibilityTest, TheFormattingTogglesArePressedThroughTheirAction) {
    showMain();
    typeText(QStringLiteral("Schild"));
    box->selectAll();
    const std::pair<ImageBox *, const char *> toggles[] = {
        {test::child<ImageBox>(w, "cmdbold"), "Fett"},
        {test::child<ImageBox>(w, "cmdKursiv"), "Kursiv"},
        {test::child<ImageBox>(w, "cmdUnterstrichen"), "Unterstrichen"}};
    for (const auto &[toggle, name] : toggles) {
        SCOPED_TRACE(name);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(toggle);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), QAccessible::CheckBox);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(name));
        EXPECT_TRUE(iface->state().checkable);
        EXPECT_FALSE(iface->state().checked);
        QAccessibleActionInterface *actions = iface->actionInterface();
        ASSERT_TRUE(actions);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
        EXPECT_TRUE(iface->state().checked);
    }
    box->selectAll();
    EXPECT_EQ(box->SelBold(), true);
    EXPECT_EQ(box->SelItalic(), true);
    EXPECT_EQ(box->SelUnderline(), true);
}

// Tab from the first control of the main window visits every control that
// can be used by keyboard, the font picker included, and comes round again.
TEST_F(AccessibilityTest, TabReachesEveryControlOfTheMainWindowAndLeavesTheFontPicker) {
    createMain();
    ASSERT_TRUE(w->StartUp());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->startFinished(); }, 30000));
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 30000));
    ctlAutoCompleteCombo *picker = test::child<ctlAutoCompleteCombo>(w, "cboFontSelect");
    QComboBox *combo = picker->Combo1();

    // What Tab must reach: the controls a keyboard can use now.
    QList<QWidget *> reachable;
    for (QWidget *c : controlsOf(w.get())) {
        QWidget *target = c->focusProxy() ? c->focusProxy() : c;
        if (c->isVisibleTo(w.get()) && c->isEnabled())
            reachable << target;
    }
    test::child<QPushButton>(w, "cmdNew")->setFocus(Qt::TabFocusReason);
    QList<QWidget *> visited;
    for (int i = 0; i < 200; ++i) {
        QWidget *f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        if (combo->view()->isVisible()) {
            // The list opened on the way in; Tab closes it and goes on.
            f = combo;
            tab(QApplication::focusWidget());
            EXPECT_FALSE(combo->view()->isVisible());
            visited << combo;
            continue;
        }
        if (!visited.isEmpty() && f == visited.first())
            break;
        visited << f;
        // The editors type Tab as a tab; Ctrl+Tab leaves them.
        tab(f, qobject_cast<RichBox *>(f) ? Qt::ControlModifier : Qt::NoModifier);
    }
    ASSERT_FALSE(visited.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), visited.first()) << "Tab comes round";
    QStringList missing, order;
    for (QWidget *c : reachable)
        if (!visited.contains(c))
            missing << c->objectName();
    for (QWidget *c : visited)
        order << c->objectName();
    std::cout << "Tab order of the main window: " << order.join(QLatin1Char(' ')).toStdString()
              << std::endl;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(visited.contains(combo));

    // Shift+Tab from the open list goes back to the control before it.
    const int at = int(visited.indexOf(combo));
    ASSERT_GT(at, 0);
    combo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 30000));
    tab(QApplication::focusWidget(), Qt::ShiftModifier);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), visited[at - 1]);
    w->close();
}

} // namespace
} // namespace brivex
