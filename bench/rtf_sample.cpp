// Writes the formatted letter of the RTF benchmarks to a file, or one of
// the documents that are hard to open (HeavyRtf.h).
//   ./build/rtf_sample /tmp/brief.rtf [bytes]      (default 1 MB)
//   ./build/rtf_sample --heavy fonts|paragraph|groups|large /tmp/x.rtf
#include "HeavyRtf.h"
#include "RtfSample.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: rtf_sample FILE [BYTES]\n");
        return 2;
    }
    const bool heavy = argc > 3 && QByteArray(argv[1]) == "--heavy";
    const char *path = heavy ? argv[3] : argv[1];
    QByteArray rtf;
    if (heavy) {
        rtf = brivex::bench::heavyDocument(argv[2]);
        if (rtf.isEmpty()) {
            std::fprintf(stderr, "rtf_sample: no such document: %s\n", argv[2]);
            return 2;
        }
    } else {
        const qsizetype bytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1024 * 1024;
        rtf = brivex::bench::formattedDocument(bytes);
    }
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::WriteOnly) || f.write(rtf) != rtf.size() || !f.flush()) {
        std::fprintf(stderr, "rtf_sample: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
