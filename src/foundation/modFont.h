#pragma once
// Font enumeration: one FontRecord per font family the platform offers.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QPaintDevice;

namespace brivex {

// The logical font in its ANSI form.
struct LogFontA {
    int32_t lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
    uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0;
    uint8_t lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    char lfFaceName[32] = {}; // NUL-terminated, at most 31 characters
};

// The text metrics of the family's enumerated font, in its ANSI form.
struct NewTextMetricA {
    int32_t tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0,
            tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0, tmOverhang = 0,
            tmDigitizedAspectX = 0, tmDigitizedAspectY = 0;
    uint8_t tmFirstChar = 0, tmLastChar = 0, tmDefaultChar = 0, tmBreakChar = 0;
    uint8_t tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
    uint32_t ntmFlags = 0, ntmSizeEM = 0, ntmCellHeight = 0, ntmAvgWidth = 0;
};

// One family. The enumeration reads only the families' names; the logical
// font and the text metrics of a record it made are described from the font
// database (weight, slant, pitch, name) when either is first asked for,
// since describing a family has the font database read all its faces: with
// hundreds of families that is most of the start-up, and the start reads
// only the names.
class FontRecord {
  public:
    LogFontA &LogicalFont() {
        described();
        return m_lf;
    }
    const LogFontA &LogicalFont() const {
        described();
        return m_lf;
    }
    NewTextMetricA &TextMetrics() {
        described();
        return m_tm;
    }
    const NewTextMetricA &TextMetrics() const {
        described();
        return m_tm;
    }
    QString FaceName; // the family's name, whole

    // What the enumeration's callback stores: the family as delivered.
    void setDescription(const LogFontA &lf, const NewTextMetricA &tm) {
        m_lf = lf;
        m_tm = tm;
        m_pending = false;
    }
    // The family is described from FaceName at first use, for a device of
    // dpi dots per inch.
    void describeLater(int dpi) {
        m_pending = true;
        m_dpi = dpi;
    }

  private:
    void described() const;
    mutable LogFontA m_lf;
    mutable NewTextMetricA m_tm;
    // described at first use for a device of this resolution
    mutable bool m_pending = false;
    int m_dpi = 96;
};

using FontList = std::vector<FontRecord>;

// The installed font families, one name each, in enumeration order (by name).
QStringList installedFamilies();

// Fills the list with one record per font family of the device (the screen
// when hdc is null), in enumeration order. Errors show a box titled "GetFonts".
void GetFonts(const QPaintDevice *hdc, FontList &list);
// The same over a given set of family names (what the enumeration delivers).
void GetFontsOf(const QStringList &families, const QPaintDevice *hdc, FontList &list);

// The enumeration takes what the font database knows (weight, slant, pitch,
// name) and leaves the size fields of the metrics 0, since measuring opens every
// font file (about a millisecond per family at start-up). This fills them: the
// family's metrics at 12 points on the device (the screen when null).
void MeasureFontRecord(FontRecord &record, const QPaintDevice *hdc = nullptr);

// Per-family callback: stores one record in the spare last element and adds a
// new spare. Returns 1 to go on, 0 after an error (box titled "EnumFontFamProc").
// fullName is the family's whole name as the platform gives it; when empty the
// face name is taken from the logical font (at most 31 characters).
int EnumFontFamProc(const LogFontA &lf, const NewTextMetricA &tm, int fontType, FontList &list,
                    const QString &fullName = QString());

} // namespace brivex
