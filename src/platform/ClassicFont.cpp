/*
 * Resolves the font families the windows ask for to families actually installed, so the text
 * engine is not sent to its fallback list. presentFace tries the family, then Qt's substitutes for
 * it, then fontconfig's best match, and caches the answer per family and style hint;
 * classicSansFont, presentApplicationFont and arialFace all ask through it. substituteClassicFonts
 * has to register the classic face's substitute before presentFace caches that face, which
 * classicSansFont ensures by calling it first.
 */
#include "platform/ClassicFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace brivex {

namespace {
const QString ClassicFace = QStringLiteral("MS Sans Serif");

// The names Qt gives the desktop's generic families: the font database lists
// them, but no font file stands behind them, so a font asking for one is
// drawn with the first of the fallbacks.
bool genericName(const QString &family) {
    for (const char *name : {"Sans Serif", "Serif", "Monospace"})
        if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool installed(const QString &family) {
    // A family counts as installed only when it is not empty, not a generic name, and the font
    // database gives it styles.
    return !family.isEmpty() && !genericName(family) && !QFontDatabase::styles(family).isEmpty();
}

// Maps Qt's style hint to fontconfig's generic family; hints such as AnyStyle give none, and the
// pattern then holds the name alone.
const char *genericFamily(QFont::StyleHint hint) {
    switch (hint) {
    case QFont::SansSerif:
        return "sans-serif";
    case QFont::Serif:
    case QFont::OldEnglish:
        return "serif";
    case QFont::TypeWriter:
    case QFont::Monospace:
        return "monospace";
    case QFont::Cursive:
        return "cursive";
    case QFont::Fantasy:
        return "fantasy";
    default:
        return nullptr;
    }
}

// fontconfig's single best match for the name, as the family it names.
QString bestMatch(const QString &family, QFont::StyleHint hint) {
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return QString();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    if (const char *generic = genericFamily(hint))
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(generic));
    // Config and default substitution run before FcFontMatch so the match takes in the desktop's
    // aliases and default properties.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    QString found;
    FcChar8 *matched = nullptr;
    // The family string belongs to match, so it is copied before match is destroyed; any failure
    // leaves found empty.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch && matched)
        found = QString::fromUtf8(reinterpret_cast<const char *>(matched));
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}
} // namespace

void substituteClassicFonts() {
    // The static initialiser runs once; a substitute already registered for the face is kept.
    static const bool done = [] {
        if (QFont::substitutes(ClassicFace).isEmpty())
            QFont::insertSubstitution(ClassicFace, QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)done;
}

QString presentFace(const QString &family, QFont::StyleHint hint) {
    static QMutex mutex;
    static QHash<QString, QString> known;
    // The hint is part of the key because it changes fontconfig's best match for the same name.
    const QString key = family + QLatin1Char('|') + QString::number(int(hint));
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = known.constFind(key); it != known.constEnd())
            return *it;
    }
    QString face = family;
    if (!installed(family)) {
        bool found = false;
        for (const QString &twin : QFont::substitutes(family)) {
            if (installed(twin)) {
                face = twin;
                found = true;
                break;
            }
        }
        // When neither the family nor any substitute is installed and fontconfig's match is not
        // installed either, face stays the asked-for name.
        if (!found) {
            const QString best = bestMatch(family, hint);
            if (installed(best))
                face = best;
        }
    }
    const QMutexLocker lock(&mutex);
    known.insert(key, face);
    return face;
}

QFont classicSansFont(double points) {
    substituteClassicFonts();
    QFont f(presentFace(ClassicFace, QFont::SansSerif));
    f.setPointSizeF(points);
    f.setStyleHint(QFont::SansSerif);
    f.setFixedPitch(false);
    return f;
}

void presentApplicationFont() {
    QFont f = QGuiApplication::font();
    QFont::StyleHint hint = f.styleHint();
    // Qt's default font often carries no hint; one is taken from the generic name, Sans Serif
    // otherwise, so fontconfig matches the right kind of face.
    if (hint == QFont::AnyStyle) {
        if (f.family().compare(QLatin1String("Serif"), Qt::CaseInsensitive) == 0)
            hint = QFont::Serif;
        else if (f.family().compare(QLatin1String("Monospace"), Qt::CaseInsensitive) == 0)
            hint = QFont::Monospace;
        else
            hint = QFont::SansSerif;
    }
    const QString face = presentFace(f.family(), hint);
    // The application font is set only on a change, so an already installed face leaves the
    // widgets' fonts untouched.
    if (face == f.family())
        return;
    f.setFamily(face);
    QGuiApplication::setFont(f);
}

// AnyStyle hint, so a fallback match uses the name alone.
QFont arialFace() { return QFont(presentFace(QStringLiteral("Arial"))); }

} // namespace brivex
