// The three windows at their design size, with sample rows, saved as PNG
// when BRIVEX_KEEP_SHOTS names a folder (run under Xvfb to look at them).
#include "pricelists/frmData.h"
#include "pricelists/frmOptions.h"
#include "pricelists/frmVoll.h"

#include "TestEnv.h"
#include "foundation/AppState.h"
#include "pricelists/PriceList.h"
#include "pricelists/PriceListEditor.h"

#include <QListWidget>
#include <QStringEncoder>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivex;
using namespace brivex::test;

namespace {

// Renders each window with sample data and saves the picture. It writes nothing unless a folder is
// named.
class WindowShots : public BrivexTest {
  protected:
    void SetUp() override {
        // With the variable empty, every test here is skipped, so normal runs write no images.
        folder = qEnvironmentVariable("BRIVEX_KEEP_SHOTS");
        if (folder.isEmpty())
            GTEST_SKIP() << "BRIVEX_KEEP_SHOTS not set";
        // The price list in sections of index=value lines, written as windows-1252 at the path
        // that PriceListFilePath gives, for the windows to load when they are constructed.
        QString s = QStringLiteral("[Versalien]\r\n0=50 mm\r\n1=100 mm\r\n2=<FREI>\r\n[Preise]\r\n"
                                   "0=1.20 EUR\r\n1=2.50 EUR\r\n2=<FREI>\r\n"
                                   "[Folien]\r\n0=Oracal 651 schwarz\r\n1=Oracal 751 Gold\r\n"
                                   "[FPreise]\r\n0=12.50 EUR\r\n1=18.90 EUR\r\n");
        writeBytes(PriceListFilePath(), QStringEncoder("windows-1252").encode(s));
        // Global state that the windows show. The table entries are set at indices 1 and 2, and
        // count covers them.
        state::VatPercent = 19;
        state::HeightUnit = QStringLiteral("mm");
        state::CountBlanks = 1;
        state::ReminderSoundFile = QStringLiteral("C:\\WINDOWS\\MEDIA\\Chimes.wav");
        state::SurchargeTable.values[1] = QStringLiteral("12.50 EUR");
        state::SurchargeTable.remarks[1] = QStringLiteral("k.A.");
        state::SurchargeTable.values[2] = QStringLiteral("5 %");
        state::SurchargeTable.remarks[2] = QStringLiteral("Eilzuschlag");
        state::SurchargeTable.count = 3;
        state::DiscountTable.values[1] = QStringLiteral("3 %");
        state::DiscountTable.remarks[1] = QStringLiteral("Stammkunde");
        state::DiscountTable.count = 2;
    }
    void shoot(QWidget *w, const QString &name) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // The pause gives pending layout and painting time to settle before the grab.
        QTest::qWait(700);
        // grab paints the widget into a pixmap, and save writes it as a PNG under the folder.
        EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + name));
    }
    // Target folder taken from BRIVEX_KEEP_SHOTS.
    QString folder;
};

TEST_F(WindowShots, frmData) {
    frmData w;
    shoot(&w, QStringLiteral("frmData.png"));
}

TEST_F(WindowShots, frmVoll) {
    frmVoll w;
    // Selecting the first list row and calculating gives the window computed figures to show.
    w.editor()->List1->setCurrentRow(0);
    w.calc();
    shoot(&w, QStringLiteral("frmVoll.png"));
}

TEST_F(WindowShots, frmOptions) {
    frmOptions w;
    shoot(&w, QStringLiteral("frmOptions.png"));
}

} // namespace
