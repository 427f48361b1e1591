// RTF reader for our own files and those of other programs.
//
// One pass over the bytes with an explicit group stack (no recursion). What
// the box keeps is read: text, fonts, sizes, bold, italic, underline (all
// variants), strike-through, colours and paragraph alignment. Fields give
// their result text, objects their shown text (\result), table cells become
// tab-separated text and rows paragraphs, and the text of shapes, text boxes
// and drawing objects stands as paragraphs of its own where the shape is
// anchored. Pictures and footnotes are kept as they stand, each as one object
// character where it is anchored, and headers, footers and footnote
// separators beside the text (Embedded). Text is decoded in the code page of
// its font (\fcharset, \cpg) or of the document (\ansicpg, \mac, \pc),
// by Qt's converters or the system's. Skipped: ignorable destinations
// ({\*...}, the \* right after the brace), the info group, style sheet,
// objects' data, comments, hidden text and \binN data; what of it is content
// is told to the sink (lost()). Groups nested deeper than MaxGroupDepth are
// read flat: their text is kept, their control words other than characters
// are ignored.
#include "core/formats/Rtf.h"
#include "core/platform/ColorValue.h"
#include "core/platform/Cp1252.h"

#include <QHash>
#include <QStringDecoder>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace brivex::rtf {

namespace {

// Shape: inside a shape or drawing object, whose text (\shptxt, \dptxbxtext)
// is read and whose other parts are not. Picture: a picture's own group, whose
// kind, size and data are read; PictureWrap: the group around it (\shppict).
// Object: an object, whose shown text (\result) is read.
enum class Dest : unsigned char {
    // The destination where text and control words are read; each group starts with its enclosing
    // group's value, and changes last until that group closes.
    Text,
    // Skip: nothing of the group is read except \bin, whose bytes are still jumped over so that
    // they are not taken for braces or control words.
    Skip,
    // FontTable: plain text and \'hh bytes build the name of the entry being defined, up to its
    // ";".
    FontTable,
    // ColorTable: \red, \green and \blue fill the entry that the next ";" ends.
    ColorTable,
    Upr,
    Shape,
    Picture,
    PictureWrap,
    Object
};

// Identifiers of the known control words; kwUnknown is 0, so an empty slot of the keyword table
// and a word not found in it both give kwUnknown.
enum Kw : int {
    kwUnknown = 0,
    // destinations skipped
    kwSkipDest,
    kwFontTbl,
    kwColorTbl,
    kwFldRslt,
    kwUd,
    kwUpr,
    kwShape,
    kwShapeText,
    kwShapeResult,
    // destinations kept as they stand
    kwPict,
    kwShpPict,
    kwNote,
    kwChftn,
    kwPartDest,
    kwObject,
    kwResult,
    kwAnnotation,
    // character formatting
    kwPlain,
    kwF,
    kwFs,
    kwB,
    kwI,
    kwUl,
    kwUlNone,
    kwStrike,
    kwStrikeD,
    kwCf,
    kwV,
    // paragraph
    kwPard,
    kwQl,
    kwQc,
    kwQr,
    kwQj,
    // breaks and special characters
    kwPar,
    kwLine,
    kwPage,
    kwSect,
    kwTab,
    kwCell,
    kwRow,
    kwU,
    kwUc,
    kwBin,
    kwEmdash,
    kwEndash,
    kwLquote,
    kwRquote,
    kwLdblquote,
    kwRdblquote,
    kwBullet,
    kwEmspace,
    kwEnspace,
    kwQmspace,
    kwZwj,
    kwZwnj,
    kwZwbo,
    kwLtrmark,
    kwRtlmark,
    // document and font table
    kwAnsi,
    kwMac,
    kwPc,
    kwPca,
    kwAnsiCpg,
    kwDeff,
    kwFCharset,
    kwCpg,
    kwRed,
    kwGreen,
    kwBlue,
};

// The control words we know, in an open-addressed table built by the
// compiler: a lookup hashes the word once and compares it with a slot or two.
class KeywordTable {
  public:
    // Runs at compile time. The first set of a word copies its letters into the empty slot that
    // slotOf found; setting the same word again only replaces its kw. The word must fit MaxLen,
    // which every word set in makeKeywords does.
    constexpr void set(std::string_view w, int kw) {
        Slot &s = slotOf(w);
        if (s.len == 0) {
            for (size_t i = 0; i < w.size(); ++i)
                s.name[i] = w[i];
            s.len = (unsigned char)w.size();
        }
        s.kw = kw;
    }
    // Linear probing from the word's hash: a slot of another word moves on to the next slot,
    // wrapping at Size; the first empty slot proves the word is absent. The loop ends because the
    // table is never full. An empty word or one longer than MaxLen is unknown without hashing.
    int find(std::string_view w) const {
        if (w.empty() || w.size() > MaxLen)
            return kwUnknown;
        for (size_t i = hash(w);; i = (i + 1) & (Size - 1)) {
            const Slot &s = m_slots[i];
            if (s.len == 0)
                return kwUnknown;
            if (s.len == w.size() && std::memcmp(s.name, w.data(), w.size()) == 0)
                return s.kw;
        }
    }

