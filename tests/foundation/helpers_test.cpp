/*
 * Tests of small helpers: text conversions, temporary files, combo popup width, the scroll hook,
 * the Esc latch, classic font substitution, an Esc-ignoring dialog, list hit testing and paint
 * holds. Most tests build plain Qt widgets and drive them with QTest key and mouse events or
 * scroll-bar actions. Error boxes are checked through dlg::shownBoxes. The scroll-hook tests use
 * HookWindow, which implements ScrollHookClient and records every Control_Scroll call. PlainWindow
 * has the same list but no such client.
 */
#include "TestEnv.h"
#include "core/foundation/Helpers.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "foundation/XP_ProgressBar.h"
#include "platform/ClassicFont.h"
#include "platform/EscIgnoringDialog.h"
#include "platform/EscLatch.h"
#include "platform/HelpersWidgets.h"
#include "platform/PaintHold.h"
#include "platform/ScrollHook.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace brivex;

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }

// A window with two lists that records the hook's calls.
class HookWindow : public QWidget, public ScrollHookClient {
  public:
    // Each list gets 200 rows in a 300 px high window, so both can scroll.
    HookWindow() {
        auto *l = new QVBoxLayout(this);
        for (QListWidget *w : {list1, list2}) {
            for (int i = 0; i < 200; ++i)
                w->addItem(QString::number(i));
            l->addWidget(w);
        }
        resize(200, 300);
    }
    // Records the handle and list1's scroll value at the moment of the call. The test compares
    // that value to show the call comes before the list moves. Only list1's value is kept, so
    // valueAtCall says nothing about list2 calls.
    void Control_Scroll(qintptr &handle) override {
        calls << handle;
        valueAtCall << list1->verticalScrollBar()->value();
    }
    // The in-class initializers run before the constructor body, so the lists exist when the
    // layout takes them. As children of the window, they are deleted with it.
    QListWidget *list1 = new QListWidget(this);
    QListWidget *list2 = new QListWidget(this);
    QList<qintptr> calls;
    QList<int> valueAtCall;
};

// The same window without the operation.
class PlainWindow : public QWidget {
  public:
    PlainWindow() {
        auto *l = new QVBoxLayout(this);
        for (int i = 0; i < 200; ++i)
            list->addItem(QString::number(i));
        l->addWidget(list);
        resize(200, 300);
    }
    QListWidget *list = new QListWidget(this);
};

// triggerAction steps the scroll bar the way its arrow does, which the hook treats as a scroll. A
// plain setValue is not treated that way.
void scrollDown(QAbstractScrollArea *a) {
    a->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}
} // namespace

TEST(InsertNewLineChars, EveryCarriageReturnGainsALineFeed) {
    struct Case {
        const char *in, *out;
    };
    // Each carriage return gains a line feed, even one that already has one: "a\r\nb" becomes
    // "a\r\n\nb". A bare line feed stays as it is.
    const Case cases[] = {{"", ""},
                          {"abc", "abc"},
                          {"\r", "\r\n"},
                          {"a\r\r", "a\r\n\r\n"},
                          {"a\r\nb", "a\r\n\nb"},
                          {"\ra\rb", "\r\na\r\nb"},
                          {"x\ny", "x\ny"}};
    for (const auto &c : cases)
        EXPECT_EQ(InsertNewLineChars(S(c.in)), S(c.out)) << c.in;
}

TEST(CutAtNul, EndsAtTheFirstNul) {
    EXPECT_EQ(CutAtNul(S("abc") + QChar(0) + S("def") + QChar(0)), S("abc"));
    // A NUL at the start leaves an empty string.
    EXPECT_EQ(CutAtNul(QChar(0) + S("abc")), QString());
    EXPECT_EQ(CutAtNul(S("abc")), S("abc"));
    EXPECT_EQ(CutAtNul(QString()), QString());
}

