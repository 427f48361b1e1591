/*
 * Gets text, word boxes and page images out of a PDF by running the poppler tools pdftotext and
 * pdftoppm and reading what they write. Every tool failure turns into an empty result.
 */
#include "PdfTools.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace brivex::test {

namespace {
// Empty output on a timeout after 60 seconds, a crash or a nonzero exit. Callers treat that as "no
// text".
QByteArray run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}
} // namespace

QStringList pdfPages(const QString &pdf) {
    if (!QFile::exists(pdf))
        return {};
    // -layout keeps the columns in place, and "-" sends the text to stdout.
    const QString text = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    if (text.isEmpty())
        return {};
    // pdftotext ends each page with a form feed, so the piece after the last one is empty and gets
    // dropped. "a\fb\f" gives {"a", "b"}.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

std::vector<PdfWord> pdfWords(const QString &pdf) {
    std::vector<PdfWord> out;
    if (!QFile::exists(pdf))
        return out;
    // -bbox writes XHTML with a page element per page and word elements carrying coordinates.
    // Empty output yields an empty vector.
    const QByteArray xml =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QXmlStreamReader r(xml);
    // Pages are numbered from 1: the counter rises at each page start before that page's words.
    int page = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("page"))
            ++page;
        else if (r.name() == QLatin1String("word")) {
            PdfWord w;
            w.page = page;
            const auto a = r.attributes();
            w.xMin = a.value(QLatin1String("xMin")).toDouble();
            w.yMin = a.value(QLatin1String("yMin")).toDouble();
            w.xMax = a.value(QLatin1String("xMax")).toDouble();
            w.yMax = a.value(QLatin1String("yMax")).toDouble();
            // readElementText consumes the word's text and its end tag.
            w.text = r.readElementText();
            out.push_back(w);
        }
    }
    return out;
}

// Runs the whole extraction again on every call and keeps the words of one page.
std::vector<PdfWord> pdfWordsOnPage(const QString &pdf, int page) {
    std::vector<PdfWord> out;
    for (const PdfWord &w : pdfWords(pdf))
        if (w.page == page)
            out.push_back(w);
    return out;
}

QImage pdfPageImage(const QString &pdf, int page, int dpi, const QString &pngPath) {
    QTemporaryDir dir;
    const QString prefix = dir.path() + QStringLiteral("/page");
    // -f and -l pick the single page, and -singlefile writes prefix.png without a page number.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page),
         QStringLiteral("-singlefile"), pdf, prefix});
    QImage img(prefix + QStringLiteral(".png"));
    // A copy is made only when a path was given and the render succeeded. The old file is removed
    // first because QFile::copy does not overwrite.
    if (!pngPath.isEmpty() && !img.isNull()) {
        QFile::remove(pngPath);
        QFile::copy(prefix + QStringLiteral(".png"), pngPath);
    }
    // The temporary folder is deleted on return, but the image is already loaded in memory.
    return img;
}

} // namespace brivex::test