  private:
    // The longest word that can be stored; a longer control word never matches.
    static constexpr size_t MaxLen = 23;
    // Size being a power of two lets "& (Size - 1)" stand for "% Size" in hash and in the probing
    // steps.
    static constexpr size_t Size = 512; // a power of two, over twice the words' count
    struct Slot {
        char name[MaxLen] = {};
        unsigned char len = 0;
        int kw = kwUnknown;
    };
    // FNV-1a over the word's bytes, masked down to a slot index; set and find use the same hash,
    // so they probe the same slots in the same order.
    static constexpr size_t hash(std::string_view w) {
        uint32_t h = 2166136261u;
        for (char c : w)
            h = (h ^ (unsigned char)c) * 16777619u;
        return h & (Size - 1);
    }
    // The slot holding w, or else the first empty slot on w's probe path, which is where find
    // looks for it later.
    constexpr Slot &slotOf(std::string_view w) {
        for (size_t i = hash(w);; i = (i + 1) & (Size - 1)) {
            Slot &s = m_slots[i];
            if (s.len == 0 || std::string_view(s.name, s.len) == w)
                return s;
        }
    }
    // Zero-initialised: a len of 0 marks a slot as empty.
    Slot m_slots[Size] = {};
};

// Builds the table while compiling, since kKeywords is constexpr; a word that broke the table
// would fail the build instead of the run.
constexpr KeywordTable makeKeywords() {
    KeywordTable m;
    {
        // Destinations whose whole group is skipped. Inside a picture group the words among them
        // that name a picture's kind (wmetafile, macpict, dibitmap, wbitmap, pmmetafile) never
        // reach this entry, since controlWord hands them to pictureWord first.
        for (const char *d : {"info",
                              "stylesheet",
                              "fldinst",
                              "themedata",
                              "colorschememapping",
                              "datastore",
                              "latentstyles",
                              "listtable",
                              "listoverridetable",
                              "rsidtbl",
                              "xmlnstbl",
                              "generator",
                              "pn",
                              "pnseclvl",
                              "pntxta",
                              "pntxtb",
                              "bkmkstart",
                              "bkmkend",
                              "atnid",
                              "atnauthor",
                              "atnref",
                              "atndate",
                              "atrfstart",
                              "atrfend",
                              "txe",
                              "xe",
                              "tc",
                              "tcn",
                              "fldtype",
                              "sp",
                              "sn",
                              "sv",
                              "nonshppict",
                              "comment",
                              "author",
                              "operator",
                              "title",
                              "subject",
                              "keywords",
                              "doccomm",
                              "company",
                              "manager",
                              "category",
                              "hlinkbase",
                              "buptim",
                              "creatim",
                              "printim",
                              "revtim",
                              "filetbl",
                              "revtbl",
                              "pgdsctbl",
                              "mmathPr",
                              "objdata",
                              "userprops",
                              "docvar",
                              "wgrffmtfilter",
                              "private",
                              "blipuid",
                              "template",
                              "panose",
                              "falt",
                              "fontemb",
                              "fontfile",
                              "nonesttables",
                              "nesttableprops",
                              "listpicture",
                              "protusertbl",
                              "passwordhash",
                              "bookmarkstart",
                              "bkmkcolf",
                              "bkmkcoll",
                              "docinfo",
                              "objclass",
                              "objname",
                              "macpict",
                              "wmetafile",
                              "dibitmap",
                              "wbitmap",
                              "pmmetafile",
                              "oldcprops",
                              "oldpprops",
                              "oldtprops",
                              "oldsprops",
                              "fchars",
                              "lchars",
                              "ebcstart",
                              "ebcend",
                              "shprslt"})
            m.set(d, kwSkipDest);
        // Headers, footers and footnote separators: kept as Part captures when they open a group
        // inside the document, otherwise skipped with their text.
        for (const char *d :
             {"header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
              "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn"})
            m.set(d, kwPartDest);
        // Several words share one meaning here: every underline style reads as plain underline, qd
        // reads as qj (left), nestcell and nestrow as cell and row, and shp, shpgrp, shpinst and
        // do all open a shape.
        const std::pair<const char *, int> words[] = {{"fonttbl", kwFontTbl},
                                                      {"pict", kwPict},
                                                      {"shppict", kwShpPict},
                                                      {"footnote", kwNote},
                                                      {"chftn", kwChftn},
                                                      {"object", kwObject},
                                                      {"result", kwResult},
                                                      {"annotation", kwAnnotation},
                                                      {"colortbl", kwColorTbl},
                                                      {"fldrslt", kwFldRslt},
                                                      {"ud", kwUd},
                                                      {"upr", kwUpr},
                                                      {"shp", kwShape},
                                                      {"shpgrp", kwShape},
                                                      {"shpinst", kwShape},
                                                      {"do", kwShape},
                                                      {"shptxt", kwShapeText},
                                                      {"dptxbxtext", kwShapeText},
                                                      {"plain", kwPlain},
                                                      {"f", kwF},
                                                      {"fs", kwFs},
                                                      {"b", kwB},
                                                      {"i", kwI},
                                                      {"ul", kwUl},
                                                      {"uld", kwUl},
                                                      {"uldash", kwUl},
                                                      {"uldashd", kwUl},
                                                      {"uldashdd", kwUl},
                                                      {"uldb", kwUl},
                                                      {"ulhwave", kwUl},
                                                      {"ulldash", kwUl},
                                                      {"ulth", kwUl},
                                                      {"ulthd", kwUl},
                                                      {"ulthdash", kwUl},
                                                      {"ulthdashd", kwUl},
                                                      {"ulthdashdd", kwUl},
                                                      {"ulthldash", kwUl},
                                                      {"ululdbwave", kwUl},
                                                      {"ulw", kwUl},
                                                      {"ulwave", kwUl},
                                                      {"ulnone", kwUlNone},
                                                      {"strike", kwStrike},
                                                      {"striked", kwStrikeD},
                                                      {"cf", kwCf},
                                                      {"v", kwV},
                                                      {"pard", kwPard},
                                                      {"ql", kwQl},
                                                      {"qc", kwQc},
                                                      {"qr", kwQr},
                                                      {"qj", kwQj},
                                                      {"qd", kwQj},
                                                      {"par", kwPar},
                                                      {"line", kwLine},
                                                      {"page", kwPage},
                                                      {"sect", kwSect},
                                                      {"tab", kwTab},
                                                      {"cell", kwCell},
                                                      {"nestcell", kwCell},
                                                      {"row", kwRow},
                                                      {"nestrow", kwRow},
                                                      {"u", kwU},
                                                      {"uc", kwUc},
                                                      {"bin", kwBin},
                                                      {"emdash", kwEmdash},
                                                      {"endash", kwEndash},
                                                      {"lquote", kwLquote},
                                                      {"rquote", kwRquote},
                                                      {"ldblquote", kwLdblquote},
                                                      {"rdblquote", kwRdblquote},
                                                      {"bullet", kwBullet},
                                                      {"emspace", kwEmspace},
                                                      {"enspace", kwEnspace},
                                                      {"qmspace", kwQmspace},
                                                      {"zwj", kwZwj},
                                                      {"zwnj", kwZwnj},
                                                      {"zwbo", kwZwbo},
                                                      {"ltrmark", kwLtrmark},
                                                      {"rtlmark", kwRtlmark},
                                                      {"ansi", kwAnsi},
                                                      {"mac", kwMac},
                                                      {"pc", kwPc},
                                                      {"pca", kwPca},
                                                      {"ansicpg", kwAnsiCpg},
                                                      {"deff", kwDeff},
                                                      {"fcharset", kwFCharset},
                                                      {"cpg", kwCpg},
                                                      {"red", kwRed},
                                                      {"green", kwGreen},
                                                      {"blue", kwBlue}};
        // Set after the destination lists, so where a word stood in both, this entry's kw would
        // win.
        for (const auto &w : words)
            m.set(w.first, w.second);
    }
    return m;
}

// Built once while compiling; run time only reads it.
constexpr KeywordTable kKeywords = makeKeywords();

// The code page of a font's \fcharset. Charset 1 and any charset not listed give fallback, the
// document's code page.
int codepageOfCharset(int charset, int fallback) {
    switch (charset) {
    case 0:
        return 1252;
    case 1:
        return fallback;
    case 2:
        return 1252; // symbol fonts: keep the bytes as they are
    // the Mac character sets
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 82:
        return 1361;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return fallback;
    }
}

// Qt's name of a code page (empty: none).
QByteArray codecName(int cp) {
    switch (cp) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 1361:
        return "windows-1361";
    case 866:
        return "IBM866";
    case 20932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 54936:
        return "GB18030";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 65001:
        return "UTF-8";
    default:
        if (cp >= 1250 && cp <= 1258)
            return "windows-" + QByteArray::number(cp);
        if (cp >= 28591 && cp <= 28606 && cp != 28600 && cp != 28601 && cp != 28602)
            return "ISO-8859-" + QByteArray::number(cp - 28590);
        return QByteArray();
    }
}

// The names the system's converter (iconv) may know a code page by, the
// likeliest first.
QList<QByteArray> iconvNames(int cp) {
    switch (cp) {
    case 10000:
        return {"MACINTOSH"};
    case 10001: // Mac Japanese: Shift-JIS with a few Mac signs
        return {"SHIFT_JIS", "CP932"};
    case 10002:
        return {"BIG5"};
    case 10003:
        return {"EUC-KR"};
    case 10004:
        return {"MACARABIC", "MAC-ARABIC"};
    case 10005:
        return {"MACHEBREW", "MAC-HEBREW"};
    case 10006:
        return {"MACGREEK", "MAC-GREEK"};
    case 10007:
        return {"MACCYRILLIC"};
    case 10008:
        return {"GB2312"};
    case 10017:
        return {"MACUKRAINIAN"};
    case 10021:
        return {"MACTHAI", "TIS-620"};
    case 10029:
        return {"MAC-CENTRALEUROPE"};
    case 10079:
        return {"MAC-IS"};
    case 10081:
        return {"MACTURKISH", "MAC-TURKISH"};
    default: {
        QList<QByteArray> names;
        if (const QByteArray qt = codecName(cp); !qt.isEmpty())
            names << qt;
        names << "CP" + QByteArray::number(cp);
        return names;
    }
    }
}

// Decodes the bytes of one code page: by Qt's converters where they know it,
// else by the system's (iconv); a code page that neither knows is read as
// Windows-1252.
class CodeDecoder {
  public:
    // Qt's decoder is tried first; a name that Qt does not support leaves it invalid, and then
    // each iconv name is tried. When none opens, m_qt is invalid and m_cd stays kNone, and append
    // falls back to the Windows-1252 table. Stateless: every append starts afresh, so callers hand
    // over whole sequences.
    explicit CodeDecoder(int cp) {
        if (const QByteArray name = codecName(cp); !name.isEmpty()) {
            m_qt = QStringDecoder(name.constData(), QStringConverter::Flag::Stateless);
            if (m_qt.isValid())
                return;
        }
        for (const QByteArray &name : iconvNames(cp)) {
            m_cd = iconv_open(kUtf16, name.constData());
            if (m_cd != kNone)
                return;
        }
    }
    // The iconv handle is owned here; copying is deleted so that it is closed exactly once.
    ~CodeDecoder() {
        if (m_cd != kNone)
            iconv_close(m_cd);
    }
    CodeDecoder(const CodeDecoder &) = delete;
    CodeDecoder &operator=(const CodeDecoder &) = delete;