TEST(TempFiles, FolderLosesItsTrailingSeparatorAndNamesAreUniquePrivateAndEmpty) {
    test::TempHome env;
    const QByteArray old = qgetenv("TMPDIR");
    // The trailing '/' here must be dropped by GetTempFolder.
    qputenv("TMPDIR", (env.home() + S("/tmp/")).toUtf8());
    QDir().mkpath(env.home() + S("/tmp"));
    EXPECT_EQ(GetTempFolder(), env.home() + S("/tmp"));
    qputenv("TMPDIR", "/");
    // "/" loses its only character to the separator rule and comes back empty.
    EXPECT_EQ(GetTempFolder(), QString());
    qputenv("TMPDIR", (env.home() + S("/tmp")).toUtf8());

    // a starts as "alt" to show the call overwrites it.
    QString a = S("alt"), b;
    ASSERT_TRUE(CreateTempFileName(a));
    ASSERT_TRUE(CreateTempFileName(b));
    EXPECT_NE(a, b);
    for (const QString &f : {a, b}) {
        const QFileInfo fi(f);
        EXPECT_TRUE(fi.exists()) << f.toStdString();
        EXPECT_EQ(fi.size(), 0);
        // Each file must exist and be empty, start with "bb", sit in the temp folder, and be
        // closed to group and others.
        EXPECT_TRUE(fi.fileName().startsWith(S("bb")));
        EXPECT_EQ(fi.absolutePath(), env.home() + S("/tmp"));
        EXPECT_EQ(fi.permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  0);
    }
    // A folder that cannot take files: failure and an empty name.
    qputenv("TMPDIR", (env.home() + S("/gibt/es/nicht")).toUtf8());
    QString c = S("alt");
    EXPECT_FALSE(CreateTempFileName(c));
    // On failure the name is cleared as well.
    EXPECT_EQ(c, QString());
    if (old.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", old);
}

TEST(AutoSizeComboBox, DropDownIsAtLeastTheGivenWidth) {
    test::TempHome env;
    QComboBox combo;
    combo.resize(40, 20);
    for (const char *s : {"8", "10", "12"})
        combo.addItem(S(s));
    // The combo is only 40 px wide, but its popup must open at least 70 px wide.
    AutoSizeComboBox(&combo, 70);
    combo.show();
    combo.showPopup();
    EXPECT_GE(combo.view()->width(), 70);
    combo.hidePopup();
    // A null combo produces an error box titled "Fehler" instead of a crash.
    AutoSizeComboBox(nullptr, 70); // reported by the convention
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].title, S("Fehler"));
}

TEST(ScrollHook, CallsTheWindowBeforeTheListMovesAndOnlyOnce) {
    test::TempHome env;
    HookWindow w;
    w.show();
    HookScroll(w.list1);
    HookScroll(w.list2);
    try {
        // A second hook on a list that is already hooked is refused with AppError number 457.
        HookScroll(w.list1);
        ADD_FAILURE() << "second hook accepted";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 457);
    }
    const int before = w.list1->verticalScrollBar()->value();
    scrollDown(w.list1);
    // The refused hook adds no second call: one step down gives exactly one call, with list1's
    // handle.
    ASSERT_EQ(w.calls, QList<qintptr>{scrollHandle(w.list1)}); // one hook, one call
    EXPECT_EQ(w.valueAtCall[0], before);                       // before the list moved
    EXPECT_GT(w.list1->verticalScrollBar()->value(), before);
    scrollDown(w.list2);
    EXPECT_EQ(w.calls.last(), scrollHandle(w.list2));
    // A plain value change (keyboard, code) is no scroll message.
    w.list1->verticalScrollBar()->setValue(50);
    EXPECT_EQ(w.calls.size(), 2);

    UnhookScroll(w.list1);
    EXPECT_FALSE(isScrollHooked(w.list1));
    scrollDown(w.list1);
    EXPECT_EQ(w.calls.size(), 2);
    // Unhooking a list that is not hooked, and hooking it again afterwards, are both allowed.
    UnhookScroll(w.list1); // not hooked: nothing happens
    HookScroll(w.list1);   // may be hooked again
    scrollDown(w.list1);
    EXPECT_EQ(w.calls.size(), 3);
    UnhookScroll(w.list1);
    UnhookScroll(w.list2);
}

