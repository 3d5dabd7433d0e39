#pragma once

#include <QString>
#include <vector>

#include "lang/text_file.h"

// The language text files of data/lang, one per window (format in
// data/lang/README.md), checked for what the language database can hold.
namespace quarin::mkdata {

// Every "*.tsv" of the folder, sorted by name. Raises SourceError naming the
// file and line for a malformed file, a group other than "W" or "R", a
// window, key, caption or text longer than its field, or a window given by
// two files (window names match ignoring letter case).
std::vector<LanguageTextFile> ReadLanguageFolder(const QString& folder);

// The same checks for one parsed file.
void CheckLanguageFile(const QString& path, const LanguageTextFile& file);

}  // namespace quarin::mkdata
