// Reads an RTF file with our reader and prints its plain text (UTF-8, one
// line a paragraph) to stdout: our side of the whole-process comparison with
// `unrtf --text` on the same file.
//   ./build/rtf_sample /tmp/brief.rtf
//   /usr/bin/time -v ./build/rtf2text /tmp/brief.rtf >/dev/null
//   /usr/bin/time -v unrtf --text /tmp/brief.rtf >/dev/null
// Links Qt Core only. The file is mapped, not copied, and the text goes out
// through one fixed buffer as the reader hands it over.
#include "core/formats/Rtf.h"

#include <QFile>
#include <QStringEncoder>

#include <cstdio>

namespace {

class TextOut final : public brivex::rtf::ReadSink {
  public:
    void run(const QChar *text, qsizetype n, const brivex::rtf::CharFormat &) override {
        while (n > 0) {
            const qsizetype part = std::min<qsizetype>(n, Chunk);
            if (m_end + m_enc.requiredSpace(part) > m_buf + sizeof m_buf)
                flush();
            m_end = m_enc.appendToBuffer(m_end, QStringView(text, part));
            text += part;
            n -= part;
        }
    }
    void paragraph(int, const brivex::rtf::CharFormat &) override {
        if (m_end == m_buf + sizeof m_buf)
            flush();
        *m_end++ = '\n';
    }
    bool finish() {
        flush();
        return m_ok && std::fflush(stdout) == 0;
    }

  private:
    static constexpr qsizetype Chunk = 4096; // characters encoded at a time
    void flush() {
        if (std::fwrite(m_buf, 1, size_t(m_end - m_buf), stdout) != size_t(m_end - m_buf))
            m_ok = false;
        m_end = m_buf;
    }
    QStringEncoder m_enc{QStringEncoder::Utf8};
    char m_buf[64 * 1024];
    char *m_end = m_buf;
    bool m_ok = true;
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rtf2text FILE.rtf\n");
        return 2;
    }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "rtf2text: cannot open %s\n", argv[1]);
        return 1;
    }
    const qint64 size = f.size();
    QByteArray data;
    if (uchar *mapped = size > 0 ? f.map(0, size) : nullptr)
        data = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(size));
    else
        data = f.readAll();                   // not a mappable file (a pipe, say)
    std::setvbuf(stdout, nullptr, _IONBF, 0); // our own buffer is enough
    TextOut out;
    brivex::rtf::read(data, out);
    return out.finish() ? 0 : 1;
}
