// Fuzz target for the INI engine: any bytes read as a file must give a
// document that writes back to itself, and every edit keeps its promise: a
// value or a whole section written reads back as written, a section removed
// and written again leaves every other line (a second copy of that section
// included) as it was.
#include "core/formats/IniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using brivex::IniDocument;

namespace {

[[noreturn]] void fail(const char *what, const IniDocument &doc) {
    std::fprintf(stderr, "%s\n---\n%s\n", what,
                 doc.toBytes().toPercentEncoding(" =[]").constData());
    std::abort();
}

// The lines of doc outside its first section of that name (header included).
QStringList outside(const IniDocument &doc, const QString &section) {
    QStringList out;
    const QStringList &lines = doc.lines();
    bool in = false, seen = false;
    const QString folded = section.trimmed().toCaseFolded();
    for (const QString &l : lines) {
        // A header as the engine reads one: "[" after blanks and tabs only.
        qsizetype i = 0;
        while (i < l.size() && (l[i] == u' ' || l[i] == u'\t'))
            ++i;
        const QString t = l.mid(i);
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
            in = !seen && name.toCaseFolded() == folded;
            if (in) {
                seen = true;
                continue;
            }
        }
        if (!in)
            out << l;
    }
    return out;
}

// Whether the engine reads bytes as Windows-1252 (what it writes).
bool takenForAnsi(const QByteArray &bytes) {
    return brivex::ini::decodeText(bytes) == brivex::ini::decodeAnsi(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray in =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    IniDocument doc = IniDocument::fromBytes(in);

    // What is written reads back as the same lines.
    const QByteArray bytes = doc.toBytes();
    if (IniDocument::fromBytes(bytes).lines() != doc.lines())
        fail("the written file reads back otherwise", doc);

    // Names and texts for the edits come from the file itself.
    const QStringList names = doc.sectionNames();
    const QString section = names.isEmpty() ? QStringLiteral("S") : names.first();
    for (const QString &name : names) {
        const QStringList lines = doc.sectionLines(name);
        for (const QString &key : doc.keyNames(name)) {
            (void)doc.value(name, key);
            break;
        }
        (void)lines;
    }

    // A whole section written reads back as written (its empty lines left
    // out, characters outside Windows-1252 as "?").
    QStringList body = doc.lines().mid(0, 8);
    body << QStringLiteral("[kein Kopf") << QString(QChar(0)) << QStringLiteral("a\r\nb");
    IniDocument edited = doc;
    const QStringList before = outside(edited, section);
    edited.removeSection(section);
    edited.setSectionLines(section, body);
    QStringList expected;
    for (const QString &l : body)
        if (!l.isEmpty())
            expected << brivex::ini::ansiRepertoire(l);
    if (edited.sectionLines(section) != expected)
        fail("a written section reads back otherwise", edited);
    // Everything else stays, a second copy of the section included.
    if (outside(edited, section) != before)
        fail("a rewrite changed lines outside its section", edited);
    // A file read back as it was written, unless its Windows-1252 bytes
    // happen to be valid UTF-8 ("Ã¼" written is read as "ü": the engine takes
    // such a file for one from a Linux editor).
    const QByteArray written = edited.toBytes();
    const IniDocument again = IniDocument::fromBytes(written);
    if (takenForAnsi(written) && again.sectionLines(section) != expected)
        fail("a written section reads back otherwise from the file", edited);

    // A value written reads back as written.
    const QString value = body.isEmpty() ? QString() : body.first();
    IniDocument keyed = doc;
    if (keyed.setValue(section, QStringLiteral("Schl\u00fcssel"), value)) {
        const QString back = keyed.value(section, QStringLiteral("SCHL\u00dcSSEL"));
        const QString want = brivex::ini::ansiRepertoire(value);
        if (back != want && back != want.trimmed())
            fail("a written value reads back otherwise", keyed);
        const QByteArray keyedBytes = keyed.toBytes();
        if (takenForAnsi(keyedBytes) &&
            IniDocument::fromBytes(keyedBytes).value(section, QStringLiteral("schl\u00fcssel")) !=
                back)
            fail("a written value reads back otherwise from the file", keyed);
    }
    return 0;
}