    // Appends the text of the bytes to `out`; a byte that is no character
    // of the code page (or the cut-off start of one) becomes U+FFFD.
    void append(QString &out, const QByteArray &bytes) {
        // Qt path: room for the worst case is made, the decoder writes straight into the string,
        // and the string is cut back to what it wrote.
        if (m_qt.isValid()) {
            const qsizetype old = out.size();
            out.resize(old + m_qt.requiredSpace(bytes.size()));
            const QChar *end = m_qt.appendToBuffer(out.data() + old, bytes);
            out.resize(end - out.constData());
            return;
        }
        if (m_cd == kNone) {
            for (char b : bytes)
                out += QChar(cp1252::toUnicode((unsigned char)b));
            return;
        }
        // iconv path: the state is reset so nothing of an earlier call carries over.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // the initial state
        char *in = const_cast<char *>(bytes.constData());
        size_t inLeft = size_t(bytes.size());
        char16_t buf[2048];
        bool flushed = false;
        // Converts into a buffer of 2048 UTF-16 units; when it fills, iconv stops with E2BIG, the
        // buffer is appended and the loop goes on. Once the input is used up, one more call writes
        // the shift back to the initial state and ends the loop.
        while (!flushed) {
            char *o = reinterpret_cast<char *>(buf);
            size_t oLeft = sizeof buf;
            size_t r;
            if (inLeft > 0) {
                r = iconv(m_cd, &in, &inLeft, &o, &oLeft);
            } else {
                r = iconv(m_cd, nullptr, nullptr, &o, &oLeft); // back to the initial shift
                flushed = true;
            }
            const int err = r == size_t(-1) ? errno : 0;
            out.append(reinterpret_cast<const QChar *>(buf), qsizetype((sizeof buf - oLeft) / 2));
            // An invalid or cut-off byte becomes U+FFFD and is stepped over, and the state is
            // reset before going on. Shift_JIS "A" followed by a lone lead byte 0x82 gives "A",
            // then U+FFFD.
            if (err != 0 && err != E2BIG && inLeft > 0) {
                out += QChar(QChar::ReplacementCharacter);
                ++in;
                --inLeft;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
    }

  private:
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // UTF-16 in the host's byte order, so the buffer's units can be appended as QChar without
    // swapping.
    static constexpr const char *kUtf16 = "UTF-16LE";
#else
    static constexpr const char *kUtf16 = "UTF-16BE";
#endif
    // The value iconv_open gives on failure, used as "no handle".
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));
    QStringDecoder m_qt;
    iconv_t m_cd = kNone;
};

inline bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
// -1 for any character that is not a hex digit; callers check both digits of a \'hh before using
// them.
inline int hexVal(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One font table entry. charset -1 and cpg 0 mean not given; a cpg given wins over the charset
// (fontCodepage).
struct FontDef {
    QString name;
    int charset = -1;
    int cpg = 0;
};

// The formatting state of a group; a copy is pushed on m_stack at each opening brace and restored
// at the closing one.
struct State {
    int font = -1; // index into the font table; -1 = \deff
    // 24 half points: 12 points when no \fs is given.
    int fs = 24;   // half points
    // Index into the colour table; it only gives a colour when the table has that entry
    // (currentFormat).
    int cf = 0;
    int align = 0;
    int uc = 1;
    // Kept in step with font: recomputed at every change of the font, of the document's code page
    // or of the font table.
    int cp = 1252; // code page of the current font
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    Dest dest = Dest::Text;
    bool ignorable = false;      // \* seen, waiting for the destination word
    bool shapeText = false;      // this group holds the text of a shape
    const char *group = nullptr; // where its opening brace stands
};

// Reads the whole input in one pass in run(); output goes to the sink as runs and paragraph ends,
// with objects, parts and lost kinds told as they are found.
class Reader {
  public:
    Reader(const QByteArray &in, ReadSink &sink)
        : m_p(in.constData()), m_end(in.constData() + in.size()), m_sink(sink) {
        m_stack.reserve(64);
        m_run.reserve(256);
    }

    // Reads to the end of the input, or to the closing brace of the document's group, and then
    // always ends one more paragraph.
    void run();

  private:
    // text output
    void flushBytes();
    void emitChar(char16_t c);
    void emitBytes(const char *s, qsizetype n);
    void beforeText();
    void flushRun();
    void endParagraph();
    void beginShapeText();
    void endShapeText();
    void appendParagraph(int align);
    CharFormat currentFormat();
    int fontCodepage(int index) const;
    bool textOut() const { return m_st.dest == Dest::Text && !m_st.hidden; }

    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char c);
    void openGroup();
    void closeGroup();
    void fontTableText(const char *s, qsizetype n);
    void startCapture(Embedded::Kind kind);
    void endCapture(const char *end);
    QByteArray asUnicode(const QByteArray &group);
    void pictureWord(std::string_view word, int param, bool ignorable);
    void lose(unsigned what);
    void fontTableEnd();
    QString fontNameBytes();

    const char *m_p;
    const char *m_end;
    ReadSink &m_sink;
    State m_st;
    QVector<State> m_stack;
    // While above 0, opening braces push no state and closing braces pop none, so the current
    // state stays the one at the depth limit.
    int m_overflow = 0; // groups beyond MaxGroupDepth currently open
    // All open braces, those past the limit included; a capture's depth and the test for the
    // document's group are counted in it.
    int m_depth = 0;
    // Set by the first opening brace; plain text before it is not read.
    bool m_started = false;

    int m_defCp = 1252;
    // The \deff font, used when font is -1.
    int m_deff = 0;
    QHash<int, FontDef> m_fonts;
    // The entry being defined in the font table; 0 until a \f names one.
    int m_fontDefIndex = 0;
    QByteArray m_fontName;  // bytes of the font name being read
    QString m_fontNameText; // ... and what came before them as \uN
    // One entry per ";" of the colour table: -1 for an entry with no component, else the packed
    // colour.
    QVector<int> m_colors;
    // -1: not given for the entry being read.
    int m_red = -1, m_green = -1, m_blue = -1;

    int m_skip = 0;            // fallback characters after \uN still to skip
    bool m_groupStart = false; // nothing read since the last opening brace
    bool m_paraText = false;   // the paragraph being read has text
    bool m_afterShape = false; // a shape's text ended the paragraph before
    // A \cell was seen; its tab goes out before the next character, so the last cell of a row adds
    // none. "a\cell b\cell\row" gives the paragraph "a" TAB "b".
    bool m_cellPending = false;
    // Used only for the final paragraph that run() ends itself.
    int m_paraAlign = 0; // alignment last seen in the text

    QString m_run; // text of the run being read; keeps its capacity
    CharFormat m_runFmt;
    // The format may differ from m_runFmt; beforeText computes it again at the next character
    // instead of at each control word.
    bool m_fmtDirty = true;
    // Bytes of a code page other than 1252 gathered across \'hh escapes and text, so that a
    // multi-byte character split between two escapes decodes as one.
    QByteArray m_bytes; // bytes of a multi-byte code page awaiting decoding
    int m_bytesCp = 0;
    // One decoder per code page, made on first use and kept for the whole read.
    std::unordered_map<int, std::unique_ptr<CodeDecoder>> m_decoders;

    // The group being kept as it stands (a picture, a note or a part), from
    // its opening brace, which is at depth `depth`, with what is read of it.
    struct Capture {
        bool active = false;
        // The value of m_depth inside the kept group; closeGroup ends the capture when m_depth
        // drops to one less.
        int depth = 0;
        const char *start = nullptr;
        State outer; // the state around it
        Embedded e;
        QByteArray hex;       // a picture's data as written
        bool picture = false; // its \pict was seen
        // picw, pich: the picture's own size; goalw, goalh: its shown size in twips; scalex,
        // scaley: percentages, 100 unless given.
        int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    };
    Capture m_cap;
    // Any character after the mark clears it (beforeText), so only a note that follows the mark
    // directly takes it.
    bool m_noteMark = false; // \chftn in the text, waiting for its note
    int m_notes = 0;
    // A bit per Lost kind, so each kind is told once per read.
    unsigned m_lost = 0; // Lost kinds told so far
    CodeDecoder &decoder(int cp);
};

