// Fuzz target for the RTF reader: any bytes must read without a crash, and
// what the writer makes of the result must read back to the same text.
#include "core/formats/Rtf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray in =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const brivex::rtf::Document doc = brivex::rtf::read(in);
    if (doc.paragraphs.isEmpty())
        std::abort();
    // runs never hold breaks or control characters other than tab; a picture
    // or note is a run of its own, the one object character
    for (const brivex::rtf::Paragraph &p : doc.paragraphs)
        for (const brivex::rtf::Run &r : p.runs) {
            if (r.object) {
                if (r.text != QString(QChar(0xFFFC))) {
                    std::fprintf(stderr, "an object's run holds text\n");
                    std::abort();
                }
                continue;
            }
            for (QChar c : r.text)
                if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x2028 ||
                    c.unicode() == 0x2029 || c.unicode() == 0xFFFC) {
                    std::fprintf(stderr, "control character %04x in a run\n", c.unicode());
                    std::abort();
                }
        }
    const QByteArray out = brivex::rtf::write(doc, QStringLiteral("Arial"), 10);
    const brivex::rtf::Document again = brivex::rtf::read(out);
    // the kept groups (headers, footers, pictures, notes) read back, each
    // where it stood; from the file written on, as written (a first write
    // may give two fonts of a group one entry of the table)
    auto kept = [](const brivex::rtf::Document &d, bool bytes) {
        QList<QByteArray> groups;
        for (const auto &part : d.parts)
            groups << "part " + (bytes ? part.rtf : QByteArray());
        for (const auto &p : d.paragraphs)
            for (const auto &r : p.runs)
                if (r.object)
                    groups << QByteArray::number(int(r.object->kind)) + ' ' +
                                  (bytes ? r.object->rtf : QByteArray());
        return groups;
    };
    const brivex::rtf::Document third =
        brivex::rtf::read(brivex::rtf::write(again, QStringLiteral("Arial"), 10));
    if (kept(again, false) != kept(doc, false) || kept(third, true) != kept(again, true)) {
        std::fprintf(stderr, "kept groups differ:\n%s\n---\n%s\n---\n%s\n", out.constData(),
                     kept(doc, true).join('\n').constData(),
                     kept(again, true).join('\n').constData());
        std::abort();
    }
    if (again.plainText() != doc.plainText() || again.paragraphs.size() != doc.paragraphs.size()) {
        std::fprintf(stderr, "round trip differs:\n%s\n---\n%s\n---\n%s\n",
                     doc.plainText().toUtf8().toPercentEncoding(" ").constData(),
                     again.plainText().toUtf8().toPercentEncoding(" ").constData(),
                     out.constData());
        std::abort();
    }
    // and the same formats, character by character (font names aside: a font
    // missing from the table is written as the default font)
    for (qsizetype i = 0; i < doc.paragraphs.size(); ++i) {
        const auto &a = doc.paragraphs[i];
        const auto &b = again.paragraphs[i];
        if (a.align != b.align) {
            std::fprintf(stderr, "alignment of paragraph %d differs\n", int(i));
            std::abort();
        }
        QVector<const brivex::rtf::CharFormat *> fa, fb;
        for (const auto &r : a.runs)
            for (qsizetype k = 0; k < r.text.size(); ++k)
                fa.append(&r.fmt);
        for (const auto &r : b.runs)
            for (qsizetype k = 0; k < r.text.size(); ++k)
                fb.append(&r.fmt);
        for (qsizetype k = 0; k < fa.size(); ++k) {
            const auto &x = *fa[k];
            const auto &y = *fb[k];
            if (x.bold != y.bold || x.italic != y.italic || x.underline != y.underline ||
                x.strike != y.strike || x.color != y.color || x.size != y.size) {
                std::fprintf(stderr, "format of character %d in paragraph %d differs\n%s\n", int(k),
                             int(i), out.constData());
                std::abort();
            }
        }
    }
    return 0;
}
