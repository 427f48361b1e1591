// The start with a sign shop's data: hundreds of letter heights and foils in
// Brivex.pdb, hundreds of current appointments in Termine.ini. The main
// window comes up before the planner loads; every row is there once the
// start is over, in the lists the user opens and in the files they save.
#include "TestEnv.h"
#include "core/extras/Appointments.h"
#include "core/formats/IniFile.h"
#include "core/foundation/AppState.h"
#include "core/foundation/Settings.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "core/pricelists/PriceList.h"
#include "editor/frmContainer.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowProbe.h"
#include "support/RealModals.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace brivex;
using namespace brivex::test;

namespace {

constexpr int Heights = 400, Foils = 400, Appointments = 300;

bool g_ended = false;

// The program's own files as a shop's installation keeps them (Windows-1252,
// CR LF), the rows in the order the program writes them.
QByteArray priceListFile() {
    QByteArray b = "[Versalien]\r\n";
    for (int k = 0; k < Heights; ++k)
        b += QByteArray::number(k) + "=H\xF6he " + QByteArray::number(10 + k) + " mm\r\n";
    b += "[Preise]\r\n";
    for (int k = 0; k < Heights; ++k)
        b += QByteArray::number(k) + "=" + QByteArray::number(1 + k) + ".50 EUR\r\n";
    b += "[Folien]\r\n";
    for (int k = 0; k < Foils; ++k)
        b += QByteArray::number(k) + "=Folie gl\xE4nzend Nr. " + QByteArray::number(k) + "\r\n";
    b += "[FPreise]\r\n";
    for (int k = 0; k < Foils; ++k)
        b += QByteArray::number(k) + "=" + QByteArray::number(8 + k) + ".00 EUR\r\n";
    return b;
}

// The current appointments (from tomorrow on, one a minute) and one that
// was missed yesterday.
QStringList currentRows() {
    QStringList rows;
    const QDateTime first = clock::now().addDays(1);
    for (int i = 0; i < Appointments; ++i)
        rows << appointments::makeEntry(first.addSecs(60 * i),
                                        QStringLiteral("Montage Schild für Müller Nr. %1").arg(i));
    return appointments::sortedAsInserted(rows);
}
QString missedRow() {
    return appointments::makeEntry(clock::now().addDays(-1), QStringLiteral("Verpasst"));
}

class ShopDataTest : public BrivexTest {
  protected:
    void SetUp() override {
        g_ended = false;
        MainWindowProbe::endProgramHook() = [] { g_ended = true; };
        MainWindowProbe::setTestScreenWidth(1024);
        clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 28, 10)));
        writeBytes(PriceListFilePath(), priceListFile());
        QByteArray termine = "[Termine]\r\n";
        QStringList rows = currentRows();
        rows.prepend(missedRow()); // "15.12.2026" sorts before "17.12.2026"
        for (int r = 0; r < rows.size(); ++r)
            termine += QByteArray::number(r) + "=" + ini::encodeAnsi(rows[r]) + "\r\n";
        writeBytes(frmTermine::appointmentsFile(), termine);
    }
    void TearDown() override {
        main.reset();
        frmTermine::unload();
        frmContainer::unload();
    }
    // Both stages and what follows the first frame, as the program runs them.
    bool start() {
        main = std::make_unique<frmMain>();
        if (!main->StartUp())
            return false;
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->startFinished(); }, 30000));
        return !g_ended && main->startFinished();
    }

    std::unique_ptr<frmMain> main;
};

// Runs at the first paint of a widget of window while it is shown.
class AtFirstPaint : public QObject {
  public:
    AtFirstPaint(QWidget *window, std::function<void()> look)
        : m_window(window), m_look(std::move(look)) {
        QApplication::instance()->installEventFilter(this);
    }
    ~AtFirstPaint() override { QApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() == QEvent::Paint && m_look && m_window->isVisible() && o->isWidgetType() &&
            static_cast<QWidget *>(o)->window() == m_window)
            std::exchange(m_look, nullptr)();
        return false;
    }

  private:
    QWidget *m_window;
    std::function<void()> m_look;
};

} // namespace

