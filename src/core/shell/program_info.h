#pragma once

#include <QString>
#include <QStringList>

namespace quarin {

struct GlobalConfig;
struct Services;

// The version as the information window shows it: " TD6 Edition" appended
// in that edition.
QString ProgramVersionText(const GlobalConfig& config);

// The detail lines of "Programminfo": each translated label (window
// "FormAbout") padded with blanks to 20 characters, then its value.
QStringList ProgramInfoLines(const GlobalConfig& config, const Services& services);

}  // namespace quarin
