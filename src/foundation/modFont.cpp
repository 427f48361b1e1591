/*
 * Enumerates the installed font families into a FontList of FontRecords. GetFonts takes the
 * database's family names, made unique and sorted by installedFamilies, and passes them to
 * GetFontsOf. GetFontsOf feeds each name through EnumFontFamProc the way a platform callback
 * would: the list keeps one empty spare record at its end, the callback fills that spare and
 * appends a new one, and the last spare is dropped at the end. Records are only named here and
 * marked for describe(), which fills weight, slant, pitch and the ANSI face name from the font
 * database on first read. MeasureFontRecord adds the size fields on request.
 */
#include "foundation/modFont.h"

#include "core/platform/AppError.h"
#include "core/platform/Cp1252.h"
#include "core/platform/Dialogs.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QSet>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace brivex {

namespace {
void showError(const AppError &e, const QString &title) {
    dlg::MsgBox(QStringLiteral("Error: ") + QString::number(e.number) + QStringLiteral(". ") +
                    e.description,
                dlg::OkOnly, title);
}

// What the font database tells of one family without opening its files: the
// regular face's weight and slant, the pitch and whether it scales.
void describe(const QString &family, int dpi, LogFontA &lf, NewTextMetricA &tm) {
    const QStringList styles = QFontDatabase::styles(family);
    // The upright face nearest to normal weight.
    QString style;
    int best = INT_MAX;
    for (const QString &s : styles) {
        // Distance from a regular face is the weight difference plus 1000 for italic, so any
        // upright face beats any italic one; for example Light 300 scores 100, Bold 700 scores 300
        // and an italic at 400 scores 1000. On ties the first style listed is kept.
        const int d = std::abs(QFontDatabase::weight(family, s) - int(QFont::Normal)) +
                      (QFontDatabase::italic(family, s) ? 1000 : 0);
        if (d < best) {
            best = d;
            style = s;
        }
    }
    // A family with no styles leaves style empty and is taken as normal weight and upright.
    const int qtWeight =
        style.isEmpty() ? int(QFont::Normal) : QFontDatabase::weight(family, style);
    const bool italic = !style.isEmpty() && QFontDatabase::italic(family, style);
    const bool fixed = QFontDatabase::isFixedPitch(family);
    const bool scalable = QFontDatabase::isScalable(family);

    // Scaled so that Qt's normal weight maps to 400, whatever value Qt gives it; a weight of 0 or
    // below falls back to 400.
    tm.tmWeight = qtWeight > 0 ? qtWeight * 400 / int(QFont::Normal) : 400;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = dpi;
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = 31;
    tm.tmBreakChar = 32;
    tm.tmItalic = italic ? 255 : 0;
    // Low bit set: variable pitch (the classic meaning is inverted); 4: vector/TrueType.
    tm.tmPitchAndFamily = (fixed ? 0 : 1) | (scalable ? 4 : 0);
    tm.ntmFlags = italic ? 0x01 : 0x40; // italic / regular
    tm.ntmSizeEM = 2048;

    lf.lfWeight = tm.tmWeight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = 0;      // ANSI
    lf.lfOutPrecision = 3; // stroke
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = fixed ? 1 : 2;
    // The face name in the ANSI code page; a name with a character it lacks
    // is taken as Latin-1.
    QByteArray name;
    name.reserve(family.size());
    for (QChar ch : family) {
        // Characters below 0x80 are used as they are, the rest through the Windows-1252 table; the
        // first character that table has no byte for restarts the whole name as Latin-1.
        const int b = ch.unicode() < 0x80 ? int(ch.unicode()) : cp1252::printableByte(ch.unicode());
        if (b < 0) {
            name = family.toLatin1();
            break;
        }
        name.append(char(b));
    }
    // At most 31 bytes are kept, so the zeroed 32-byte field keeps its terminating NUL.
    name.truncate(31);
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, name.constData(), size_t(name.size()));
}
} // namespace

// Describes the record at most once: the flag is cleared before describe runs, and setDescription
// clears it as well, so later reads return the stored values.
void FontRecord::described() const {
    if (!m_pending)
        return;
    m_pending = false;
    describe(FaceName, m_dpi, m_lf, m_tm);
}

