/*
 * Stores settings in one INI file per application name in the user's config folder, with each
 * section and key turned into one "section/key" entry. Every call opens its own QSettings on that
 * file, and the writing calls sync before they return, so the change is on disk afterwards. The
 * Bool variants store the text "True" or "False" and read these words in any case, or any number.
 */
#include "platform/UserStore.h"

#include "platform/ProgramFolder.h"

#include <QSettings>
#include <QStringList>

namespace brivex {

namespace {

// The section name and the value name as one QSettings key; "/" and "\" would
// split the key into groups, so they are kept as plain characters by QSettings'
// own escaping of the group name.
QString fullKey(const QString &section, const QString &key) {
    // Slashes and backslashes become underscores, so the entry stays one level deep: for example,
    // section "Fenster/1" with key "x" gives "Fenster_1/x".
    QString s = section, k = key;
    s.replace(u'/', u'_').replace(u'\\', u'_');
    k.replace(u'/', u'_').replace(u'\\', u'_');
    return s + QLatin1Char('/') + k;
}

} // namespace

QString userStorePath(const QString &appName) {
    QString name = appName;
    // The same replacement keeps the application name a single file name inside the config folder.
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return userConfigFolder() + QLatin1Char('/') + name + QStringLiteral(".ini");
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &def) {
    QSettings s(userStorePath(appName), QSettings::IniFormat);
    const QVariant v = s.value(fullKey(section, key));
    // A value that is missing returns def as given.
    if (!v.isValid())
        return def;
    // An unquoted value with commas (a hand-edited file) reads as a list.
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value) {
    QSettings s(userStorePath(appName), QSettings::IniFormat);
    s.setValue(fullKey(section, key), value);
    s.sync();
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key) {
    QSettings s(userStorePath(appName), QSettings::IniFormat);
    // An empty key removes the whole section, which is cleaned the same way fullKey cleans it.
    if (key.isEmpty()) {
        QString g = section;
        g.replace(u'/', u'_').replace(u'\\', u'_');
        s.remove(g);
    } else {
        s.remove(fullKey(section, key));
    }
    s.sync();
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
    // The default goes in as text, so a missing value reads back as def through textToBool.
    return textToBool(GetSetting(appName, section, key, boolText(def)), def);
}

} // namespace brivex
