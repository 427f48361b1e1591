#pragma once
// The formatted letter the RTF benchmarks read: paragraphs in several fonts,
// sizes, colours and styles, written by our own writer, so every program
// that reads it gets the same bytes for the same size.
#include "core/formats/Rtf.h"

#include <QStringList>

namespace brivex::bench {

// At least `bytes` of RTF (whole rounds of 200 paragraphs).
inline QByteArray formattedDocument(qsizetype bytes) {
    rtf::Document doc;
    const QStringList words = {QStringLiteral("Beschriftung"),  QStringLiteral("Fahrzeug"),
                               QStringLiteral("Schaufenster"),  QStringLiteral("Größe"),
                               QStringLiteral("120 mm"),        QStringLiteral("Folie"),
                               QStringLiteral("Preis 12,50 €"), QStringLiteral("Montage")};
    const QStringList fonts = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                               QStringLiteral("Courier New")};
    int n = 0;
    QByteArray out;
    while (true) {
        for (int p = 0; p < 200; ++p) {
            rtf::Paragraph para;
            para.align = p % 3;
            for (int r = 0; r < 12; ++r, ++n) {
                rtf::Run run;
                run.text = words[n % words.size()] + QLatin1Char(' ');
                run.fmt.font = fonts[n % fonts.size()];
                run.fmt.size = 8 + (n % 5) * 2;
                run.fmt.bold = n % 2;
                run.fmt.italic = n % 3 == 0;
                run.fmt.underline = n % 7 == 0;
                run.fmt.color = (n % 4 == 0) ? 255 : -1;
                para.runs << run;
            }
            doc.paragraphs << para;
        }
        out = rtf::write(doc, QStringLiteral("Arial"), 8);
        if (out.size() >= bytes)
            return out;
    }
}

} // namespace brivex::bench
