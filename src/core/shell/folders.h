#pragma once

#include <QString>

namespace quarin {

struct GlobalConfig;
class UserSettings;

// Names of the shipped files, in one place.
inline constexpr auto kMainDatabaseDefaultName = "QUARIN18.ABS";
inline constexpr auto kEmptyMainDatabaseName = "QUARINNEW.ABS";
inline constexpr auto kSystemDatabaseName = "Quarin_sys_18.abs";
inline constexpr auto kLanguageDatabaseName = "Quarin_lang_18.abs";

// Joins a folder and a name with exactly one "/" between them.
QString JoinPath(const QString& folder, const QString& name);
// The folder with exactly one trailing "/".
QString WithTrailingSeparator(const QString& folder);

// The folder that holds config.ini, sys/, data/QUARINNEW.ABS and the help
// pages: $QUARIN_PROGRAM_DIR, else the executable's folder when it holds
// sys/, else <prefix>/share/quarin beside the executable's bin folder.
QString LocateProgramFolder();

// Where the shipped empty main database lives inside a program folder.
QString EmptyMainDatabasePath(const QString& programFolder);

// The process's folders apart from the data ones: program, temp, documents,
// program files, application data. Creates the temp folder (mode 0700).
void ResolveBaseFolders(GlobalConfig& config);

// Fills the data folders and database paths from the user settings, creates
// missing folders and refreshes the per-user system and language databases
// from ProgramFolder/sys: replaced in mode 1, copied only when missing in
// modes 2 and 3. Expects ResolveBaseFolders to have run.
void ResolveFolders(GlobalConfig& config, const UserSettings& settings);

}  // namespace quarin
