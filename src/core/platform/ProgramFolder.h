#pragma once
// Where the program's files live. Nothing else builds these paths.
#include <QString>

namespace brivex {

// The program folder (data files, help, agreement): BRIVEX_HOME when set;
// otherwise the executable's folder when a file "brivex.portable" stands
// beside the executable (a portable copy, or a Windows installation's folder
// copied over); otherwise $XDG_DATA_HOME/Brivex (~/.local/share/Brivex).
// Created when missing. No trailing separator. Nothing else decides it.
QString programFolder();
// The rule behind programFolder(), from the value of BRIVEX_HOME, the
// executable's folder and the value of XDG_DATA_HOME ("" for unset). Creates
// nothing.
QString programFolderFrom(const QString &brivexHome, const QString &exeDir,
                          const QString &xdgDataHome);
// What chose the program folder, as the messages say it ("die
// Umgebungsvariable BRIVEX_HOME", "die Datei \"...brivex.portable\" neben dem
// Programm"), "" for the user's data folder; by the same rule as
// programFolderFrom, and for this run.
QString programFolderChosenBy(const QString &brivexHome, const QString &exeDir);
QString programFolderChosenBy();
// The folder the program keeps its data in when neither BRIVEX_HOME nor a
// portable copy says otherwise: $XDG_DATA_HOME/Brivex (~/.local/share/Brivex).
QString userDataFolder();
// True when a file can be created in folder (tried, not guessed from the
// permission bits).
bool folderWritable(const QString &folder);
// programFolder() joined with a file name.
QString programFile(const QString &name);
// The folder of the shipped resources (the "Windows folder" of the program:
// MEDIA/Chimes.wav lives below it): BRIVEX_RESOURCES when set, else
// <executable's folder>/../share/brivex (installed), else the folder
// "resources" beside the executable (a portable copy, the build tree).
QString resourceFolder();
// The per-user cache folder: $XDG_CACHE_HOME/brivex (~/.cache/brivex). Its
// path, without creating the folder.
QString userCacheFolderPath();
// The per-user settings folder: $XDG_CONFIG_HOME/Brivex (~/.config/Brivex).
QString userConfigFolder();
// Its path, without creating the folder.
QString userConfigFolderPath();
// The temporary folder, with a trailing separator.
QString tempFolder();

} // namespace brivex
