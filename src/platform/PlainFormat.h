#pragma once
// The plain character format of the text the program writes itself: the
// container's records, a document opened in the base format, the sorted
// text and the printouts' copies.
#include <QColor>
#include <QFont>
#include <QTextCharFormat>

namespace brivex {

// Arial at points; not bold, italic, underlined or struck through; in colour
// (black unless given).
inline QTextCharFormat plainArialFormat(double points, const QColor &colour = Qt::black) {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(points);
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    f.setFontStrikeOut(false);
    f.setForeground(colour);
    return f;
}

} // namespace brivex