int EnumFontFamProc(const LogFontA &lf, const NewTextMetricA &tm, int, FontList &list,
                    const QString &fullName) {
    try {
        // The list must already hold the spare element that this call fills.
        if (list.empty())
            throw AppError(err::IndexOutOfRange);
        FontRecord &r = list.back();
        r.setDescription(lf, tm);
        // The face name is read up to its first NUL or to the end of the 32-byte field, whichever
        // comes first.
        const QByteArray ansi(lf.lfFaceName, int(strnlen(lf.lfFaceName, sizeof lf.lfFaceName)));
        if (fullName.isEmpty()) {
            r.FaceName.clear();
            for (char b : ansi)
                r.FaceName += QChar(cp1252::toUnicode((unsigned char)b));
        } else {
            r.FaceName = fullName;
        }
        // Appending may reallocate the vector and invalidate references to earlier records;
        // GetFontsOf reserves room for every family plus the spare beforehand.
        list.emplace_back();
        return 1;
    } catch (const AppError &e) {
        showError(e, QStringLiteral("EnumFontFamProc"));
        return 0;
    } catch (const std::exception &) {
        // Any other standard exception, such as a failed allocation in emplace_back, is shown with
        // error number 7.
        showError(AppError(7), QStringLiteral("EnumFontFamProc"));
        return 0;
    }
}

void GetFontsOf(const QStringList &families, const QPaintDevice *hdc, FontList &list) {
    try {
        // One default record: the spare for the first family.
        list.assign(1, FontRecord{});
        list.reserve(size_t(families.size()) + 1);
        const int dpi = hdc ? hdc->logicalDpiX() : 96;
        for (const QString &family : families) {
            // The name alone now; the rest when the record is first read.
            const int go =
                EnumFontFamProc(LogFontA{}, NewTextMetricA{}, 4 /* TrueType */, list, family);
            if (!go)
                break;
            // The record just filled sits in front of the new spare, hence size() - 2.
            list[list.size() - 2].describeLater(dpi);
        }
        // Drop the spare element at the end.
        if (!list.empty())
            list.pop_back();
    } catch (const AppError &e) {
        showError(e, QStringLiteral("GetFonts"));
    }
}

QStringList installedFamilies() {
    // One name per family: the font database lists a family once per foundry
    // ("Name [foundry]") when several provide it; the bare name picks one of them.
    QStringList out;
    QSet<QString> seen;
    for (QString name : QFontDatabase::families()) {
        // A foundry suffix needs a name in front of it (bracket > 0): "Arial [Monotype]" becomes
        // "Arial".
        const qsizetype bracket = name.indexOf(QStringLiteral(" ["));
        if (bracket > 0 && name.endsWith(QLatin1Char(']')))
            name.truncate(bracket);
        if (name.isEmpty() || QFontDatabase::isPrivateFamily(name))
            continue;
        // Names that differ only in case count as one; the first spelling seen is kept.
        const QString key = name.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out << name;
    }
    // Ordered case-insensitively; names that differ only in case are ordered by plain comparison,
    // so the order is total.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

void MeasureFontRecord(FontRecord &record, const QPaintDevice *hdc) {
    QFont f(record.FaceName);
    f.setPointSize(12);
    const QFontMetrics fm =
        hdc ? QFontMetrics(f, const_cast<QPaintDevice *>(hdc)) : QFontMetrics(f);
    // TextMetrics() describes a pending record first, so the sizes written here sit on top of the
    // described fields and are not overwritten later.
    NewTextMetricA &tm = record.TextMetrics();
    tm.tmHeight = fm.height();
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    // The pixel size comes from QFontInfo without the device; for example, a height of 19 and a
    // pixel size of 16 give 3.
    tm.tmInternalLeading = std::max(0, fm.height() - QFontInfo(f).pixelSize());
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = fm.averageCharWidth();
    tm.tmMaxCharWidth = fm.maxWidth();
    tm.ntmCellHeight = uint32_t(fm.height());
    tm.ntmAvgWidth = uint32_t(fm.averageCharWidth());
    record.LogicalFont().lfHeight = tm.tmHeight;
    record.LogicalFont().lfWidth = tm.tmAveCharWidth;
}

void GetFonts(const QPaintDevice *hdc, FontList &list) {
    GetFontsOf(installedFamilies(), hdc, list);
}

} // namespace brivex
