#include "core/foundation/modGlobal.h"

#include "core/foundation/ErrorHandling.h"
#include "core/foundation/SystemReport.h"
#include "core/platform/AppError.h"
#include "core/platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace brivex {

namespace {
int g_failingWrites = 0;

// A write that did not reach the disk is reported, naming the file.
void throwWriteFailure() {
    const ini::WriteFailure f = ini::lastWriteFailure();
    if (f.number)
        throw AppError(f.number, f.text);
}
} // namespace

void modGlobalSeams::setFailingIniWrites(int errorNumber) { g_failingWrites = errorNumber; }

QString joinPath(const QString &folder, const QString &name) {
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + QDir::separator() + name;
}

void INISetValue(const QString &file, const QString &section, const QString &key,
                 const QString &value) {
    auto body = [&] {
        if (g_failingWrites)
            throw AppError(g_failingWrites);
        if (!ini::writeString(file, section, key, value))
            throwWriteFailure();
    };
    if (ErrorLogBusy()) {
        tryStep(body);
        return;
    }
    trapErrors(QStringLiteral("modGlobal-INISetValue"), body);
}

QString INIGetValue(const QString &file, const QString &section, const QString &key) {
    QString result;
    trapErrors(QStringLiteral("modGlobal-INIGetValue"), [&] {
        QString buffer;
        const int n = ini::getString(file, section, key, QString(), buffer, IniValueBuffer);
        result = buffer.left(n);
    });
    return result;
}

void INIDeleteSection(const QString &file, const QString &section) {
    if (!ini::deleteSection(file, section))
        throwWriteFailure();
}

void INISetArray(const QString &file, const QString &section, IniSlots lines) {
    trapErrors(QStringLiteral("modGlobal-INISetArray"), [&] {
        if (lines.empty()) {
            INIDeleteSection(file, section);
            throw AppError(err::InvalidArgument);
        }
        QString text;
        for (int i = lines.lower; i <= lines.upper; ++i) {
            text += lines[i];
            text += QChar(0);
        }
        text.chop(1);
        // The section's lines are replaced in one change: the file is never
        // written without the section.
        if (!ini::writeSection(file, section, text))
            throwWriteFailure();
    });
}

void INIGetArray(const QString &file, const QString &section, IniSlots lines) {
    tryStep([&] {
        QString buffer;
        const int n = ini::getSection(file, section, buffer, IniSectionBuffer);
        const QString text = buffer.left(n);
        if (text.isEmpty())
            return;
        qsizetype p = 0;
        int i = 1;
        while (p < n) {
            const qsizetype nul = text.indexOf(QChar(0), p);
            if (nul < 0)
                break; // a last piece cut by the buffer
            if (i >= lines.lower && i <= lines.upper)
                lines[i] = text.mid(p, nul - p);
            ++i;
            p = nul + 1;
        }
    });
}

void INISetArray(const QString &file, const QString &section, QStringList &lines) {
    // Slot k is element k - 1.
    std::vector<QString> cells(std::size_t(lines.size()) + 1);
    for (qsizetype k = 0; k < lines.size(); ++k)
        cells[std::size_t(k) + 1] = lines[k];
    INISetArray(file, section, IniSlots{cells.data(), 1, int(lines.size())});
}

void INIGetArray(const QString &file, const QString &section, QStringList &lines) {
    std::vector<QString> cells(std::size_t(lines.size()) + 1);
    for (qsizetype k = 0; k < lines.size(); ++k)
        cells[std::size_t(k) + 1] = lines[k];
    INIGetArray(file, section, IniSlots{cells.data(), 1, int(lines.size())});
    for (qsizetype k = 0; k < lines.size(); ++k)
        lines[k] = cells[std::size_t(k) + 1];
}

bool FileExists(const QString &path) {
    try {
        if (path.isEmpty())
            return false;
        const QFileInfo info(path);
        const QString name = info.fileName();
        if (!name.contains(u'*') && !name.contains(u'?'))
            return info.isFile() && !info.isHidden();
        // A pattern in the last part: any matching ordinary, visible file.
        QString rx;
        for (QChar c : name) {
            if (c == u'*')
                rx += QStringLiteral(".*");
            else if (c == u'?')
                rx += u'.';
            else
                rx += QRegularExpression::escape(QString(c));
        }
        const QRegularExpression re(QRegularExpression::anchoredPattern(rx));
        const QDir dir = info.dir();
        if (!dir.exists())
            return false;
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo &e : entries)
            if (!e.isHidden() && re.match(e.fileName()).hasMatch())
                return true;
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace brivex
