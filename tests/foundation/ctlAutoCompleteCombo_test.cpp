// Key sequences and list handling of the auto-complete combo.
#include "TestEnv.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "foundation/ctlAutoCompleteCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <random>

using namespace brivex;

namespace {
QStringList rows(const ctlAutoCompleteCombo &c) {
    QStringList r;
    for (int i = 0; i < c.ListCount(); ++i)
        r << c.List(i);
    return r;
}

struct ComboTest : brivex::test::BrivexTest {
    ctlAutoCompleteCombo combo;
    QWidget *box() { return combo.Combo1(); }
};
} // namespace

TEST_F(ComboTest, SortedWithoutDuplicatesWhileAddedItemsKeepsEverything) {
    combo.setText(QStringLiteral("typed"));
    combo.AddItems({QStringLiteral("Courier New"), QStringLiteral("Arial"), QString(),
                    QStringLiteral("arial"), QStringLiteral("Arial"), QStringLiteral("Zapf"),
                    QStringLiteral("Äther"), QStringLiteral("bodoni")});
    EXPECT_EQ(rows(combo), (QStringList{"Arial", "Äther", "bodoni", "Courier New", "Zapf"}));
    EXPECT_EQ(combo.AddedItems(),
              (QStringList{"Courier New", "Arial", "arial", "Arial", "Zapf", "Äther", "bodoni"}));
    EXPECT_EQ(combo.ListIndex(), -1); // adding selects nothing and keeps the text
    EXPECT_EQ(combo.Text(), QStringLiteral("typed"));
    // SelectedItem: first added element equal to the text, without regard to case.
    combo.setText(QStringLiteral("ARIAL"));
    EXPECT_EQ(combo.SelectedItem(), 1);
    combo.setText(QStringLiteral("Helvetica"));
    EXPECT_EQ(combo.SelectedItem(), -1);
    combo.Clear();
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(combo.AddedItems(), QStringList{QString()});
}

// A list of items added at once leaves the rows, the added items, the
// choice and the text as adding them one by one does, next to rows that were
// there (which keep their data) and with duplicates among the new ones and
// against the old ones, in any case.
TEST_F(ComboTest, ItemsAddedAtOnceGiveTheRowsOfAddingThemOneByOne) {
    const QStringList there[] = {{},
                                 {"Arial", "Times"},
                                 {"Zapf", "Äther", "Courier New"},
                                 {"arial", "Noto Sans", "noto sans mono"}};
    const QStringList added[] = {{"Courier New", "Arial", "", "arial", "Arial", "Zapf", "Äther"},
                                 {"ARIAL", "Bodoni", "times", "Aaa", "Zzz", "Noto Sans"},
                                 {"Noto Sans Mono", "noto sans", "Noto Serif", "Noto Sans"},
                                 {"zapf"},
                                 {}};
    for (const QStringList &old : there) {
        for (const QStringList &items : added) {
            ctlAutoCompleteCombo one, all;
            for (ctlAutoCompleteCombo *c : {&one, &all}) {
                for (const QString &s : old)
                    c->AddItem(s);
                for (int i = 0; i < c->ListCount(); ++i)
                    c->setItemData(i, 100 + i);
                c->setText(QStringLiteral("typed"));
            }
            for (const QString &s : items)
                one.AddItem(s);
            all.AddItems(items);
            const std::string what = (old.join('|') + " + " + items.join('|')).toStdString();
            EXPECT_EQ(rows(all), rows(one)) << what;
            EXPECT_EQ(all.AddedItems(), one.AddedItems()) << what;
            EXPECT_EQ(all.ListIndex(), one.ListIndex()) << what;
            EXPECT_EQ(all.Text(), QStringLiteral("typed")) << what;
            for (int i = 0; i < one.ListCount(); ++i)
                EXPECT_EQ(all.ItemData(i), one.ItemData(i)) << what << " row " << i;
        }
    }
}

