#pragma once

#include <QString>

namespace quarin {

// The help page of a numeric topic in a language: the program folder's
// help/<language folder>/<topic>.html, else that folder's index.html, else
// the German page of the topic or the German index. Empty when the program
// folder holds no help at all.
QString HelpPagePath(const QString& programFolder, const QString& languageCode, int topic);

// The folder of the current language's help pages (what the application's
// help file was on the original platform).
QString HelpFolder(const QString& programFolder, const QString& languageCode);

}  // namespace quarin