// index -1 stands for the \deff font. A \cpg wins, then a \fcharset, then the document's code
// page; a font missing from the table also gives the document's code page. A font with
// \fcharset204 and no \cpg gives 1251.
int Reader::fontCodepage(int index) const {
    auto it = m_fonts.constFind(index < 0 ? m_deff : index);
    if (it == m_fonts.constEnd())
        return m_defCp;
    if (it->cpg > 0)
        return it->cpg;
    return it->charset >= 0 ? codepageOfCharset(it->charset, m_defCp) : m_defCp;
}

// The font name is empty when the font is not in the table, and the colour stays -1 when cf is
// outside the table; \fs20 gives 10.0 points.
CharFormat Reader::currentFormat() {
    CharFormat f;
    auto it = m_fonts.constFind(m_st.font < 0 ? m_deff : m_st.font);
    if (it != m_fonts.constEnd())
        f.font = it->name;
    f.size = m_st.fs / 2.0;
    f.bold = m_st.bold;
    f.italic = m_st.italic;
    f.underline = m_st.underline;
    f.strike = m_st.strike;
    if (m_st.cf >= 0 && m_st.cf < m_colors.size())
        f.color = m_colors[m_st.cf];
    return f;
}

void Reader::flushRun() {
    // Gathered bytes are decoded onto the run first, so they go out in their place before the run
    // is handed over.
    flushBytes();
    if (m_run.isEmpty())
        return;
    m_sink.run(m_run.constData(), m_run.size(), m_runFmt);
    // resize(0) keeps the buffer's capacity for the next run.
    m_run.resize(0);
}

// Called before any character goes out: starts a new run when the format
// changed, and puts out a pending cell separator.
void Reader::beforeText() {
    m_paraText = true;
    m_noteMark = false;
    m_afterShape = false;
    // A new run starts only when the format really differs: "\b0" while not bold leaves the run
    // whole.
    if (m_fmtDirty) {
        const CharFormat f = currentFormat();
        if (f != m_runFmt) {
            flushRun();
            m_runFmt = f;
        }
        m_fmtDirty = false;
    }
    m_paraAlign = m_st.align;
    // The tab of a pending cell goes into the run after the format switch, so it carries the
    // format of the text that follows it.
    if (m_cellPending) {
        m_cellPending = false;
        m_run += QLatin1Char('\t');
    }
}

// Characters a run may hold: no line or paragraph breaks (those are
// paragraphs), no control characters other than tab, no object marks.
inline bool runChar(char16_t c) {
    return c >= 0x20 ? (c != 0x2028 && c != 0x2029 && c != 0xFFFC) : c == '\t';
}

void Reader::emitChar(char16_t c) {
    // Hidden text in the document's text is not kept but is told once, and only for a character
    // other than a blank or control character.
    if (!textOut()) {
        if (m_st.hidden && m_st.dest == Dest::Text && c > 0x20)
            lose(LostHidden);
        return;
    }
    if (c == 0x2028 || c == 0x2029) {
        endParagraph();
        return;
    }
    if (!runChar(c))
        return;
    // Gathered bytes go out first, so they stay in front of this character.
    flushBytes();
    beforeText();
    m_run += QChar(c);
}

void Reader::flushBytes() {
    if (m_bytes.isEmpty())
        return;
    // decoded straight onto the run, then what a run may not hold is dropped
    const qsizetype old = m_run.size();
    decoder(m_bytesCp).append(m_run, m_bytes);
    m_bytes.resize(0); // keeps its capacity
    // The decoded characters are compacted in place with two pointers, dropping any that runChar
    // refuses: a CR or U+2028 decoded from the bytes is dropped, not taken as a paragraph break.
    QChar *from = m_run.data() + old;
    QChar *const end = m_run.data() + m_run.size();
    QChar *to = from;
    for (; from < end; ++from)
        if (runChar(from->unicode()))
            *to++ = *from;
    m_run.resize(to - m_run.constData());
}

CodeDecoder &Reader::decoder(int cp) {
    // operator[] adds an empty entry for a new code page, which is filled here.
    std::unique_ptr<CodeDecoder> &dec = m_decoders[cp];
    if (!dec)
        dec = std::make_unique<CodeDecoder>(cp);
    return *dec;
}

// Bytes of text in the current font's code page.
void Reader::emitBytes(const char *s, qsizetype n) {
    if (n <= 0)
        return;
    if (!textOut()) {
        // Hidden bytes are only checked for something that is not a blank or control byte, to tell
        // LostHidden.
        if (m_st.hidden && m_st.dest == Dest::Text)
            for (qsizetype i = 0; i < n; ++i)
                if ((unsigned char)s[i] > 0x20) {
                    lose(LostHidden);
                    break;
                }
        return;
    }
    // Bytes of another code page are gathered; a change of code page or format, or a pending cell,
    // first sends out what was gathered so that it keeps its own format and order. With a 1252
    // font but bytes still pending, those are sent out before the new bytes.
    if (m_st.cp != 1252 || !m_bytes.isEmpty()) {
        if (m_bytesCp != m_st.cp || m_fmtDirty || m_cellPending) {
            flushBytes();
            beforeText();
            m_bytesCp = m_st.cp;
        }
        if (m_st.cp != 1252) {
            m_bytes.append(s, n);
            return;
        }
        flushBytes();
    }
    // Windows-1252 path: each byte maps to one character straight into the run, dropping control
    // bytes other than tab.
    beforeText();
    const qsizetype old = m_run.size();
    m_run.resize(old + n);
    QChar *d = m_run.data() + old;
    qsizetype k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = (unsigned char)s[i];
        if (b >= 0x20 || b == '\t')
            d[k++] = QChar(cp1252::toUnicode(b));
    }
    m_run.truncate(old + k);
}

// The end format is the format in force at the paragraph mark.
void Reader::appendParagraph(int align) { m_sink.paragraph(align, currentFormat()); }

void Reader::endParagraph() {
    flushRun();
    m_cellPending = false;
    m_noteMark = false;
    // A shape's text already ended the anchoring paragraph; when no text followed it, this \par is
    // absorbed instead of ending an empty paragraph.
    if (m_afterShape && !m_paraText) {
        // the paragraph the shape is anchored in ends with the shape's text
        m_afterShape = false;
        return;
    }
    appendParagraph(m_st.align);
    m_paraAlign = m_st.align;
    m_paraText = false;
}

// A shape's text stands in paragraphs of its own: the text before it in the
// anchoring paragraph ends there, and the text after it starts a new one.
void Reader::beginShapeText() {
    // Text before the shape in the anchoring paragraph ends as a paragraph of its own; nothing is
    // ended when there is none.
    flushBytes();
    if (m_paraText)
        endParagraph();
    m_afterShape = false;
}

void Reader::endShapeText() {
    flushBytes();
    if (m_paraText)
        endParagraph();
    // Lets the next \par be absorbed when no text follows the shape (endParagraph).
    m_afterShape = true;
}

void Reader::openGroup() {
    flushBytes();
    m_skip = 0;
    ++m_depth;
    m_groupStart = true;
    // Past MaxGroupDepth saved states the brace is only counted; the group keeps the state around
    // it, and controlWord ignores its formatting.
    if (m_stack.size() >= MaxGroupDepth || m_overflow > 0) {
        ++m_overflow;
        return;
    }
    m_stack.append(m_st);
    // ignorable and shapeText belong to one group only; everything else is inherited.
    m_st.ignorable = false;
    m_st.shapeText = false;
    // m_p is already past the brace, so the brace stands one byte before it.
    m_st.group = m_p - 1;
}