// The rows' order is the locale's case-blind collation, whether a pair of
// texts is compared by the collator or, for plain ASCII names, without it:
// random texts of letters, digits and blanks (and some with other
// characters) against QCollator itself, in each locale that has the plain
// comparison and one that sorts ASCII letters otherwise.
TEST(ListOrder, AgreesWithTheLocalesCaseBlindCollation) {
    const QString alphabet = QStringLiteral("aAbBzZyY09 5mMsSwW");
    const QString other = QStringLiteral("-_.äÄßé,");
    std::mt19937 rng(2026);
    auto text = [&] {
        QString t;
        const int n = int(rng() % 9);
        for (int i = 0; i < n; ++i)
            t += rng() % 25 == 0 ? other[int(rng() % other.size())]
                                 : alphabet[int(rng() % alphabet.size())];
        return t;
    };
    const QLocale before;
    for (const char *name : {"de_DE", "en_US", "C", "sv_SE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        QCollator coll{QLocale()};
        coll.setCaseSensitivity(Qt::CaseInsensitive);
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        for (int i = 0; i < 20000; ++i) {
            const QString a = text(), b = rng() % 4 == 0 ? a.toUpper() : text();
            ASSERT_EQ(sign(listOrder(a, b)), sign(coll.compare(a, b)))
                << name << ": \"" << a.toStdString() << "\" / \"" << b.toStdString() << "\"";
        }
    }
    QLocale::setDefault(before);
}

TEST_F(ComboTest, RemoveTakesOutTheNamedItem) {
    combo.AddItems({QStringLiteral("Times"), QStringLiteral("Verdana"), QStringLiteral("Arial"),
                    QStringLiteral("arial")});
    combo.setListIndex(0);
    EXPECT_EQ(combo.SelectedItem(), 2);
    combo.RemoveItem(0); // row 0 is "Arial"
    EXPECT_EQ(rows(combo), (QStringList{"Times", "Verdana"}));
    EXPECT_EQ(combo.AddedItems(), (QStringList{"Times", "Verdana"}));
    EXPECT_EQ(combo.SelectedItem(), -1);
    EXPECT_EQ(combo.Text(), QStringLiteral("Arial")); // the text stays, no row is chosen
    EXPECT_EQ(combo.ListIndex(), -1);
    combo.RemoveItem(1);
    EXPECT_EQ(combo.AddedItems(), QStringList{"Times"});
    combo.RemoveItem(0);
    EXPECT_EQ(combo.AddedItems(), QStringList{QString()});
    try {
        combo.RemoveItem(0);
        FAIL();
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, err::InvalidArgument);
    }
}

