#include "core/platform/UserStore.h"

#include "core/platform/ProgramFolder.h"
#include "core/platform/RegularFile.h"

#include <QDir>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <optional>

namespace brivex {

namespace {

// The section name and the value name as one QSettings key; "/" and "\" would
// split the key into groups, so they are kept as plain characters by QSettings'
// own escaping of the group name.
QString fullKey(const QString &section, const QString &key) {
    QString s = section, k = key;
    s.replace(u'/', u'_').replace(u'\\', u'_');
    k.replace(u'/', u'_').replace(u'\\', u'_');
    return s + QLatin1Char('/') + k;
}

struct Failure {
    bool failed = false;
    bool told = false;
};
Failure g_failure;

// What could not be written, by store file and key (no value: removed), so
// the rest of the run reads what it wrote.
QHash<QString, QHash<QString, std::optional<QString>>> g_unwritten;

// Only a regular file (or none) is handed to QSettings: it would wait for
// ever on a pipe in the store's place.
bool usable(const QString &path) {
    const FileKind kind = fileKind(path);
    return kind == FileKind::Missing || kind == FileKind::Regular;
}

void checkWritten(QSettings &s, const QString &path, const QString &key,
                  const std::optional<QString> &value) {
    s.sync();
    if (s.status() != QSettings::NoError) {
        g_failure.failed = true;
        g_unwritten[path].insert(key, value);
    } else if (g_unwritten.contains(path)) {
        g_unwritten[path].remove(key);
    }
}

} // namespace

QString takeStoreWriteFailure() {
    if (!g_failure.failed || g_failure.told)
        return QString();
    g_failure.told = true;
    return QStringLiteral("Die persönlichen Einstellungen von Brivex (zum Beispiel die "
                          "Firmenanschrift und die Fenstergröße) können im Ordner \"%1\" nicht "
                          "gespeichert werden: Der Ordner ist schreibgeschützt, nicht vorhanden "
                          "oder der Datenträger ist voll.\r"
                          "Änderungen an diesen Einstellungen gelten nur bis zum Programmende.")
        .arg(QDir::toNativeSeparators(userConfigFolderPath()));
}

void resetStoreWriteFailure() {
    g_failure = Failure();
    g_unwritten.clear();
}

QString userStorePath(const QString &appName) {
    QString name = appName;
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return userConfigFolder() + QLatin1Char('/') + name + QStringLiteral(".ini");
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &def) {
    const QString path = userStorePath(appName);
    const auto unwritten = g_unwritten.constFind(path);
    if (unwritten != g_unwritten.constEnd()) {
        const auto v = unwritten->constFind(fullKey(section, key));
        if (v != unwritten->constEnd())
            return v->value_or(def);
    }
    if (!usable(path))
        return def;
    QSettings s(path, QSettings::IniFormat);
    const QVariant v = s.value(fullKey(section, key));
    if (!v.isValid())
        return def;
    // An unquoted value with commas (a hand-edited file) reads as a list.
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value) {
    const QString path = userStorePath(appName);
    if (!usable(path)) {
        g_failure.failed = true;
        g_unwritten[path].insert(fullKey(section, key), value);
        return;
    }
    QSettings s(path, QSettings::IniFormat);
    s.setValue(fullKey(section, key), value);
    checkWritten(s, path, fullKey(section, key), value);
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key) {
    const QString path = userStorePath(appName);
    if (!usable(path))
        return;
    QSettings s(path, QSettings::IniFormat);
    if (key.isEmpty()) {
        QString g = section;
        g.replace(u'/', u'_').replace(u'\\', u'_');
        s.remove(g);
        s.sync();
        if (s.status() != QSettings::NoError)
            g_failure.failed = true;
        // What was held unwritten of the section goes with it.
        auto &held = g_unwritten[path];
        for (auto it = held.begin(); it != held.end();)
            it = it.key().startsWith(g + QLatin1Char('/')) ? held.erase(it) : std::next(it);
    } else {
        s.remove(fullKey(section, key));
        checkWritten(s, path, fullKey(section, key), std::nullopt);
    }
}

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

bool textToBool(const QString &text, bool def) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok)
        return d != 0;
    return def;
}

void SaveSettingBool(const QString &appName, const QString &section, const QString &key,
                     bool value) {
    SaveSetting(appName, section, key, boolText(value));
}

bool GetSettingBool(const QString &appName, const QString &section, const QString &key, bool def) {
    return textToBool(GetSetting(appName, section, key, boolText(def)), def);
}

} // namespace brivex