TEST_F(ShopDataTest, TheMainWindowIsDrawnBeforeThePlannerLoadsAndTheStartHoldsEveryRow) {
    const QByteArray pdb = readBytes(PriceListFilePath());
    main = std::make_unique<frmMain>();
    bool drawn = false, plannerAtFrame = true;
    size_t boxesAtFrame = 99;
    int heightsAtFrame = -1;
    AtFirstPaint look(main.get(), [&] {
        drawn = true;
        plannerAtFrame = frmTermine::isLoaded();
        boxesAtFrame = dlg::shownBoxes().size();
        heightsAtFrame = probe(main).cboBuchstabenhöhe->count();
    });
    ASSERT_TRUE(main->StartUp());
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->startFinished(); }, 30000));
    ASSERT_FALSE(g_ended);

    // The first frame shows every letter height, the first one picked; the
    // planner (and its message about the missed appointment) came after it.
    ASSERT_TRUE(drawn);
    EXPECT_EQ(heightsAtFrame, Heights);
    EXPECT_FALSE(plannerAtFrame);
    EXPECT_EQ(boxesAtFrame, 0u);

    QListWidget *heights = probe(main).cboBuchstabenhöhe;
    ASSERT_EQ(heights->count(), Heights);
    EXPECT_EQ(heights->item(Heights - 1)->text(), QStringLiteral("Höhe 409 mm"));
    EXPECT_EQ(heights->currentRow(), 0);
    ASSERT_EQ(test::child<QListWidget>(main, "List1")->count(), Heights);
    EXPECT_EQ(test::child<QListWidget>(main, "List1")->item(Heights - 1)->text(),
              QStringLiteral("      400.50 EUR"));
    EXPECT_EQ(probe(main).Splash, nullptr);

    frmTermine *planner = frmTermine::get();
    EXPECT_EQ(planner->lists().current, currentRows());
    EXPECT_EQ(planner->lists().old, QStringList{missedRow()});
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, "Sie haben einen Termin versäumt:\rVerpasst");
    EXPECT_TRUE(planner->Timer1()->isActive());
    EXPECT_FALSE(test::child<ImageBox>(main, "Image1")->isHidden());

    // The files: the price list as it was, the appointments rewritten with
    // the missed one among the old ones and every current one kept.
    EXPECT_EQ(readBytes(PriceListFilePath()), pdb);
    const appointments::Lists stored = appointments::load(frmTermine::appointmentsFile());
    EXPECT_EQ(stored.current, currentRows());
    EXPECT_EQ(stored.old, QStringList{missedRow()});
}

TEST_F(ShopDataTest, TheFoilListOpenedAfterTheStartShowsEveryFoil) {
    ASSERT_TRUE(start());
    QStringList shown;
    {
        RealModals modals(RealModals::Boxes::Recorded);
        modals.then([&](QWidget *voll) {
            auto *list = voll->findChild<QListWidget *>(QStringLiteral("List1"));
            auto *prices = voll->findChild<QListWidget *>(QStringLiteral("List2"));
            if (list && prices)
                for (int i = 0; i < list->count(); ++i)
                    shown << list->item(i)->text() + QLatin1Char('|') + prices->item(i)->text();
            voll->close();
        });
        triggerAction(main.get(), "mnuVollCalc");
        modals.settle();
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(',').toStdString();
    }
    ASSERT_EQ(shown.size(), Foils);
    EXPECT_EQ(shown.first(), QStringLiteral("Folie glänzend Nr. 0|          8.00 EUR"));
    EXPECT_EQ(shown.last(), QStringLiteral("Folie glänzend Nr. 399|        407.00 EUR"));
}

