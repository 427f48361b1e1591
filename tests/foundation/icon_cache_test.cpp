// Icons drawn once: a later start takes them from the cache file, and a
// damaged or foreign cache file only costs the drawing.
#include "TestEnv.h"
#include "platform/IconCache.h"
#include "platform/ProgramStyle.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

using namespace brivex;
using brivex::test::BrivexTest;

namespace {

QPixmap square(QColor colour) {
    QPixmap p(16, 16);
    p.fill(colour);
    return p;
}

QColor centreOf(const QPixmap &p) { return p.toImage().pixelColor(8, 8); }

// Points the cache folder elsewhere and back, as a new start would read
// the cache file again.
void restart(const QString &settings, const QString &other) {
    qputenv("XDG_CACHE_HOME", other.toLocal8Bit());
    iconcache::picture(QStringLiteral("other"), [] { return square(Qt::black); });
    qputenv("XDG_CACHE_HOME", settings.toLocal8Bit());
}

} // namespace

class IconCacheTest : public BrivexTest {};

TEST_F(IconCacheTest, ALaterStartTakesThePicturesFromTheFileAndADamagedFileIsDrawnAnew) {
    const QString settings = qEnvironmentVariable("XDG_CACHE_HOME");
    const QString other = QDir(env.temp()).filePath(QStringLiteral("other"));
    int drawn = 0;
    auto draw = [&] {
        ++drawn;
        return square(Qt::red);
    };

    EXPECT_EQ(centreOf(iconcache::picture(QStringLiteral("face"), draw)), QColor(Qt::red));
    const QIcon made =
        iconcache::icon(QStringLiteral("tool"), {16, 24}, [] { return QIcon(square(Qt::blue)); });
    iconcache::save();
    EXPECT_EQ(drawn, 1);
    const QString file = settings + QStringLiteral("/brivex/icons.cache");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(env.config() + QStringLiteral("/Brivex/icons.cache")))
        << "a cache, not a setting";

    restart(settings, other);
    EXPECT_EQ(centreOf(iconcache::picture(QStringLiteral("face"), draw)), QColor(Qt::red));
    const QIcon cached = iconcache::icon(QStringLiteral("tool"), {16, 24}, [] { return QIcon(); });
    EXPECT_EQ(drawn, 1) << "taken from the file, not drawn again";
    EXPECT_EQ(cached.pixmap(24).toImage().pixelColor(12, 12),
              made.pixmap(24).toImage().pixelColor(12, 12));

    // A cut file and a file of something else: drawn anew, no crash.
    for (const QByteArray &damage : {QByteArray("BIC2"), QByteArray(4096, '\xff')}) {
        QFile f(file);
        const QByteArray whole = [&] {
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        f.close();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damage == "BIC2" ? whole.left(whole.size() / 2) : damage);
        f.close();
        restart(settings, other);
        const int before = drawn;
        EXPECT_EQ(centreOf(iconcache::picture(QStringLiteral("face"), draw)), QColor(Qt::red));
        EXPECT_EQ(drawn, before + 1);
        iconcache::save();
    }
}

// The program's style gives the menu bars the extension arrow of the default
// style, drawn once and then taken from the cache file.
TEST_F(IconCacheTest, TheStyleGivesTheDefaultStylesMenuBarArrowFromTheCache) {
    const QString settings = qEnvironmentVariable("XDG_CACHE_HOME");
    const QString other = QDir(env.temp()).filePath(QStringLiteral("other"));
    ProgramStyle style;
    QStyle *base = style.baseStyle();
    for (QStyle::StandardPixmap sp :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QImage want = base->standardIcon(sp).pixmap(16).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(want.isNull());
        EXPECT_EQ(style.standardIcon(sp).pixmap(16).toImage(), want);
        iconcache::save();
        restart(settings, other);
        EXPECT_EQ(style.standardIcon(sp).pixmap(16).toImage(), want) << "read back from the file";
    }
    // Other pictures are the default style's own.
    EXPECT_EQ(style.standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
              base->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
}
