#pragma once

#include <QString>
#include <vector>

#include "mkdata/language_source.h"
#include "mkdata/template_source.h"

// Writes the databases the program ships, each replacing an older copy only
// once it is complete.
namespace quarin::mkdata {

void WriteEmptyMainDatabase(const QString& path);
void WriteSystemDatabase(const QString& path, const std::vector<TemplateEntry>& templates);
void WriteLanguageDatabase(const QString& path, const std::vector<LanguageTextFile>& files);

}  // namespace quarin::mkdata
