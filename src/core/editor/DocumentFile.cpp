#include "core/editor/DocumentFile.h"

#include "core/platform/AppError.h"
#include "core/platform/Rtf.h"
#include "core/platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringConverter>

#include <algorithm>

namespace brivex::document {

namespace {

constexpr int BadFileFormat = 321;

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

AppError notADocument(const QString &path, const QString &why) {
    return AppError(
        BadFileFormat,
        QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: %2").arg(shown(path), why));
}

// Control characters that no text file holds (tab, line feed, form feed and
// carriage return are text; so is the end-of-file mark 26 of old DOS files).
bool isBinaryControl(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != 0x1A && c != 0x0B;
}

// A place where a line may break (after it, or anywhere in the script).
inline bool breaksLine(char16_t c) {
    return c <= 0x20 || c == '-' || c == 0xAD || c == 0x200B || (c >= 0x2010 && c <= 0x2014) ||
           c == 0x3000 || c >= 0x0E00;
}

// Counts the characters of each paragraph and word as they come.
class Stretches final : public rtf::ReadSink {
  public:
    void text(const QChar *s, qsizetype n) {
        m_para += n;
        for (qsizetype i = 0; i < n; ++i) {
            if (breaksLine(s[i].unicode())) {
                m_extent.word = std::max(m_extent.word, m_word);
                m_word = 0;
            } else {
                ++m_word;
            }
        }
    }
    void run(const QChar *s, qsizetype n, const rtf::CharFormat &) override { text(s, n); }
    void paragraph(int, const rtf::CharFormat &) override {
        m_extent.paragraph = std::max(m_extent.paragraph, m_para);
        m_extent.word = std::max(m_extent.word, m_word);
        m_para = m_word = 0;
    }
    TextExtent extent() {
        paragraph(0, rtf::CharFormat());
        return m_extent;
    }

  private:
    qsizetype m_para = 0, m_word = 0;
    TextExtent m_extent;
};

} // namespace

namespace {
int g_busyAfterMs = 1000;
} // namespace

int busyAfterMs() { return g_busyAfterMs; }
void setBusyAfterMs(int ms) { g_busyAfterMs = ms; }

TextExtent longestStretches(const Content &c) {
    Stretches s;
    if (c.rtf) {
        rtf::read(c.rtfBytes, s);
        return s.extent();
    }
    const QString &t = c.plainText;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == QLatin1Char('\r') || t[i] == QLatin1Char('\n')) {
            s.text(t.constData() + start, i - start);
            s.paragraph(0, rtf::CharFormat());
            start = i + 1;
        }
    }
    return s.extent();
}

QString writtenPath(const QString &chosenName) {
    if (chosenName.right(4) == QLatin1String(".rtf"))
        return chosenName;
    return chosenName + QStringLiteral(".rtf");
}

bool isRtf(const QByteArray &bytes) { return textcodec::isRtf(bytes); }

QString decodePlainText(const QByteArray &bytes) { return textcodec::decodePlain(bytes); }

namespace {

Content checkKind(const QString &path, const QByteArray &bytes);

// A paragraph or word too long to lay out in reasonable time is refused
// before the editor changes.
Content checkParagraphs(const QString &path, Content c) {
    const TextExtent e = longestStretches(c);
    const QLocale de(QLocale::German, QLocale::Germany);
    auto number = [&](qsizetype n) { return de.toString(qlonglong(n)); };
    if (e.paragraph > MaxParagraphChars)
        throw notADocument(path, QStringLiteral("Sie enthält einen Absatz von %1 Zeichen. Absätze "
                                                "über %2 Zeichen kann der Editor nicht in "
                                                "vertretbarer Zeit anzeigen.")
                                     .arg(number(e.paragraph), number(MaxParagraphChars)));
    if (e.word > MaxWordChars)
        throw notADocument(path, QStringLiteral("Sie enthält ein Wort von %1 Zeichen ohne Leer- "
                                                "oder Trennzeichen. Wörter über %2 Zeichen kann "
                                                "der Editor nicht in vertretbarer Zeit anzeigen.")
                                     .arg(number(e.word), number(MaxWordChars)));
    return c;
}

} // namespace

Content checkBytes(const QString &path, const QByteArray &bytes) {
    return checkParagraphs(path, checkKind(path, bytes));
}

namespace {

Content checkKind(const QString &path, const QByteArray &bytes) {
    Content c;
    if (bytes.size() > MaxDocumentBytes)
        throw notADocument(
            path, QStringLiteral("Sie ist größer als %1.").arg(QLatin1String(MaxDocumentSizeText)));
    if (isRtf(bytes)) {
        // RTF may carry binary pictures (\bin); the reader skips them.
        c.rtf = true;
        c.rtfBytes = bytes;
        return c;
    }
    // Text in UTF-16 or UTF-32 is told by its byte-order mark and holds NUL
    // bytes by nature; any other file with NUL or other control bytes is no
    // text.
    const auto bom = QStringConverter::encodingForData(bytes);
    const bool wide = bom && *bom != QStringConverter::Utf8;
    if (!wide) {
        for (char ch : bytes)
            if (isBinaryControl((unsigned char)ch))
                throw notADocument(
                    path, QStringLiteral("Sie ist kein Textdokument (RTF- oder Textdatei)."));
    }
    c.plainText = decodePlainText(bytes);
    if (wide && c.plainText.contains(QChar(0)))
        throw notADocument(path,
                           QStringLiteral("Sie ist kein Textdokument (RTF- oder Textdatei)."));
    return c;
}

} // namespace

Content readFile(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw AppError(err::FileNotFound, AppError::describe(err::FileNotFound) +
                                              QStringLiteral(": \"") + shown(path) +
                                              QLatin1Char('"'));
    if (info.isDir())
        throw notADocument(path, QStringLiteral("Sie ist ein Ordner."));
    if (info.size() > MaxDocumentBytes)
        throw notADocument(
            path, QStringLiteral("Sie ist größer als %1.").arg(QLatin1String(MaxDocumentSizeText)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(
            f.error() == QFileDevice::PermissionsError ? err::PermissionDenied : 75,
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                .arg(shown(path), AppError::describe(f.error() == QFileDevice::PermissionsError
                                                         ? err::PermissionDenied
                                                         : 75)));
    // What the file's size says and one byte more; a file that grew since is
    // read on to one byte past the limit, so that one grown too big is
    // caught. (A buffer of the limit's size for every file would cost more
    // than the read itself.)
    const qint64 expected = std::min<qint64>(info.size(), MaxDocumentBytes);
    QByteArray bytes = f.read(expected + 1);
    if (bytes.size() > expected && f.error() == QFileDevice::NoError)
        bytes += f.read(MaxDocumentBytes + 1 - bytes.size());
    if (f.error() != QFileDevice::NoError)
        throw AppError(75, QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                               .arg(shown(path), AppError::describe(75)));
    return checkBytes(path, bytes);
}

} // namespace brivex::document
