#include "platform/ClassicFont.h"

#include <QStringList>

namespace brivex {

namespace {
const QString ClassicFace = QStringLiteral("MS Sans Serif");
}

void substituteClassicFonts() {
    static const bool done = [] {
        if (QFont::substitutes(ClassicFace).isEmpty())
            QFont::insertSubstitution(ClassicFace, QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)done;
}

QFont classicSansFont(double points) {
    substituteClassicFonts();
    QFont f(ClassicFace);
    f.setPointSizeF(points);
    f.setStyleHint(QFont::SansSerif);
    f.setFixedPitch(false);
    return f;
}

} // namespace brivex
