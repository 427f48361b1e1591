// Runs files (or every file of folders) through the fuzz target: the corpus
// replay of the normal build, without libFuzzer.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

// The fuzz target linked into this program supplies the definition.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Exits with 2 on an unreadable file and 1 when no input was found; a failing input aborts inside
// the target.
int main(int argc, char **argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QStringList paths;
        if (QFileInfo(arg).isDir()) {
            // Files in subfolders are read as well.
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                paths << it.next();
        } else {
            paths << arg;
        }
        // Sorting each argument's files keeps the replay order the same from run to run.
        paths.sort();
        for (const QString &p : paths) {
            QFile f(p);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(p));
                return 2;
            }
            const QByteArray data = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.constData()),
                                   size_t(data.size()));
            ++files;
        }
    }
    std::printf("%d inputs read\n", files);
    // Zero inputs counts as failure, so an empty or wrong corpus path is noticed.
    return files > 0 ? 0 : 1;
}
