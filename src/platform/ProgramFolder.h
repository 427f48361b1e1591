#pragma once
// Where the program's files live. Nothing else builds these paths.
#include <QString>

namespace brivex {

// The program folder (data files, help, agreement): BRIVEX_HOME when set;
// otherwise the executable's folder when it is writable; otherwise
// $XDG_DATA_HOME/Brivex. Created when missing. No trailing separator.
QString programFolder();
// The folder the program keeps its data in when the executable's folder
// cannot be written: $XDG_DATA_HOME/Brivex (~/.local/share/Brivex).
QString userDataFolder();
// True when a file can be created in folder (tried, not guessed from the
// permission bits).
bool folderWritable(const QString &folder);
// programFolder() joined with a file name.
QString programFile(const QString &name);
// The folder of the shipped resources (the "Windows folder" of the program:
// MEDIA/Chimes.wav lives below it): BRIVEX_RESOURCES when set, else the
// resources folder beside the executable or in the source tree.
QString resourceFolder();
// The per-user settings folder: $XDG_CONFIG_HOME/Brivex (~/.config/Brivex).
QString userConfigFolder();
// Its path, without creating the folder.
QString userConfigFolderPath();
// The temporary folder, with a trailing separator.
QString tempFolder();

} // namespace brivex