void Reader::closeGroup() {
    flushBytes();
    m_skip = 0;
    --m_depth;
    m_groupStart = false; // the group around goes on: something of it was read
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    const bool fontTable = m_st.dest == Dest::FontTable;
    // Ends the name of an entry still open when a font table group closes: an entry group without
    // a ";" keeps its name, and after a ";" the call finds nothing and changes nothing.
    if (fontTable)
        fontTableEnd();
    // A closing brace with no state to restore changes nothing more.
    if (m_stack.isEmpty())
        return;
    // Ended before the state is restored, so the shape's last paragraph takes the shape's own
    // alignment and end format.
    if (m_st.shapeText)
        endShapeText(); // in the shape's own paragraph format
    m_st = m_stack.takeLast();
    m_fmtDirty = true;
    // Checked after the restore: the capture's own group has just closed, and m_p stands past its
    // brace.
    if (m_cap.active && m_depth == m_cap.depth - 1)
        endCapture(m_p);
    // Fonts chosen before the table was read had no code page yet, so every saved state's code
    // page is worked out again.
    if (fontTable) {
        // the fonts chosen before their table (\deff, \f in the header)
        // bring their code pages now
        m_st.cp = fontCodepage(m_st.font);
        for (State &s : m_stack)
            s.cp = fontCodepage(s.font);
    }
}

void Reader::lose(unsigned what) {
    if (m_lost & what)
        return;
    m_lost |= what;
    m_sink.lost(what);
}

void Reader::startCapture(Embedded::Kind kind) {
    // Text gathered so far goes out before the object.
    flushBytes();
    m_cap = Capture();
    m_cap.active = true;
    m_cap.depth = m_depth;
    // The capture starts at the brace of the group whose first word is the destination; outer is
    // the state of the group around it.
    m_cap.start = m_st.group;
    m_cap.outer = m_stack.isEmpty() ? State() : m_stack.last();
    m_cap.e.kind = kind;
}

// The kept group ends (at `end`, past its closing brace or at the end of
// the input); the state is the one around it again.
// The group with its characters in code pages other than Windows-1252
// (\'hh and bytes above 127 in such a font) as \uN: the file it is written
// into names Windows-1252 for its fonts.
QByteArray Reader::asUnicode(const QByteArray &group) {
    struct Level {
        int font, uc;
    };
    std::vector<Level> levels{{m_cap.outer.font, m_cap.outer.uc}};
    QByteArray out;
    out.reserve(group.size() + 16);
    const char *p = group.constData();
    const char *const end = p + group.size();
    int skip = 0; // fallback characters of a \uN still to come
    QByteArray bytes;
    QString text;
    while (p < end) {
        const char c = *p;
        // a run of bytes of the current font's code page
        const int cp = fontCodepage(levels.back().font);
        if (cp != 1252 && skip == 0 &&
            ((unsigned char)c >= 0x80 || (c == '\\' && end - p >= 4 && p[1] == '\'' &&
                                          hexVal(p[2]) >= 0 && hexVal(p[3]) >= 0))) {
            bytes.clear();
            while (p < end) {
                if ((unsigned char)*p >= 0x80) {
                    bytes.append(*p++);
                } else if (*p == '\\' && end - p >= 4 && p[1] == '\'' && hexVal(p[2]) >= 0 &&
                           hexVal(p[3]) >= 0) {
                    bytes.append(char(hexVal(p[2]) * 16 + hexVal(p[3])));
                    p += 4;
                } else {
                    break;
                }
            }
            text.clear();
            decoder(cp).append(text, bytes);
            const bool wrap = levels.back().uc != 1;
            if (wrap)
                out.append("{\\uc1");
            for (QChar ch : text) {
                out.append("\\u");
                out.append(QByteArray::number(int(short(ch.unicode()))));
                out.append('?');
            }
            if (wrap)
                out.append('}');
            continue;
        }
        // Braces push and pop the level, never the outermost one, and end any fallback, as
        // openGroup and closeGroup do.
        if (c == '{' || c == '}') {
            if (c == '{')
                levels.push_back(levels.back());
            else if (levels.size() > 1)
                levels.pop_back();
            skip = 0;
            out.append(*p++);
            continue;
        }
        // A plain byte, or a backslash ending the group, counts as one fallback character; CR, LF
        // and NUL do not, as run() passes over them too.
        if (c != '\\' || end - p < 2) {
            if (c != '\r' && c != '\n' && c != 0 && skip > 0)
                --skip;
            out.append(*p++);
            continue;
        }
        const char *w = p + 1;
        if (!isAlpha(*w)) {
            // a control symbol: one character (\'hh: its byte)
            const qsizetype n = *w == '\'' ? std::min<qsizetype>(4, end - p) : 2;
            if (skip > 0)
                --skip;
            out.append(p, n);
            p += n;
            continue;
        }
        const ControlWord cw = readControlWord(w, end);
        const std::string_view word = cw.word;
        const long long v = cw.value;
        const int digits = cw.digits;
        const char *q = cw.end;
        // \binN data is copied as it stands and never scanned, so its bytes cannot be taken for
        // braces or escapes.
        if (word == "bin" && digits > 0) {
            q += std::min<qsizetype>(std::max(0LL, v), end - q); // its bytes as they are
        } else if (word == "u") {
            skip = levels.back().uc;
        } else if (skip > 0) {
            --skip;
        } else if (word == "f") {
            levels.back().font = int(std::clamp(v, 0LL, 2147483647LL));
        } else if (word == "plain") {
            levels.back().font = -1;
        } else if (word == "uc") {
            levels.back().uc = int(std::clamp(v, 0LL, 100LL));
        }
        out.append(p, q - p);
        p = q;
    }
    return out;
}

// The raw bytes run from the capture's opening brace to end. A footnote takes the \chftn mark that
// stood right before it and gets the next note number, counted from 1 in the order the notes end.
void Reader::endCapture(const char *end) {
    m_cap.active = false;
    Embedded &e = m_cap.e;
    QByteArray raw(m_cap.start, end - m_cap.start);
    if (e.kind == Embedded::Note) {
        // the reference mark in the text goes with its note
        if (m_noteMark)
            raw.prepend("{\\super\\chftn}");
        e.number = ++m_notes;
    }
    m_noteMark = false;
    // Pictures keep their bytes: their data is not text of any code page.
    if (e.kind != Embedded::Picture)
        raw = asUnicode(raw);
    // its numbers count in its own lists of fonts and colours
    e.rtf = renumber(raw, [&](Table t, int i) {
        if (t == Table::Fonts) {
            const auto it = m_fonts.constFind(i);
            const QString name = it != m_fonts.constEnd() ? it->name : QString();
            qsizetype at = e.fonts.indexOf(name);
            if (at < 0) {
                at = e.fonts.size();
                e.fonts.append(name);
            }
            return int(at);
        }
        const int color = i >= 0 && i < m_colors.size() ? m_colors[i] : -1;
        qsizetype at = e.colors.indexOf(color);
        if (at < 0) {
            at = e.colors.size();
            e.colors.append(color);
        }
        return int(at);
    });
    if (e.kind == Embedded::Picture) {
        // The hex gathered from the picture's text and \bin data, turned into bytes.
        e.data = QByteArray::fromHex(m_cap.hex);
        m_cap.hex.clear();
        // the size shown: the goal, else the picture's own size (pixels of
        // a bitmap, hundredths of a millimetre of a metafile), scaled
        auto shownSize = [&](int goal, int own, int scale) -> int {
            // Without a goal, only a metafile-like picture takes its own size, hundredths of a
            // millimetre, as twips: picw 2540 gives 1440 twips, and picscalex 50 then gives 720.
            // Bitmaps without a goal, whose own size is pixels, give 0. Scale is kept within 1 to
            // 10000 percent, the result within 0 to 2^24.
            long long twips = goal;
            if (twips <= 0 && own > 0 && e.format != "png" && e.format != "jpeg" &&
                e.format != "dib" && e.format != "bmp")
                twips = (long long)own * 1440 / 2540;
            return int(std::clamp(twips * std::clamp(scale, 1, 10000) / 100, 0LL, 1LL << 24));
        };
        e.widthTwips = shownSize(m_cap.goalw, m_cap.picw, m_cap.scalex);
        e.heightTwips = shownSize(m_cap.goalh, m_cap.pich, m_cap.scaley);
    }
    // Shared and const, so runs can hold the object without copying it.
    auto object = std::make_shared<const Embedded>(std::move(e));
    m_cap.e = Embedded();
    if (object->kind == Embedded::Part) {
        m_sink.part(*object);
        return;
    }
    // beforeText makes m_runFmt the format in force and puts out a pending cell tab; flushRun
    // sends the text before it, so the object stands after that text in the current format.
    beforeText();
    flushRun();
    m_sink.object(std::move(object), m_runFmt);
}