TEST(ScrollHook, WindowWithoutControlScrollStillScrollsAndDestroyedListsLeave) {
    test::TempHome env;
    auto *w = new PlainWindow;
    w->show();
    // A window that is no ScrollHookClient can still have its list hooked, and the list scrolls
    // normally.
    HookScroll(w->list);
    const int before = w->list->verticalScrollBar()->value();
    scrollDown(w->list);
    EXPECT_GT(w->list->verticalScrollBar()->value(), before);
    QListWidget *list = w->list;
    delete w; // never unhooked
    // The list is already gone. The cast only passes its old address to ask whether the hook still
    // holds it, which it must not once the list is destroyed.
    EXPECT_FALSE(isScrollHooked(reinterpret_cast<QAbstractScrollArea *>(list)));
}

TEST(EscLatch, NotesEscWhileALoopRuns) {
    QWidget w;
    w.show();
    {
        // While alive, the latch is the one EscLatch::active() returns; after its scope ends, that
        // is null again.
        EscLatch esc;
        EXPECT_EQ(EscLatch::active(), &esc);
        EXPECT_FALSE(esc.poll());
        QTest::keyClick(&w, Qt::Key_A);
        // Keys other than Esc leave the latch clear.
        EXPECT_FALSE(esc.poll());
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(esc.poll());
        // reset() clears the noted Esc, so pressed() is false again.
        esc.reset();
        EXPECT_FALSE(esc.pressed());
    }
    EXPECT_EQ(EscLatch::active(), nullptr);
}

TEST(ClassicFontTest, TheClassicFaceIsMappedOnceToItsMetricTwin) {
    substituteClassicFonts();
    // The second call must not add another substitute.
    substituteClassicFonts();
    const QStringList twins = QFont::substitutes(S("MS Sans Serif"));
    ASSERT_EQ(twins.size(), 1);
    EXPECT_EQ(twins[0].compare(S("Liberation Sans"), Qt::CaseInsensitive), 0);
    for (double points : {8.25, 8.0, 13.5}) {
        // Asked for by the twin it is drawn with, which the font database has.
        const QFont f = classicSansFont(points);
        EXPECT_EQ(f.family().compare(S("Liberation Sans"), Qt::CaseInsensitive), 0);
        EXPECT_DOUBLE_EQ(f.pointSizeF(), points);
        const QFontInfo shown(f);
        EXPECT_EQ(shown.family(), S("Liberation Sans"));
        EXPECT_FALSE(shown.fixedPitch());
    }
}

// A face the windows ask for by a name the font database lacks is asked for
// by the family it would be drawn with: a family it has stays as it is, a
// missing one with an installed substitute becomes that, and any other
// missing one (or a generic name) the family the text engine shows for it.
TEST(ClassicFontTest, AMissingFaceIsAskedForByTheFamilyItIsDrawnWith) {
    substituteClassicFonts();
    QString installed;
    for (const QString &family : QFontDatabase::families())
        if (!QStringList{S("Sans Serif"), S("Serif"), S("Monospace")}.contains(family))
            installed = family;
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_EQ(presentFace(installed), installed);
    EXPECT_EQ(presentFace(S("MS Sans Serif"), QFont::SansSerif)
                  .compare(S("Liberation Sans"), Qt::CaseInsensitive),
              0);
    for (const QString &missing : {S("Brivex Missing Face"), S("Sans Serif")}) {
        // A missing face and the generic "Sans Serif" each map to a different name the font
        // database has styles for. Drawing with that name must give the family Qt shows for the
        // original request with the same SansSerif hint.
        const QString face = presentFace(missing, QFont::SansSerif);
        EXPECT_NE(face, missing);
        EXPECT_FALSE(QFontDatabase::styles(face).isEmpty()) << face.toStdString();
        QFont asked(missing);
        asked.setStyleHint(QFont::SansSerif);
        EXPECT_EQ(QFontInfo(QFont(face)).family(), QFontInfo(asked).family())
            << missing.toStdString();
    }
}

