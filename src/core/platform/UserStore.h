#pragma once
// The per-user program settings store: one INI file per application title
// under userConfigFolder() ("<title>.ini"), a group per section, one key per
// value name. Read and written through QSettings on every call; nothing is
// kept open. Booleans are stored as "True" / "False".
#include <QString>

namespace brivex {

// The application title the program keys its store by.
inline const QString AppTitle = QStringLiteral("Brivex 1.4");

// Path of the store file of an application title.
QString userStorePath(const QString &appName = AppTitle);

// The stored text, or def when the value (or the whole store) is missing.
QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &def = QString());
// Stores the text (creating folder, file and section as needed).
void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value);
// Removes one value, or the whole section when key is empty. Missing entries
// are passed over.
void DeleteSetting(const QString &appName, const QString &section, const QString &key = QString());

// A store that could not be written (its folder read-only or missing, the
// disk full): the German text that says so and names the folder, handed out
// once per run (empty before a failure and after it was taken). What could
// not be written stays readable for the rest of the run.
QString takeStoreWriteFailure();
// Forgets a failure, told or not (tests).
void resetStoreWriteFailure();

// Booleans as the store keeps them.
QString boolText(bool value); // "True" / "False"
// "True"/"False" in any case, or a number (non-zero is true); def otherwise.
bool textToBool(const QString &text, bool def = false);
void SaveSettingBool(const QString &appName, const QString &section, const QString &key,
                     bool value);
bool GetSettingBool(const QString &appName, const QString &section, const QString &key,
                    bool def = false);

// The same functions under the store's own name.
namespace UserStore {
using brivex::DeleteSetting;
using brivex::GetSetting;
using brivex::GetSettingBool;
using brivex::SaveSetting;
using brivex::SaveSettingBool;
} // namespace UserStore

} // namespace brivex