// The last kind word seen wins. Any other ignorable destination inside the picture is skipped so
// that its text is not taken for hex data; other words are passed over.
void Reader::pictureWord(std::string_view w, int param, bool ignorable) {
    static constexpr std::pair<std::string_view, const char *> kinds[] = {
        {"pngblip", "png"},  {"jpegblip", "jpeg"}, {"emfblip", "emf"}, {"wmetafile", "wmf"},
        {"macpict", "pict"}, {"dibitmap", "dib"},  {"wbitmap", "bmp"}, {"pmmetafile", "os2"}};
    for (const auto &k : kinds)
        if (w == k.first) {
            m_cap.e.format = k.second;
            return;
        }
    if (w == "picw")
        m_cap.picw = param;
    else if (w == "pich")
        m_cap.pich = param;
    else if (w == "picwgoal")
        m_cap.goalw = param;
    else if (w == "pichgoal")
        m_cap.goalh = param;
    else if (w == "picscalex")
        m_cap.scalex = param;
    else if (w == "picscaley")
        m_cap.scaley = param;
    else if (ignorable)
        m_st.dest = Dest::Skip; // {\*\picprop ...}, {\*\blipuid ...}
}

void Reader::fontTableText(const char *s, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
        // A ";" ends the entry; the name is cut at 256 bytes.
        if (s[i] == ';')
            fontTableEnd();
        else if (m_fontName.size() < 256)
            m_fontName.append(s[i]);
    }
}

// Takes and empties the gathered name bytes, decoding them in the code page of the entry being
// defined (its \cpg, else its \fcharset, else the document's). operator[] adds that entry when it
// is missing.
QString Reader::fontNameBytes() {
    const QByteArray raw = m_fontName;
    m_fontName.clear();
    if (raw.isEmpty())
        return QString();
    const FontDef &fd = m_fonts[m_fontDefIndex];
    const int cp =
        fd.cpg > 0 ? fd.cpg : (fd.charset >= 0 ? codepageOfCharset(fd.charset, m_defCp) : m_defCp);
    QString name;
    decoder(cp).append(name, raw);
    return name;
}

void Reader::fontTableEnd() {
    QString name = m_fontNameText + fontNameBytes();
    m_fontNameText.clear();
    name = name.trimmed();
    // An empty name leaves the entry's earlier name, so the calls at a later \f or at the group's
    // close do nothing after a ";".
    if (name.isEmpty())
        return;
    name.removeIf([](QChar c) { return c.unicode() < 0x20; });
    m_fonts[m_fontDefIndex].name = name;
    m_fmtDirty = true;
}

void Reader::controlSymbol(char c) {
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Inside the font table an escaped brace or backslash is part of the name.
        if (m_st.dest == Dest::FontTable) {
            fontTableText(&c, 1);
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        emitChar(char16_t(c));
        return;
    case '~':
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        emitChar(0x00A0);
        return;
    case '_':
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        emitChar(0x2011);
        return;
    case '-': // optional hyphen
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        emitChar(0x00AD);
        return;
    case '*':
        // an ignorable destination only right after its group's brace;
        // anywhere else it is passed over
        m_st.ignorable = m_groupStart;
        return;
    case '\r':
    case '\n':
        // A backslash before a line end acts as \par in text; inside over-deep groups it does not.
        if (m_overflow == 0 && m_st.dest == Dest::Text)
            endParagraph();
        return;
    case '\t':
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        emitChar('\t');
        return;
    // Other symbols are passed over but still count as a fallback character.
    default:
        if (m_skip > 0)
            --m_skip;
        return;
    }
}

