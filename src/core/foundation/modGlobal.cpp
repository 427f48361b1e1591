#include "core/foundation/modGlobal.h"

#include "core/formats/IniFile.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/SystemReport.h"
#include "core/platform/AppError.h"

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
        // The slots go to the engine as lines, not as a text with a NUL after
        // each: a NUL inside a line (a file damaged or edited by hand) is
        // then part of that line, not the end of it.
        QStringList written;
        for (int i = lines.lower; i <= lines.upper && !lines[i].isEmpty(); ++i)
            written << lines[i];
        // The section's lines are replaced in one change: the file is never
        // written without the section.
        if (!ini::writeSectionLines(file, section, written))
            throwWriteFailure();
    });
}

void INIGetArray(const QString &file, const QString &section, IniSlots lines) {
    tryStep([&] {
        // As through the section buffer, every line followed by a NUL: a
        // line that no longer fits whole ends what is read. A NUL inside a
        // line stays in it; a line of nothing but NULs is no line.
        QStringList read;
        qsizetype used = 0;
        for (const QString &l : ini::readSection(file, section)) {
            if (QString(l).remove(QChar(0)).isEmpty())
                continue;
            read << l;
            used += l.size() + 1;
        }
        if (used + 1 > IniSectionBuffer) {
            qsizetype fits = 0, room = IniSectionBuffer - 2;
            for (const QString &l : read) {
                if (l.size() + 1 > room)
                    break;
                room -= l.size() + 1;
                ++fits;
            }
            read = read.mid(0, fits);
        }
        int i = 1;
        for (const QString &l : read) {
            if (i >= lines.lower && i <= lines.upper)
                lines[i] = l;
            ++i;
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
