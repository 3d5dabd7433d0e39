#pragma once

#include <QByteArray>
#include <QString>

namespace quarin::reports {

// Report scripts and template files come from Windows as ANSI text; a file
// that is valid UTF-8 (as editors write today) is read as such.
QString DecodeReportText(const QByteArray& bytes);

}  // namespace quarin::reports
