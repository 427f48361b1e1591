// Font enumeration and the wait window.
#include "TestEnv.h"
#include "core/platform/Dialogs.h"
#include "foundation/XP_ProgressBar.h"
#include "foundation/frmWait.h"
#include "foundation/modFont.h"

#include <QFontDatabase>
#include <QSet>
#include <cstring>
#include <gtest/gtest.h>

using namespace brivex;

TEST(GetFonts, OneRecordPerInstalledFamily) {
    FontList list;
    // A null owner is accepted.
    GetFonts(nullptr, list);
    ASSERT_FALSE(list.empty());
    QStringList names;
    for (const FontRecord &r : list)
        names << r.FaceName;
    // The records follow installedFamilies(), which the sort check below shows is already in
    // case-insensitive order.
    EXPECT_EQ(names, installedFamilies()); // enumeration order
    for (const QString &n : names)
        EXPECT_FALSE(n.contains(QLatin1Char('['))) << n.toStdString();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const QString &n) {
        return n.startsWith(QStringLiteral("Liberation")) || n.startsWith(QStringLiteral("DejaVu"));
    }));
    EXPECT_FALSE(names.contains(QString())); // no spare record at the end
    FontRecord first = list.front();
    // Before measuring, a record's text metrics carry weight 400.
    EXPECT_EQ(first.TextMetrics().tmWeight, 400);
    // MeasureFontRecord fills in the height, which must equal ascent plus descent.
    MeasureFontRecord(first);
    EXPECT_GT(first.TextMetrics().tmHeight, 0);
    EXPECT_EQ(first.TextMetrics().tmHeight,
              first.TextMetrics().tmAscent + first.TextMetrics().tmDescent);
    // lfFaceName holds at most 31 Latin-1 characters, so only that many are compared.
    EXPECT_EQ(
        std::strncmp(first.LogicalFont().lfFaceName, first.FaceName.toLatin1().constData(), 31), 0);
    // Each record describes its family when first read: a fixed-pitch
    // family as fixed pitch, scalable, at the device's resolution.
    const auto mono = std::find_if(list.begin(), list.end(), [](const FontRecord &r) {
        return QFontDatabase::isFixedPitch(r.FaceName) && QFontDatabase::isScalable(r.FaceName);
    });
    ASSERT_NE(mono, list.end());
    // For a scalable fixed-pitch family, the test expects these exact pitch values and a
    // horizontal aspect of 96.
    EXPECT_EQ(mono->LogicalFont().lfPitchAndFamily, 1) << mono->FaceName.toStdString();
    EXPECT_EQ(mono->TextMetrics().tmPitchAndFamily, 4);
    EXPECT_EQ(mono->TextMetrics().tmDigitizedAspectX, 96);
    // The logical font's face is the face name cut to 31 characters.
    EXPECT_EQ(QString::fromLatin1(mono->LogicalFont().lfFaceName), mono->FaceName.left(31));
    // A second call gives the same list again.
    const size_t n = list.size();
    // A second call replaces the list's contents instead of appending to them.
    GetFonts(nullptr, list);
    EXPECT_EQ(list.size(), n);
}

TEST(GetFonts, CountsAndLongNames) {
    QStringList families;
    // arg(i, 3, 10, '0') pads with zeros, giving "Family 000" to "Family 119".
    for (int i = 0; i < 120; ++i)
        families << QStringLiteral("Family %1").arg(i, 3, 10, QLatin1Char('0'));
    const QString name31 = QStringLiteral("A Rather Long Family Name Of 31");
    const QString name40 = QStringLiteral("An Even Longer Family Name Of Forty Char");
    ASSERT_EQ(name31.size(), 31);
    families << name31 << name40;
    FontList list(7); // whatever was in it goes
    // GetFontsOf keeps the given order. name31 and name40 stay last, although "A..." sorts before
    // "Family".
    GetFontsOf(families, nullptr, list);
    ASSERT_EQ(list.size(), 122u);
    EXPECT_EQ(list[0].FaceName, QStringLiteral("Family 000"));
    EXPECT_EQ(list[119].FaceName, QStringLiteral("Family 119"));
    EXPECT_EQ(list[120].FaceName, name31);
    EXPECT_EQ(QString::fromLatin1(list[120].LogicalFont().lfFaceName), name31);
    EXPECT_EQ(list[121].FaceName, name40); // the whole name, though the logical font holds 31
    // The 40-character name is cut to exactly 31 characters in the logical font.
    EXPECT_EQ(std::strlen(list[121].LogicalFont().lfFaceName), 31u);

    // A failing callback reports in its own box and stops the enumeration.
    dlg::resetSeams();
    FontList none;
    // An empty logical font, a type of 4 and an empty list make the callback fail. It returns 0,
    // and its box uses the procedure's name as title and style 0.
    EXPECT_EQ(EnumFontFamProc(LogFontA{}, NewTextMetricA{}, 4, none), 0);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("EnumFontFamProc"));
    EXPECT_EQ(dlg::shownBoxes()[0].prompt,
              QStringLiteral("Error: 9. Index außerhalb des gültigen Bereichs"));
    EXPECT_EQ(dlg::shownBoxes()[0].style, 0);
}

TEST(frmWait, LoadedHiddenTopmostWithItsBar) {
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    // The first instance() call with an owner creates the window; the call without an argument
    // returns that same one.
    frmWait *w = frmWait::instance(&owner);
    ASSERT_TRUE(frmWait::isLoaded());
    EXPECT_EQ(frmWait::instance(), w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Bitte warten ..."));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    // The window is expected at 254 × 9 while its bar is 257 wide.
    EXPECT_EQ(w->size(), QSize(254, 9));
    XP_ProgressBar *bar = w->findChild<XP_ProgressBar *>(QStringLiteral("VBUProgress1"));
    ASSERT_EQ(bar, w->VBUProgress1);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 257, 9));
    EXPECT_EQ(bar->Color(), 49152);
    EXPECT_EQ(bar->Scrolling(), 0);
    EXPECT_FALSE(bar->ShowText());
    EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
    // As the line sort drives it.
    bar->setMin(0);
    bar->setMax(1000);
    // 420 on a range of 0 to 1000 is 42 %, which PercentComplete gives as "42".
    bar->setValue(420);
    w->setWindowTitle(QStringLiteral("Zeilen ermitteln [") + bar->PercentComplete() +
                      QStringLiteral("%] ... Abbruch mit Esc."));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zeilen ermitteln [42%] ... Abbruch mit Esc."));
    w->show();
    EXPECT_TRUE(w->isVisible());
    // setBusyPointer(false) switches the wait cursor back to the arrow.
    w->setBusyPointer(false);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    w->hide();
    // Unloading clears the single instance, so the next instance() call creates a new one.
    frmWait::unload();
    EXPECT_FALSE(frmWait::isLoaded());
}