void Reader::controlWord(std::string_view word, bool hasParam, int param) {
    const int kw = kKeywords.find(word);
    // Read and cleared first, so \* applies to this word only.
    const bool ignorable = m_st.ignorable;
    m_st.ignorable = false;

    // fallback characters after \uN
    if (m_skip > 0 && kw != kwU) {
        --m_skip;
        return;
    }

    // inside over-deep groups only characters are read
    if (m_overflow > 0) {
        // Inside over-deep groups only words that give characters or breaks are read, and \bin so
        // that its bytes are still jumped.
        switch (kw) {
        case kwPar:
        case kwLine:
        case kwPage:
        case kwSect:
        case kwRow:
        case kwTab:
        case kwCell:
        case kwU:
        case kwEmdash:
        case kwEndash:
        case kwLquote:
        case kwRquote:
        case kwLdblquote:
        case kwRdblquote:
        case kwBullet:
        case kwEmspace:
        case kwEnspace:
        case kwQmspace:
        case kwZwj:
        case kwZwnj:
        case kwZwbo:
        case kwLtrmark:
        case kwRtlmark:
        case kwBin:
            break;
        default:
            return;
        }
    }

    // \bin passes every one of these filters, so its bytes are jumped over in any destination.
    if (m_st.dest == Dest::Skip && kw != kwBin)
        return;
    if (m_st.dest == Dest::Upr && kw != kwUd && kw != kwBin)
        return;
    if (m_st.dest == Dest::Picture && kw != kwBin) {
        pictureWord(word, hasParam ? param : 0, ignorable);
        return;
    }
    // around a kept picture only the picture is read: nothing in there
    // (a field's result, say) is text of the document
    if (m_st.dest == Dest::PictureWrap && kw != kwBin) {
        if (kw == kwPict && !m_cap.picture) {
            m_cap.picture = true;
            m_st.dest = Dest::Picture;
        } else if (kw == kwPict || ignorable) {
            m_st.dest = Dest::Skip;
        }
        return;
    }
    // where text is read, a kept group may start
    // (with its destination's word as the first thing of its group: nothing
    // of it has been read as text)
    const bool keeps = m_st.dest == Dest::Text && !m_st.hidden && m_overflow == 0 &&
                       !m_cap.active && (m_groupStart || ignorable) && m_st.group &&
                       m_depth >= 2; // never the document's own group

    switch (kw) {
    case kwUnknown:
        // An unknown ignorable destination is skipped with its group; an unknown word alone is
        // ignored and its group's text is still read.
        if (ignorable)
            m_st.dest = Dest::Skip;
        return;
    case kwSkipDest:
        flushBytes();
        m_st.dest = Dest::Skip;
        return;
    case kwFontTbl:
        m_st.dest = Dest::FontTable;
        m_fontName.clear();
        m_fontNameText.clear();
        return;
    // An entry ";" with no component stays -1 (automatic).
    case kwColorTbl:
        m_st.dest = Dest::ColorTable;
        m_red = m_green = m_blue = -1;
        return;
    // Makes a field's result text; a result inside a skipped group never gets here, as Skip
    // returned above.
    case kwFldRslt:
        m_st.dest = Dest::Text;
        return;
    case kwPict:
        if (keeps) {
            startCapture(Embedded::Picture);
            m_cap.picture = true;
            m_st.dest = Dest::Picture;
        } else {
            m_st.dest = Dest::Skip;
        }
        return;
    case kwShpPict:
        if (keeps) {
            startCapture(Embedded::Picture);
            m_st.dest = Dest::PictureWrap;
        } else {
            m_st.dest = Dest::Skip;
        }
        return;
    // The group's contents are skipped as text; when kept, its bytes are copied whole at its end
    // by endCapture.
    case kwNote:
    case kwPartDest:
        if (keeps)
            startCapture(kw == kwNote ? Embedded::Note : Embedded::Part);
        m_st.dest = Dest::Skip;
        return;
    case kwChftn:
        // Remembered only in the document's text, for the note that follows.
        if (m_st.dest == Dest::Text && !m_cap.active)
            m_noteMark = true;
        return;
    case kwObject:
        // Only the object's \result is read, as its shown text; the \result group inherits Object
        // from the object's group.
        if (m_st.dest == Dest::Text && m_overflow == 0) {
            flushBytes();
            lose(LostObjects);
            m_st.dest = Dest::Object;
        } else {
            m_st.dest = Dest::Skip;
        }
        return;
    case kwResult:
        m_st.dest = m_st.dest == Dest::Object ? Dest::Text : Dest::Skip;
        return;
    case kwAnnotation:
        if (m_st.dest == Dest::Text)
            lose(LostComments);
        flushBytes();
        m_st.dest = Dest::Skip;
        return;
    case kwUpr:
        m_st.dest = Dest::Upr;
        return;
    case kwShape:
        // Nested shapes stay Shape; their text is read only through \shptxt or \dptxbxtext.
        if (m_st.dest == Dest::Text || m_st.dest == Dest::Shape) {
            lose(LostShapes);
            m_st.dest = Dest::Shape;
        }
        return;
    case kwShapeText:
        // The shape's text is read as text once per group; its closing brace ends its paragraphs
        // (closeGroup).
        if ((m_st.dest == Dest::Shape || m_st.dest == Dest::Text) && !m_st.shapeText &&
            m_overflow == 0) {
            beginShapeText();
            m_st.dest = Dest::Text;
            m_st.shapeText = true;
        }
        return;
    case kwUd:
        if (m_st.dest == Dest::Upr || (m_stack.size() > 0 && m_stack.last().dest == Dest::Upr))
            m_st.dest = Dest::Text;
        else if (ignorable)
            m_st.dest = Dest::Skip;
        return;
    case kwBin: {
        flushBytes();
        // The count is cut to the bytes left; run() already stepped over the one blank after the
        // number, so the data starts at m_p. Inside a kept picture the data is kept as hex, like
        // written data: \bin4 followed by 01 02 03 04 adds "01020304".
        long long n = hasParam ? param : 0;
        if (n < 0)
            n = 0;
        const long long left = m_end - m_p;
        n = std::min(n, left);
        if (m_st.dest == Dest::Picture && m_cap.active)
            m_cap.hex.append(QByteArray::fromRawData(m_p, qsizetype(n)).toHex());
        m_p += n;
        return;
    }
    default:
        break;
    }

    if (m_st.dest == Dest::FontTable) {
        switch (kw) {
        // A new entry: the name of the one before ends, and the entry exists even if no name
        // follows.
        case kwF:
            fontTableEnd();
            m_fontDefIndex = param;
            m_fonts[param]; // defined, even without a name
            return;
        case kwFCharset:
            m_fonts[m_fontDefIndex].charset = param;
            return;
        case kwCpg:
            m_fonts[m_fontDefIndex].cpg = param;
            return;
        case kwU: {
            int v = param < 0 ? param + 65536 : param;
            m_fontNameText += fontNameBytes();
            if (v > 0 && v <= 0xFFFF && m_fontNameText.size() < 256)
                m_fontNameText += QChar(char16_t(v));
            m_skip = m_st.uc;
            return;
        }
        default:
            return;
        }
    }
    if (m_st.dest == Dest::ColorTable) {
        // Components are kept within 0 to 255.
        const int v = std::clamp(param, 0, 255);
        if (kw == kwRed)
            m_red = v;
        else if (kw == kwGreen)
            m_green = v;
        else if (kw == kwBlue)
            m_blue = v;
        return;
    }

    // A word without a number, or with one other than 0, turns on: \b and \b1 are bold, \b0 is
    // not.
    const bool on = !hasParam || param != 0;
    switch (kw) {
    // The document's code page changes the current font's code page only where that font has no
    // \cpg or charset of its own.
    case kwAnsi:
        m_defCp = 1252;
        m_st.cp = fontCodepage(m_st.font);
        return;
    case kwMac:
        m_defCp = 10000;
        m_st.cp = fontCodepage(m_st.font);
        return;
    case kwPc:
        m_defCp = 437;
        m_st.cp = fontCodepage(m_st.font);
        return;
    case kwPca:
        m_defCp = 850;
        m_st.cp = fontCodepage(m_st.font);
        return;
    case kwAnsiCpg:
        // \ansicpg0 or no number keeps the document's code page.
        if (param > 0)
            m_defCp = param;
        m_st.cp = fontCodepage(m_st.font);
        return;
    case kwDeff:
        m_deff = param;
        m_st.cp = fontCodepage(m_st.font);
        m_fmtDirty = true;
        return;
    case kwPlain:
        // Back to the defaults: the \deff font, 12 points, colour index 0 and no attributes.
        m_st.font = -1;
        m_st.fs = 24;
        m_st.bold = m_st.italic = m_st.underline = m_st.strike = m_st.hidden = false;
        m_st.cf = 0;
        m_st.cp = fontCodepage(-1);
        m_fmtDirty = true;
        return;
    case kwF:
        // Bytes gathered in the old font are decoded in its code page before the switch.
        flushBytes();
        m_st.font = std::max(0, param);
        m_st.cp = fontCodepage(m_st.font);
        m_fmtDirty = true;
        return;
    case kwFs:
        // No number or 0 gives 24 half points; the size is capped at 3276 half points.
        m_st.fs = hasParam && param > 0 ? std::min(param, 3276) : 24;
        m_fmtDirty = true;
        return;
    case kwB:
        m_st.bold = on;
        m_fmtDirty = true;
        return;
    case kwI:
        m_st.italic = on;
        m_fmtDirty = true;
        return;
    case kwUl:
        m_st.underline = on;
        m_fmtDirty = true;
        return;
    case kwUlNone:
        m_st.underline = false;
        m_fmtDirty = true;
        return;
    case kwStrike:
    case kwStrikeD:
        m_st.strike = on;
        m_fmtDirty = true;
        return;
    case kwCf:
        m_st.cf = std::max(0, param);
        m_fmtDirty = true;
        return;
    case kwV:
        flushBytes();
        m_st.hidden = on;
        return;
    case kwPard:
        m_st.align = 0;
        // m_paraAlign follows only in text, so a \pard inside a skipped group does not change the
        // last paragraph's alignment.
        if (m_st.dest == Dest::Text)
            m_paraAlign = 0;
        return;
    case kwQl:
    case kwQj:
        m_st.align = 0;
        m_paraAlign = 0;
        return;
    case kwQc:
        m_st.align = 2;
        m_paraAlign = 2;
        return;
    case kwQr:
        m_st.align = 1;
        m_paraAlign = 1;
        return;
    case kwPar:
    case kwLine:
    case kwPage:
    case kwSect:
    case kwRow:
        // Line, page, section and row breaks all end a paragraph, in text only.
        if (m_st.dest == Dest::Text)
            endParagraph();
        return;
    case kwTab:
        emitChar('\t');
        return;
    case kwCell:
        if (m_st.dest == Dest::Text) {
            // A second \cell with no character since the first puts out the first cell's tab at
            // once: "a\cell\cell b\cell\row" gives "a" TAB TAB "b".
            if (m_cellPending) { // the previous cell was empty
                m_cellPending = false;
                emitChar('\t');
            }
            m_cellPending = true;
        }
        return;
    case kwUc:
        m_st.uc = std::clamp(param, 0, 100);
        return;
    case kwU: {
        int v = param;
        if (v < 0)
            v += 65536;
        if (v >= 0 && v <= 0xFFFF)
            emitChar(char16_t(v));
        m_skip = m_st.uc;
        return;
    }
    case kwEmdash:
        emitChar(0x2014);
        return;
    case kwEndash:
        emitChar(0x2013);
        return;
    case kwLquote:
        emitChar(0x2018);
        return;
    case kwRquote:
        emitChar(0x2019);
        return;
    case kwLdblquote:
        emitChar(0x201C);
        return;
    case kwRdblquote:
        emitChar(0x201D);
        return;
    case kwBullet:
        emitChar(0x2022);
        return;
    case kwEmspace:
        emitChar(0x2003);
        return;
    case kwEnspace:
        emitChar(0x2002);
        return;
    case kwQmspace:
        emitChar(0x2005);
        return;
    case kwZwj:
        emitChar(0x200D);
        return;
    case kwZwnj:
        emitChar(0x200C);
        return;
    case kwZwbo:
        emitChar(0x200B);
        return;
    case kwLtrmark:
        emitChar(0x200E);
        return;
    case kwRtlmark:
        emitChar(0x200F);
        return;
    default:
        return;
    }
}

