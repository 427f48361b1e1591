#include "core/editor/DocumentFile.h"

#include "core/formats/Rtf.h"
#include "core/platform/AppError.h"
#include "core/platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringConverter>
#include <QTextBoundaryFinder>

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

// Counts the characters of each paragraph, and of the costliest stretch in
// it between two places where Qt's line breaker may end a line (its own
// rules, those of the layout that has to break it), with the changes of
// format inside that stretch.
class Stretches final : public rtf::ReadSink {
  public:
    explicit Stretches(const std::function<void()> &progress) : m_progress(progress) {}
    void text(const QChar *s, qsizetype n) {
        if (m_progress && (++m_ticks & 4095) == 0)
            m_progress();
        m_para += n;
        m_extent.characters += n;
        // A paragraph past the limit is refused for its length: what it
        // holds beyond it is only counted.
        if (m_text.size() <= MaxParagraphChars)
            m_text.append(s, std::min(n, MaxParagraphChars + 1 - m_text.size()));
    }
    void run(const QChar *s, qsizetype n, const rtf::CharFormat &f) override {
        if (n <= 0)
            return;
        if (m_hasFormat && !(f == m_format) && m_text.size() <= MaxParagraphChars)
            m_changes.push_back(m_text.size());
        m_format = f;
        m_hasFormat = true;
        text(s, n);
    }
    void paragraph(int, const rtf::CharFormat &) override {
        if (m_progress && (++m_ticks & 4095) == 0)
            m_progress();
        ++m_extent.paragraphs;
        m_extent.paragraph = std::max(m_extent.paragraph, m_para);
        measureWords();
        m_para = 0;
        m_text.resize(0); // keeps its capacity
        m_changes.clear();
        m_hasFormat = false;
    }
    // The text after the last paragraph mark is a paragraph too.
    TextExtent extent() {
        if (m_para > 0 || m_extent.paragraphs == 0)
            paragraph(0, rtf::CharFormat());
        return m_extent;
    }

  private:
    void measureWords() {
        const QString &t = m_text;
        if (t.isEmpty())
            return;
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, t);
        qsizetype from = 0;
        size_t change = 0;
        for (qsizetype at = lines.toNextBoundary(); at >= 0; at = lines.toNextBoundary()) {
            // the white space a line may end in is no part of the stretch
            qsizetype end = at;
            while (end > from && t.at(end - 1).isSpace())
                --end;
            qsizetype formats = 0;
            for (; change < m_changes.size() && m_changes[change] < at; ++change)
                if (m_changes[change] > from && m_changes[change] < end)
                    ++formats;
            TextExtent word;
            word.word = end - from;
            word.wordFormats = formats;
            if (wordCost(word) > wordCost(m_extent)) {
                m_extent.word = word.word;
                m_extent.wordFormats = word.wordFormats;
            }
            from = at;
        }
    }

    qsizetype m_para = 0;
    QString m_text;                   // the paragraph so far, up to one character past the limit
    std::vector<qsizetype> m_changes; // where in it the format changes
    rtf::CharFormat m_format;         // of the last run
    bool m_hasFormat = false;
    TextExtent m_extent;
    const std::function<void()> &m_progress;
    unsigned m_ticks = 0;
};

} // namespace

namespace {
int g_busyAfterMs = 1000;
} // namespace

int busyAfterMs() { return g_busyAfterMs; }

qint64 documentWork(const TextExtent &e) {
    return qint64(e.characters) + ParagraphChars * qint64(e.paragraphs);
}

qint64 wordCost(const TextExtent &e) {
    return qint64(e.word) * (qint64(e.word) + FormatChangeChars * qint64(e.wordFormats));
}
void setBusyAfterMs(int ms) { g_busyAfterMs = ms; }

TextExtent longestStretches(const Content &c, const std::function<void()> &progress) {
    Stretches s(progress);
    if (c.rtf) {
        rtf::read(c.rtfBytes, s);
        return s.extent();
    }
    const QString &t = c.plainText;
    qsizetype start = 0;
    // CR LF, a lone CR and a lone LF each end a paragraph, as in the editor;
    // the last one ends with the text
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('\r') || t[i] == QLatin1Char('\n')) {
            s.text(t.constData() + start, i - start);
            s.paragraph(0, rtf::CharFormat());
            if (t[i] == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    s.text(t.constData() + start, t.size() - start);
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
Content checkParagraphs(const QString &path, Content c, const std::function<void()> &progress) {
    const TextExtent e = longestStretches(c, progress);
    const QLocale de(QLocale::German, QLocale::Germany);
    auto number = [&](qsizetype n) { return de.toString(qlonglong(n)); };
    if (documentWork(e) > MaxDocumentWork)
        throw notADocument(path, QStringLiteral("Sie enthält %1 Zeichen in %2 Absätzen. So viel "
                                                "kann der Editor nicht in vertretbarer Zeit "
                                                "öffnen.")
                                     .arg(number(e.characters), number(e.paragraphs)));
    if (e.paragraph > MaxParagraphChars)
        throw notADocument(path, QStringLiteral("Sie enthält einen Absatz von %1 Zeichen. Absätze "
                                                "über %2 Zeichen kann der Editor nicht in "
                                                "vertretbarer Zeit anzeigen.")
                                     .arg(number(e.paragraph), number(MaxParagraphChars)));
    if (wordCost(e) > MaxWordChars * MaxWordChars) {
        if (e.wordFormats == 0)
            throw notADocument(path,
                               QStringLiteral("Sie enthält ein Wort von %1 Zeichen ohne Leer- "
                                              "oder Trennzeichen. Wörter über %2 Zeichen kann "
                                              "der Editor nicht in vertretbarer Zeit anzeigen.")
                                   .arg(number(e.word), number(MaxWordChars)));
        throw notADocument(path,
                           QStringLiteral("Sie enthält ein Wort von %1 Zeichen ohne Leer- oder "
                                          "Trennzeichen mit %2 Formatwechseln darin. So lange "
                                          "Wörter in so vielen Formaten kann der Editor nicht in "
                                          "vertretbarer Zeit anzeigen.")
                               .arg(number(e.word), number(e.wordFormats)));
    }
    return c;
}

} // namespace

Content checkBytes(const QString &path, const QByteArray &bytes,
                   const std::function<void()> &progress) {
    return checkParagraphs(path, checkKind(path, bytes), progress);
}

namespace {

Content checkKind(const QString &path, const QByteArray &bytes) {
    Content c;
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

Content readFile(const QString &path, const std::function<void()> &progress) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw AppError(err::FileNotFound, AppError::describe(err::FileNotFound) +
                                              QStringLiteral(": \"") + shown(path) +
                                              QLatin1Char('"'));
    if (info.isDir())
        throw notADocument(path, QStringLiteral("Sie ist ein Ordner."));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(
            f.error() == QFileDevice::PermissionsError ? err::PermissionDenied : 75,
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                .arg(shown(path), AppError::describe(f.error() == QFileDevice::PermissionsError
                                                         ? err::PermissionDenied
                                                         : 75)));
    // Read to its end, whatever its size said (a file that grows meanwhile,
    // a pipe that says 0).
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw AppError(75, QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                               .arg(shown(path), AppError::describe(75)));
    return checkBytes(path, bytes, progress);
}

} // namespace brivex::document