TEST_F(ShopDataTest, HeightsSavedInTheEditorKeepEveryRowOfBothLists) {
    ASSERT_TRUE(start());
    const PriceList foils = ReadPriceList(FoilPriceList).list;
    ASSERT_EQ(foils.count(), Foils);
    {
        RealModals modals(RealModals::Boxes::Recorded);
        modals.then([&](QWidget *data) {
            QTest::keyClicks(data->findChild<QLineEdit *>(QStringLiteral("txtVersalie")),
                             QStringLiteral("999 mm"));
            QTest::keyClicks(data->findChild<QLineEdit *>(QStringLiteral("txtpreis")),
                             QStringLiteral("7,5"));
            QTest::mouseClick(data->findChild<QPushButton *>(QStringLiteral("cmdAdd")),
                              Qt::LeftButton);
            QTest::mouseClick(data->findChild<QPushButton *>(QStringLiteral("Command2")),
                              Qt::LeftButton);
        });
        triggerAction(main.get(), "mnuEditDatabase");
        modals.settle();
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(',').toStdString();
    }
    const PriceList heights = ReadPriceList(HeightPriceList).list;
    ASSERT_EQ(heights.count(), Heights + 1);
    EXPECT_EQ(heights.names.at(Heights - 1), QStringLiteral("Höhe 409 mm"));
    EXPECT_EQ(heights.names.at(Heights), QStringLiteral("999 mm"));
    EXPECT_EQ(heights.cells.at(Heights).trimmed(), QStringLiteral("7.50 EUR"));
    EXPECT_EQ(ReadPriceList(FoilPriceList).list, foils);
    // The main window's list was read again from the file.
    EXPECT_EQ(probe(main).cboBuchstabenhöhe->count(), Heights + 1);
}

TEST_F(ShopDataTest, ThePlannerShowsEveryAppointmentAndItsOkKeepsThemAll) {
    ASSERT_TRUE(start());
    int shown = -1;
    {
        RealModals modals(RealModals::Boxes::Recorded);
        modals.then([&](QWidget *m) {
            auto *planner = qobject_cast<frmTermine *>(m);
            ASSERT_NE(planner, nullptr);
            shown = planner->Liste()->count();
            test::child<QComboBox>(planner, "Jahre")->setEditText(QStringLiteral("2030"));
            QTest::keyClicks(test::child<QLineEdit>(planner, "TerminText"),
                             QStringLiteral("Aufmass"));
            QTest::mouseClick(test::child<QPushButton>(planner, "Erzeugen"), Qt::LeftButton);
            QTest::mouseClick(test::child<QPushButton>(planner, "Ende"), Qt::LeftButton);
        });
        triggerAction(main.get(), "mnuTerminPlaner");
        modals.settle();
        EXPECT_TRUE(modals.allAnswered());
    }
    EXPECT_EQ(shown, Appointments);
    const appointments::Lists stored = appointments::load(frmTermine::appointmentsFile());
    ASSERT_EQ(stored.current.size(), Appointments + 1);
    for (const QString &row : currentRows())
        EXPECT_TRUE(stored.current.contains(row)) << row.toStdString();
    EXPECT_EQ(stored.old, QStringList{missedRow()});
}

// The user opens the planner right after the first frame, before the start's
// last steps: the planner is loaded once (one message about the missed
// appointment), and its own OK switches the reminder timer on.
TEST_F(ShopDataTest, APlannerOpenedRightAfterTheFirstFrameIsLoadedOnce) {
    main = std::make_unique<frmMain>();
    bool finishedAtClick = true, timerInPlanner = true;
    int shown = -1;
    RealModals modals(RealModals::Boxes::Recorded);
    modals.then([&](QWidget *m) {
        auto *planner = qobject_cast<frmTermine *>(m);
        ASSERT_NE(planner, nullptr);
        shown = planner->Liste()->count();
        // The start's last steps come while the planner is open.
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->startFinished(); }, 30000));
        timerInPlanner = planner->Timer1()->isActive();
        QTest::mouseClick(test::child<QPushButton>(planner, "Ende"), Qt::LeftButton);
    });
    AtFirstPaint look(main.get(), [&] {
        QTimer::singleShot(0, main.get(), [&] {
            finishedAtClick = main->startFinished();
            triggerAction(main.get(), "mnuTerminPlaner");
        });
    });
    ASSERT_TRUE(main->StartUp());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return main->startFinished() && modals.allAnswered(); }, 30000));
    modals.settle();
    EXPECT_FALSE(finishedAtClick);
    EXPECT_EQ(shown, Appointments);
    EXPECT_FALSE(timerInPlanner);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    frmTermine *planner = frmTermine::get();
    EXPECT_EQ(planner->lists().current, currentRows());
    EXPECT_TRUE(planner->Timer1()->isActive());
    EXPECT_EQ(appointments::load(frmTermine::appointmentsFile()).current, currentRows());
}