void Reader::run() {
    while (m_p < m_end) {
        const char c = *m_p;
        if (c == '{') {
            // Advanced before openGroup, which takes m_p - 1 as the brace's place.
            ++m_p;
            openGroup();
            m_started = true;
            continue;
        }
        if (c == '}') {
            ++m_p;
            // The document's group ends without a closeGroup, so its state stays for the final
            // paragraph, and anything after it is not read.
            if (m_depth == 1 && m_overflow == 0)
                break; // the document's group ends here; keep its state
            closeGroup();
            // A closing brace with nothing open ends the read.
            if (m_depth <= 0)
                break; // the document's group is closed
            continue;
        }
        if (c == '\\') {
            ++m_p;
            if (m_p >= m_end)
                break;
            const char n = *m_p;
            if (isAlpha(n)) {
                const char *w = m_p;
                while (m_p < m_end && isAlpha(*m_p))
                    ++m_p;
                // The word is cut at 32 letters; any longer than the keyword table's longest word
                // is unknown anyway.
                std::string_view word(w, std::min<size_t>(size_t(m_p - w), 32));
                bool neg = false, hasParam = false;
                long long v = 0;
                if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])) {
                    neg = true;
                    ++m_p;
                }
                int digits = 0;
                // Only the first ten digits count, then the value is cut to INT_MAX:
                // \fs99999999999 gives 2147483647, which \fs then caps at 3276.
                while (m_p < m_end && isDigit(*m_p)) {
                    if (digits < 10)
                        v = v * 10 + (*m_p - '0');
                    ++digits;
                    ++m_p;
                    hasParam = true;
                }
                if (v > 2147483647LL)
                    v = 2147483647LL;
                if (neg)
                    v = -v;
                // One blank closes a control word and is not text.
                if (m_p < m_end && *m_p == ' ')
                    ++m_p;
                controlWord(word, hasParam, int(v));
                // Only a group's first word can open a destination that is kept.
                m_groupStart = false;
                continue;
            }
            if (n == '\'') {
                ++m_p;
                if (m_end - m_p < 2)
                    break;
                const int h1 = hexVal(m_p[0]), h2 = hexVal(m_p[1]);
                m_p += 2;
                m_st.ignorable = false;
                m_groupStart = false;
                // A \' without two hex digits is dropped, digits and all.
                if (h1 < 0 || h2 < 0)
                    continue;
                if (m_skip > 0) {
                    --m_skip;
                    continue;
                }
                const char b = char(h1 * 16 + h2);
                // Decoded bytes of a font name stay bytes until the entry ends.
                if (m_st.dest == Dest::FontTable)
                    fontTableText(&b, 1);
                else if (m_overflow == 0 || m_st.dest == Dest::Text)
                    emitBytes(&b, 1);
                continue;
            }
            ++m_p;
            controlSymbol(n);
            m_groupStart = false;
            continue;
        }
        // Line ends and NUL in the input are never text.
        if (c == '\r' || c == '\n' || c == 0) {
            ++m_p;
            continue;
        }
        // a run of plain text
        const char *s = m_p;
        while (m_p < m_end) {
            const char d = *m_p;
            if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n' || d == 0)
                break;
            ++m_p;
        }
        m_st.ignorable = false;
        m_groupStart = false;
        if (!m_started)
            continue; // text before the document's group
        qsizetype len = m_p - s;
        while (m_skip > 0 && len > 0) {
            --m_skip;
            ++s;
            --len;
        }
        if (len == 0)
            continue;
        switch (m_st.dest) {
        case Dest::Text: {
            if (m_st.hidden) {
                // Passed only so that the hidden text is told as lost.
                emitBytes(s, len); // told, not read
                break;
            }
            // tabs and other control characters inside the run
            qsizetype from = 0;
            // Control bytes split the text: tab goes out as a character and the others are
            // dropped, so they never reach the gathered bytes of another code page.
            for (qsizetype i = 0; i < len; ++i) {
                const unsigned char b = (unsigned char)s[i];
                if (b < 0x20) {
                    emitBytes(s + from, i - from);
                    if (b == '\t')
                        emitChar('\t');
                    from = i + 1;
                }
            }
            emitBytes(s + from, len - from);
            break;
        }
        case Dest::FontTable:
            fontTableText(s, len);
            break;
        case Dest::Picture:
            if (m_cap.active)
                m_cap.hex.append(s, len);
            break;
        case Dest::ColorTable:
            for (qsizetype i = 0; i < len; ++i) {
                if (s[i] != ';')
                    continue;
                // An entry with no component given is automatic (-1); a missing component of a
                // given colour counts as 0: "\red255;" is pure red.
                if (m_red < 0 && m_green < 0 && m_blue < 0)
                    m_colors.append(-1);
                else
                    m_colors.append(
                        colors::Rgb(std::max(0, m_red), std::max(0, m_green), std::max(0, m_blue)));
                m_red = m_green = m_blue = -1;
                // Past 65536 entries each new one is dropped again.
                if (m_colors.size() > 65536)
                    m_colors.removeLast();
            }
            break;
        default:
            break;
        }
    }
    // A kept group that the input cuts off ends at the input's end, as if closed, with the state
    // around it back in force.
    if (m_cap.active) {
        // a kept group the input cuts off ends with it
        m_overflow = 0;
        m_st = m_cap.outer;
        m_fmtDirty = true;
        endCapture(m_end);
    }
    // Always one paragraph more, so even empty input gives the sink a paragraph.
    flushRun();
    appendParagraph(m_paraAlign);
}

} // namespace

// The document model: the runs of a paragraph are collected in a buffer that
// keeps its capacity, and each paragraph takes them at their exact size.
class DocumentSink final : public ReadSink {
  public:
    explicit DocumentSink(qsizetype bytes) {
        // About one paragraph per 64 bytes of input, reserved up front.
        m_doc.paragraphs.reserve(bytes / 64 + 1);
        m_runs.reserve(64);
    }
    void run(const QChar *text, qsizetype n, const CharFormat &fmt) override {
        // A run in the same format as the one before is joined to it, unless that one is an
        // object, which must stay one character.
        if (!m_runs.isEmpty() && m_runs.last().fmt == fmt && !m_runs.last().object)
            m_runs.last().text.append(text, n);
        else
            m_runs.append(Run{QString(text, n), fmt, nullptr});
    }
    void object(std::shared_ptr<const Embedded> object, const CharFormat &fmt) override {
        m_runs.append(
            Run{QString(QChar(QChar::ObjectReplacementCharacter)), fmt, std::move(object)});
    }
    void part(const Embedded &part) override { m_doc.parts.append(part); }
    void paragraph(int align, const CharFormat &endFormat) override {
        Paragraph &p = m_doc.paragraphs.emplace_back();
        p.align = align;
        p.endFormat = endFormat;
        if (!m_runs.isEmpty())
            p.runs.reserve(m_runs.size());
        // The paragraph takes its runs by move; m_runs is then emptied for the next paragraph.
        for (Run &r : m_runs)
            p.runs.append(std::move(r));
        m_runs.clear();
    }
    // Moves the model out; the sink is not used again after it.
    Document take() { return std::move(m_doc); }

  private:
    Document m_doc;
    QVector<Run> m_runs; // of the paragraph being read
};

void read(const QByteArray &rtf, ReadSink &sink) {
    Reader r(rtf, sink);
    r.run();
}

Document read(const QByteArray &rtf) {
    // The input's size guides how much room the sink reserves for paragraphs.
    DocumentSink sink(rtf.size());
    read(rtf, sink);
    return sink.take();
}

} // namespace brivex::rtf
