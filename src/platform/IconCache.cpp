#include "platform/IconCache.h"

#include "core/platform/ProgramFolder.h"
#include "core/platform/RegularFile.h"
#include "core/platform/SafeWrite.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>

namespace brivex::iconcache {

namespace {

constexpr quint32 kMagic = 0x42494332; // "BIC2"

struct Cache {
    bool read = false;
    bool dirty = false;
    QString folder; // the settings folder it was read from
    QString key;    // theme and pixel ratio it belongs to
    QHash<QString, QList<QImage>> images;
};

Cache &cache() {
    static Cache c;
    return c;
}

qreal pixelRatio() {
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app ? app->devicePixelRatio() : 1.0;
}

// What the drawn pictures depend on: the program that drew them (a new
// build may draw them otherwise), the theme, its fallback, the dates of
// their index files, the pixel ratio.
QString currentKey() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    QString k = QStringLiteral("1|") + QString::number(program.size()) + QLatin1Char('@') +
                QString::number(program.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') +
                QIcon::themeName() + QLatin1Char('|') + QIcon::fallbackThemeName() +
                QLatin1Char('|') + QString::number(pixelRatio());
    for (const QString &theme : {QIcon::themeName(), QIcon::fallbackThemeName()}) {
        if (theme.isEmpty())
            continue;
        for (const QString &dir : QIcon::themeSearchPaths()) {
            const QFileInfo index(dir + QLatin1Char('/') + theme + QStringLiteral("/index.theme"));
            if (index.exists())
                k += QLatin1Char('|') + index.filePath() + QLatin1Char('@') +
                     QString::number(index.lastModified().toMSecsSinceEpoch());
        }
    }
    return k;
}

QString cacheFile(const QString &folder) { return folder + QStringLiteral("/icons.cache"); }

// The pictures are kept as raw pixels: reading a compressed picture back
// would have Qt look for (and load) every picture-format plugin.
void writeImages(QDataStream &out, const QHash<QString, QList<QImage>> &images) {
    out << quint32(images.size());
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        out << it.key() << quint32(it->size());
        for (const QImage &picture : *it) {
            const QImage img = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            out << qint32(img.width()) << qint32(img.height()) << img.devicePixelRatio();
            for (int y = 0; y < img.height(); ++y)
                out.writeRawData(reinterpret_cast<const char *>(img.constScanLine(y)),
                                 img.width() * 4);
        }
    }
}

bool readImages(QDataStream &in, QHash<QString, QList<QImage>> &images) {
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString key;
        quint32 n = 0;
        in >> key >> n;
        QList<QImage> pictures;
        for (quint32 j = 0; j < n && in.status() == QDataStream::Ok; ++j) {
            qint32 w = 0, h = 0;
            qreal dpr = 1;
            in >> w >> h >> dpr;
            if (w <= 0 || h <= 0 || w > 1024 || h > 1024 || !(dpr > 0))
                return false;
            QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < h; ++y)
                if (in.readRawData(reinterpret_cast<char *>(img.scanLine(y)), w * 4) != w * 4)
                    return false;
            img.setDevicePixelRatio(dpr);
            pictures << img;
        }
        images.insert(key, pictures);
    }
    return in.status() == QDataStream::Ok;
}

void readCache() {
    Cache &c = cache();
    // Asked for every icon: the path only (save() makes the folder).
    const QString folder = userCacheFolderPath();
    if (c.read && c.folder == folder)
        return;
    c = Cache();
    c.read = true;
    c.folder = folder;
    c.key = currentKey();
    // Read whole, then taken apart in memory (many small pieces); only a
    // regular file is opened (a pipe in its place would block the start).
    QByteArray bytes;
    if (readRegularFile(cacheFile(folder), bytes) != ReadResult::Ok)
        return;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    QString key;
    in >> magic >> key;
    if (magic != kMagic || key != c.key)
        return;
    QHash<QString, QList<QImage>> images;
    if (readImages(in, images))
        c.images = std::move(images);
}

} // namespace

QIcon icon(const QString &key, const QList<int> &sizes, const std::function<QIcon()> &make) {
    readCache();
    Cache &c = cache();
    const auto hit = c.images.constFind(key);
    if (hit != c.images.constEnd() && hit->size() == sizes.size()) {
        QIcon icon;
        for (const QImage &img : *hit)
            icon.addPixmap(QPixmap::fromImage(img));
        return icon;
    }
    const QIcon made = make();
    if (made.isNull())
        return made;
    QList<QImage> pictures;
    for (int s : sizes) {
        QImage img = made.pixmap(QSize(s, s), pixelRatio()).toImage();
        if (img.isNull())
            return made;
        pictures << img;
    }
    c.images.insert(key, pictures);
    c.dirty = true;
    // The icon as it will come from the cache, so this start looks the same.
    QIcon icon;
    for (const QImage &img : std::as_const(pictures))
        icon.addPixmap(QPixmap::fromImage(img));
    return icon;
}

QPixmap picture(const QString &key, const std::function<QPixmap()> &make) {
    readCache();
    Cache &c = cache();
    const auto hit = c.images.constFind(key);
    if (hit != c.images.constEnd() && hit->size() == 1)
        return QPixmap::fromImage(hit->first());
    const QPixmap made = make();
    if (made.isNull())
        return made;
    const QImage img = made.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    c.images.insert(key, {img});
    c.dirty = true;
    return QPixmap::fromImage(img);
}

void save() {
    Cache &c = cache();
    if (!c.read || !c.dirty)
        return;
    c.dirty = false;
    if (!QDir().mkpath(c.folder))
        return;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << c.key;
    writeImages(out, c.images);
    if (out.status() != QDataStream::Ok)
        return;
    // Whatever stands at the cache's own path is replaced: a pipe, a device
    // or a link in its place is removed, never written through.
    const QString path = cacheFile(c.folder);
    if (QFileInfo(path).isSymLink() || fileKind(path) == FileKind::Other)
        QFile::remove(path);
    writeFileSafely(path, bytes);
}

} // namespace brivex::iconcache