TEST_F(ComboTest, ListIndexAndClick) {
    combo.AddItems({QStringLiteral("Arial"), QStringLiteral("Courier New")});
    int clicks = 0;
    QObject::connect(&combo, &ctlAutoCompleteCombo::Click, [&] { ++clicks; });
    combo.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo.ListIndex(), 1);
    EXPECT_EQ(combo.Text(), QStringLiteral("Courier New"));
    EXPECT_EQ(combo.List(5), QString());
    EXPECT_THROW(combo.setListIndex(2), AppError);
    // A row chosen by the user raises Click as well.
    emit combo.Combo1()->activated(0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ComboTest, FocusOpensTheList) {
    QWidget win;
    auto *before = new QLineEdit(&win);
    auto *c = new ctlAutoCompleteCombo(&win);
    c->move(0, 40);
    c->AddItems({QStringLiteral("Arial"), QStringLiteral("Courier New")});
    // Placed on a window it opens its list on focus; on its own it does not.
    EXPECT_TRUE(c->AutoDropDown());
    EXPECT_FALSE(combo.AutoDropDown());
    win.show();
    QApplication::setActiveWindow(&win);
    before->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(c->Combo1()->view()->isVisible());
    QTest::keyClick(before, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(c->Combo1()->view()->isVisible());
    // Typing with the list open edits the text.
    c->setText(QString());
    QTest::keyClicks(c->Combo1()->view(), QStringLiteral("Ar"));
    EXPECT_EQ(c->Text(), QStringLiteral("Ar"));
    c->Combo1()->hidePopup();
    QApplication::processEvents();
    EXPECT_FALSE(c->Combo1()->view()->isVisible()); // closing the list does not reopen it
    // Clicking into the box opens it as well.
    before->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(c->Combo1()->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_TRUE(c->Combo1()->view()->isVisible());
    c->Combo1()->hidePopup();
    // Without AutoDropDown the focus leaves the list shut.
    c->setAutoDropDown(false);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(c->Combo1()->view()->isVisible());
}

TEST_F(ComboTest, TypedTextStopsAt151WithABeep) {
    combo.setText(QString(150, QLatin1Char('a')));
    int presses = 0;
    QObject::connect(&combo, &ctlAutoCompleteCombo::KeyPress, [&](int &) { ++presses; });
    QTest::keyClick(box(), Qt::Key_B);
    EXPECT_EQ(combo.Text().size(), 151);
    EXPECT_EQ(dlg::beepCount(), 0);
    QTest::keyClick(box(), Qt::Key_C);
    EXPECT_EQ(combo.Text().size(), 151);
    EXPECT_FALSE(combo.Text().endsWith(QLatin1Char('c')));
    EXPECT_EQ(dlg::beepCount(), 1);
    QTest::keyClick(box(), Qt::Key_Backspace); // beeps and still deletes
    EXPECT_EQ(combo.Text().size(), 150);
    EXPECT_EQ(dlg::beepCount(), 2);
    EXPECT_EQ(presses, 3); // KeyPress comes before the limit
}

TEST_F(ComboTest, PastedTextKeepsTheLimit) {
    QApplication::clipboard()->setText(QString(200, QLatin1Char('x')));
    combo.setText(QStringLiteral("abc"));
    QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(combo.Text().size(), 150);
    EXPECT_TRUE(combo.Text().startsWith(QStringLiteral("abcxxx")));
    EXPECT_EQ(dlg::beepCount(), 1);
    // Pasted into the middle: the head and the tail are kept.
    combo.setText(QStringLiteral("headtail"));
    combo.setSelStart(4);
    combo.Combo1()->lineEdit()->paste();
    EXPECT_EQ(combo.Text().size(), 150);
    EXPECT_TRUE(combo.Text().startsWith(QStringLiteral("headxx")));
    EXPECT_TRUE(combo.Text().endsWith(QStringLiteral("xxtail")));
    // A short paste passes untouched.
    QApplication::clipboard()->setText(QStringLiteral("Sans"));
    combo.setText(QStringLiteral("DejaVu "));
    combo.Combo1()->lineEdit()->paste();
    EXPECT_EQ(combo.Text(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(dlg::beepCount(), 2);
}

TEST_F(ComboTest, CompletionFromTheAddedItems) {
    combo.AddItems({QStringLiteral("Arial"), QStringLiteral("Courier New")});
    combo.setText(QString());
    QTest::keyClick(box(), Qt::Key_C); // off: nothing happens
    EXPECT_EQ(combo.Text(), QStringLiteral("c"));
    combo.setAutoComplete(true);
    combo.setText(QString());
    QTest::keyClick(box(), Qt::Key_C);
    EXPECT_EQ(combo.Text(), QStringLiteral("Courier New"));
    EXPECT_EQ(combo.SelStart(), 1);
    EXPECT_EQ(combo.SelText(), QStringLiteral("ourier New"));
    combo.setText(QString());
    QTest::keyClick(box(), Qt::Key_X);
    EXPECT_EQ(combo.Text(), QStringLiteral("x"));
    EXPECT_EQ(combo.SelStart(), 1);
    EXPECT_EQ(combo.SelLength(), 0);
    // Keys below 65 (here Space) do not complete.
    combo.setText(QString());
    QTest::keyClick(box(), Qt::Key_Space);
    EXPECT_EQ(combo.Text(), QStringLiteral(" "));
}

TEST_F(ComboTest, StoredPropertiesAndHeight) {
    EXPECT_EQ(combo.height(), qRound(315 * combo.logicalDpiY() / 1440.0));
    combo.show();
    combo.resize(200, 80);
    EXPECT_EQ(combo.height(), qRound(315 * combo.logicalDpiY() / 1440.0));
    EXPECT_EQ(combo.Combo1()->width(), 200);
    PropertyBag empty;
    combo.readProperties(empty);
    EXPECT_TRUE(combo.AutoDropDown());
    EXPECT_EQ(combo.BackColor(), ctlAutoCompleteCombo::SystemWindow);
    PropertyBag bag;
    combo.setText(QStringLiteral("ctlAutoCompleteCombo1"));
    combo.writeProperties(bag);
    EXPECT_EQ(bag.keys(), (QStringList{"BackColor", "ForeColor", "Text"}));
    EXPECT_EQ(bag.value("Text").toString(), QStringLiteral("ctlAutoCompleteCombo1"));
    combo.setAutoDropDown(false);
    combo.setEnabled(false);
    bag.clear();
    combo.writeProperties(bag);
    EXPECT_EQ(bag.value("AutoDropDown"), QVariant(false));
    EXPECT_EQ(bag.value("Enabled"), QVariant(false));
    EXPECT_FALSE(combo.Combo1()->isEnabled());
}

TEST_F(ComboTest, SystemColoursFollowTheProgramsColourRule) {
    // The designed colours name the system's window and window text: they
    // show as the palette gives them, as every stored colour of the program.
    const QPalette before = QApplication::palette();
    QPalette p = before;
    p.setColor(QPalette::Base, QColor(250, 250, 210));
    p.setColor(QPalette::WindowText, QColor(120, 0, 0));
    p.setColor(QPalette::Text, QColor(0, 0, 120));
    QApplication::setPalette(p);
    ctlAutoCompleteCombo fresh;
    QApplication::setPalette(before);
    const QPalette shown = fresh.Combo1()->lineEdit()->palette();
    EXPECT_EQ(shown.color(QPalette::Base), QColor(250, 250, 210));
    EXPECT_EQ(shown.color(QPalette::Text), QColor(120, 0, 0));
}