TEST(EscIgnoringDialogTest, EscLeavesTheDialogOpenAndOtherKeysWorkAsUsual) {
    EscIgnoringDialog dialog;
    auto *ok = new QPushButton(S("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    // Esc leaves the dialog open, and its result stays at the initial Rejected.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    // Return still triggers the default button, which accepts the dialog.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST(ListHitTest, TheRowUnderThePointOrTheLastShownRowBelowTheRows) {
    QListWidget list;
    list.resize(120, 200);
    list.addItems({S("a"), S("b"), S("c"), S("d")});
    list.show();
    const QRect second = list.visualItemRect(list.item(1));
    const QRect last = list.visualItemRect(list.item(3));
    // 20 px below the last row is empty viewport space, which maps to the last shown row.
    const QPoint below(5, last.bottom() + 20);
    struct Case {
        const char *what;
        QPoint at;
        int row;
    };
    const Case cases[] = {
        {"on the second row", second.center(), 1},
        {"below the rows", below, 3},
        {"outside the viewport", QPoint(-3, 5), -1},
        {"past the viewport's bottom", QPoint(5, list.viewport()->height() + 5), -1}};
    for (const Case &c : cases)
        EXPECT_EQ(rowAtPoint(&list, c.at), c.row) << c.what;
    list.item(3)->setHidden(true);
    // With row 3 hidden, the last shown row is 2.
    EXPECT_EQ(rowAtPoint(&list, below), 2) << "the last row hidden";
    list.clear();
    EXPECT_EQ(rowAtPoint(&list, QPoint(5, 5)), -1) << "an empty list";
    // An empty list and a null list both give -1.
    EXPECT_EQ(rowAtPoint(nullptr, QPoint(5, 5)), -1) << "no list";
}

namespace {
// A window with a child that count their paints.
class PaintCounter : public QWidget {
  public:
    using QWidget::QWidget;
    int paints = 0;

  protected:
    // Counts paint events only; it draws nothing.
    void paintEvent(QPaintEvent *) override { ++paints; }
};
} // namespace

TEST(PaintHoldTest, HeldWidgetsPaintNothingAndEndAsTheHoldSays) {
    // Runs once for each ending mode, with fresh widgets every time.
    for (const PaintHold::Then then : {PaintHold::Then::Repaint, PaintHold::Then::Keep}) {
        SCOPED_TRACE(then == PaintHold::Then::Repaint ? "Repaint" : "Keep");
        PaintCounter top;
        auto *child = new PaintCounter(&top);
        top.resize(120, 80);
        child->setGeometry(10, 10, 40, 30);
        top.show();
        // Waits until the window is exposed, so its first paints are over before the counters are
        // reset.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top, 30000));
        QCoreApplication::processEvents();
        top.paints = child->paints = 0;
        {
            const PaintHold held({&top}, then);
            top.update();
            child->update();
            QCoreApplication::processEvents();
            EXPECT_EQ(top.paints, 0);
            EXPECT_EQ(child->paints, 0);
            // A widget held already is left to the hold that holds it.
            { const PaintHold inner({child}, then); }
            child->update();
            QCoreApplication::processEvents();
            EXPECT_EQ(child->paints, 0);
        }
        QCoreApplication::processEvents();
        const bool repaint = then == PaintHold::Then::Repaint;
        // Only the Repaint mode repaints the widgets when the hold ends.
        EXPECT_EQ(top.paints > 0, repaint);
        EXPECT_EQ(child->paints > 0, repaint);
        // Afterwards they paint what they are asked to.
        child->paints = 0;
        child->update();
        QCoreApplication::processEvents();
        EXPECT_GT(child->paints, 0);
    }
}

TEST(PaintHoldTest, TheProgressBarHoldsItsOwnPaint) {
    XP_ProgressBar bar;
    {
        // The progress bar is held through its own paintHeld flag, not through Qt's
        // WA_UpdatesDisabled attribute.
        const PaintHold held({&bar}, PaintHold::Then::Keep);
        EXPECT_TRUE(bar.paintHeld());
        EXPECT_FALSE(bar.testAttribute(Qt::WA_UpdatesDisabled));
    }
    EXPECT_FALSE(bar.paintHeld());
}
