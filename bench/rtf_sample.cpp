// Writes the formatted letter of the RTF benchmarks to a file.
//   ./build/rtf_sample /tmp/brief.rtf [bytes]      (default 1 MB)
#include "RtfSample.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: rtf_sample FILE [BYTES]\n");
        return 2;
    }
    const qsizetype bytes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1024 * 1024;
    QFile f(QString::fromLocal8Bit(argv[1]));
    const QByteArray rtf = brivex::bench::formattedDocument(bytes);
    if (!f.open(QIODevice::WriteOnly) || f.write(rtf) != rtf.size() || !f.flush()) {
        std::fprintf(stderr, "rtf_sample: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
