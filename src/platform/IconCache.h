#pragma once
// Icons drawn once: the pictures the windows take from the icon theme (or
// paint themselves) are kept, at the sizes they are shown in, in the file
// "icons.cache" of the per-user cache folder ($XDG_CACHE_HOME/brivex). A
// later start takes them from there and neither searches the icon theme, nor
// renders its SVG pictures, nor paints glyphs. The file belongs to one icon
// theme (its name, fallback and the date of its index) and one screen pixel
// ratio; with any other it is drawn and written anew.
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>

namespace brivex::iconcache {

// The icon called key at the given sizes: from the cache, else make()'s
// icon, whose pictures at those sizes are kept for the next start.
QIcon icon(const QString &key, const QList<int> &sizes, const std::function<QIcon()> &make);

// A picture the program paints itself (any size), called key: from the
// cache, else make()'s picture, kept for the next start.
QPixmap picture(const QString &key, const std::function<QPixmap()> &make);

// Writes the cache file when an icon was made since it was read (safe
// write; a failure only costs the next start the drawing).
void save();

} // namespace brivex::iconcache
