/*
 * Provides the program's spell engine: spell::engine creates a HunspellEngine for de_DE on first
 * use, and setEngine can replace it. Loading is lazy: the first call of available, isCorrect,
 * suggestions or addToPersonal runs load once. load opens the .aff and .dic pair, sets up coders
 * for the dictionary's encoding and adds each word of the personal file. Words go to Hunspell in
 * that encoding and suggestions come back decoded, while the personal list is rewritten whole in
 * UTF-8 on each addition.
 */
#include "platform/HunspellEngine.h"

#include "core/platform/ProgramFolder.h"
#include "core/platform/RegularFile.h"
#include "core/platform/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <hunspell/hunspell.hxx>

namespace brivex {

namespace spell {
namespace {
std::unique_ptr<SpellEngine> g_engine;
}

SpellEngine &engine() {
    // Made on first use with the default folder, German and the user's list, unless setEngine has
    // already put another engine in place.
    if (!g_engine)
        g_engine = std::make_unique<HunspellEngine>(HunspellEngine::defaultFolder(),
                                                    QStringLiteral("de_DE"),
                                                    HunspellEngine::defaultPersonalFile());
    return *g_engine;
}

void setEngine(std::unique_ptr<SpellEngine> e) { g_engine = std::move(e); }
} // namespace spell

HunspellEngine::HunspellEngine(QString folder, QString language, QString personalFile)
    : m_folder(std::move(folder)), m_language(std::move(language)),
      m_personalFile(std::move(personalFile)) {}

HunspellEngine::~HunspellEngine() = default;

QString HunspellEngine::defaultFolder() { return QStringLiteral("/usr/share/hunspell"); }

QString HunspellEngine::defaultPersonalFile() {
    return userConfigFolder() + QStringLiteral("/Benutzer.dic");
}

bool HunspellEngine::load() {
    // m_tried makes loading a single attempt: once it has failed, later calls report false without
    // looking at the files again.
    if (m_tried)
        return bool(m_hunspell);
    m_tried = true;
    const QString aff = m_folder + QLatin1Char('/') + m_language + QStringLiteral(".aff");
    const QString dic = m_folder + QLatin1Char('/') + m_language + QStringLiteral(".dic");
    if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
        return false;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                            QFile::encodeName(dic).constData());
    const QByteArray enc = QByteArray::fromStdString(m_hunspell->get_dict_encoding());
    // A dictionary that names no encoding is read as ISO-8859-1, and a name Qt does not know also
    // falls back to Latin-1.
    m_encoder = QStringEncoder(enc.isEmpty() ? "ISO-8859-1" : enc.constData());
    m_decoder = QStringDecoder(enc.isEmpty() ? "ISO-8859-1" : enc.constData());
    if (!m_encoder.isValid())
        m_encoder = QStringEncoder(QStringEncoder::Latin1);
    if (!m_decoder.isValid())
        m_decoder = QStringDecoder(QStringDecoder::Latin1);

    QByteArray personal;
    if (readRegularFile(m_personalFile, personal) == ReadResult::Ok) {
        const QString all = QString::fromUtf8(personal);
        // Blank lines and repeated words are skipped, so each word enters the list and Hunspell
        // only once.
        for (QString w : all.split(QLatin1Char('\n'))) {
            w = w.trimmed();
            if (w.isEmpty() || m_personal.contains(w))
                continue;
            m_personal.append(w);
            m_hunspell->add(encode(w));
        }
    }
    return true;
}

std::string HunspellEngine::encode(const QString &word) {
    return QByteArray(m_encoder.encode(word)).toStdString();
}

QString HunspellEngine::decode(const std::string &bytes) {
    return m_decoder.decode(QByteArray::fromStdString(bytes));
}

bool HunspellEngine::available() { return load(); }

bool HunspellEngine::isCorrect(const QString &word) {
    if (!load())
        return true;
    if (m_personal.contains(word))
        return true;
    return m_hunspell->spell(encode(word));
}

QStringList HunspellEngine::suggestions(const QString &word) {
    QStringList out;
    if (!load())
        return out;
    for (const std::string &s : m_hunspell->suggest(encode(word)))
        out.append(decode(s));
    return out;
}

bool HunspellEngine::addToPersonal(const QString &word, QString *error) {
    const QString w = word.trimmed();
    if (w.isEmpty())
        return true;
    // Hunspell learns the word only when loaded, but the list gains it in any case, and the whole
    // list is written out so the file matches it.
    if (load() && !m_personal.contains(w))
        m_hunspell->add(encode(w));
    if (!m_personal.contains(w))
        m_personal.append(w);
    QByteArray bytes;
    for (const QString &p : m_personal)
        bytes += p.toUtf8() + '\n';
    // The result is that of writeFileSafely, which is given error.
    return writeFileSafely(m_personalFile, bytes, error);
}

} // namespace brivex
