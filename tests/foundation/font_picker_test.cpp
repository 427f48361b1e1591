// The main window's font picker after the start-up: every installed family
// once, sorted, the text "Arial", and the list opening when it gets the focus.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/foundation/Settings.h"
#include "editor/frmContainer.h"
#include "extras/frmTermine.h"
#include "foundation/ctlAutoCompleteCombo.h"
#include "foundation/frmWait.h"
#include "foundation/modFont.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowProbe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace brivex;
using namespace brivex::test;

namespace {
// Installed as the main window's end-program hook, so whatever the window calls when it ends does
// nothing in the test process.
void noEnd() {}

class FontPickerTest : public BrivexTest {
  protected:
    void SetUp() override {
        MainWindowProbe::endProgramHook() = &noEnd;
        MainWindowProbe::setTestScreenWidth(1024);
    }
    // Owned by a unique_ptr, so the window is destroyed after each test even when an ASSERT
    // returns early.
    std::unique_ptr<frmMain> main;
};
} // namespace

TEST_F(FontPickerTest, StartUpFillsThePickerAndFocusOpensIt) {
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->StartUp());
    // StartUp returns before the start-up has finished, so the test waits up to 30 s for the rest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->startFinished(); }, 30000));
    ctlAutoCompleteCombo *picker =
        main->findChild<ctlAutoCompleteCombo *>(QStringLiteral("cboFontSelect"));
    ASSERT_TRUE(picker);

    FontList fonts;
    GetFonts(main.get(), fonts);
    ASSERT_FALSE(fonts.empty());
    // The picker gets one added item per font record from GetFonts.
    EXPECT_EQ(picker->AddedItems().size(), qsizetype(fonts.size()));
    QStringList rows;
    for (int i = 0; i < picker->ListCount(); ++i)
        rows << picker->List(i);
    // Order is checked with a case-insensitive collator for the current locale. Strict "less than"
    // also fails on two rows that differ only in case.
    QCollator coll{QLocale()};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 1; i < rows.size(); ++i) {
        EXPECT_LT(coll.compare(rows[i - 1], rows[i]), 0)
            << rows[i - 1].toStdString() << " / " << rows[i].toStdString();
    }
    // Each face name must appear, in any case form.
    for (const FontRecord &r : fonts)
        EXPECT_TRUE(rows.contains(r.FaceName, Qt::CaseInsensitive));
    EXPECT_EQ(picker->Text(), QStringLiteral("Arial"));

    EXPECT_TRUE(picker->AutoDropDown());
    EXPECT_FALSE(picker->Combo1()->view()->isVisible());
    // Focus only takes effect in the active window, so the window is activated before focusing the
    // combo.
    QApplication::setActiveWindow(main.get());
    picker->Combo1()->setFocus(Qt::TabFocusReason);
    // The popup opens in response to the focus event, so events must be processed before it is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(picker->Combo1()->view()->isVisible());
    // The popup is hidden before the window closes.
    picker->Combo1()->hidePopup();
    QApplication::processEvents();
    main->close();
}

// Opened with a click on its arrow, as the user opens it, the picker's list
// holds every family the font database lists, once each (the same name from
// several foundries, or in another case, is one family).
TEST_F(FontPickerTest, TheListOpenedByAClickHoldsEveryInstalledFamily) {
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->StartUp());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return probe(main).StartupDone && main->isVisible(); }, 30000));
    auto *picker = main->findChild<ctlAutoCompleteCombo *>(QStringLiteral("cboFontSelect"));
    ASSERT_TRUE(picker);
    QApplication::setActiveWindow(main.get());
    QComboBox *box = picker->Combo1();
    // The click lands 5 px inside the right edge, where the arrow is drawn.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->view()->isVisible(); }, 30000));

    QStringList families;
    for (QString name : QFontDatabase::families()) {
        // Families listed with a foundry suffix " [..]" are cut back to the bare name; bracket > 0
        // keeps a name that begins with " [" whole.
        const qsizetype bracket = name.indexOf(QStringLiteral(" ["));
        if (bracket > 0 && name.endsWith(QLatin1Char(']')))
            name.truncate(bracket);
        // Private families are skipped, and names that differ only in case count once, as the
        // picker lists them.
        if (!QFontDatabase::isPrivateFamily(name) && !families.contains(name, Qt::CaseInsensitive))
            families << name;
    }
    ASSERT_FALSE(families.isEmpty());
    QStringList shown;
    for (int i = 0; i < box->view()->model()->rowCount(); ++i)
        shown << box->view()->model()->index(i, 0).data().toString();
    // The same count plus each family being shown means the list holds these families and nothing
    // else.
    EXPECT_EQ(shown.size(), families.size());
    for (const QString &family : families)
        EXPECT_TRUE(shown.contains(family)) << family.toStdString();
    box->hidePopup();
    main->close();
}

// The open list shows the longest font name whole ("DejaVu Sans Condensed"
// and longer), however narrow the box, and stays on the screen.
TEST_F(FontPickerTest, TheOpenListIsAsWideAsItsLongestNameWithinTheScreen) {
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->StartUp());
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe(main).StartupDone; }, 10000));
    ctlAutoCompleteCombo *picker =
        main->findChild<ctlAutoCompleteCombo *>(QStringLiteral("cboFontSelect"));
    ASSERT_TRUE(picker);
    QComboBox *combo = picker->Combo1();
    // One long but plausible name, and 400 'W's, which are wider than any screen.
    const QString names[] = {QStringLiteral("Ein sehr langer Schriftname Condensed Bold"),
                             QString(400, QLatin1Char('W'))};
    for (const QString &name : names) {
        SCOPED_TRACE(name.left(40).toStdString());
        combo->addItem(name);
        QApplication::setActiveWindow(main.get());
        combo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 30000));
        QAbstractItemView *list = combo->view();
        const QRect screen = combo->screen()->availableGeometry();
        const QRect popup = list->window()->geometry();
        const int needed = list->fontMetrics().horizontalAdvance(name);
        // The 40 px allow for the popup's frame and scroll bar. A name that fits must be shown
        // whole in a popup wider than the combo; otherwise the popup takes the full screen width.
        if (needed + 40 < screen.width()) {
            EXPECT_GE(list->viewport()->width(), needed);
            EXPECT_GT(popup.width(), combo->width());
        } else {
            EXPECT_EQ(popup.width(), screen.width());
        }
        // In both cases the popup must lie inside the screen's available area.
        EXPECT_TRUE(screen.contains(popup)) << popup.x() << "," << popup.width();
        combo->hidePopup();
        // Focus is moved away so the next setFocus is a fresh focus event that opens the list
        // again.
        main->setFocus();
        QApplication::processEvents();
        // The added name is removed so the next name is measured on its own.
        combo->removeItem(combo->count() - 1);
    }
    main->close();
}
