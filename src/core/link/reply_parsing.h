#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// Small conventions every instrument reply relies on.
namespace quarin {

// The text from `position` (1-based) up to the next ";" or the end, not
// trimmed; `position` moves past the ";". Past the end: empty.
QString NextField(QStringView text, int& position);

// Time stamp of a measurement record body: columns 4-5 year (+2000), 6-7
// month, 8-9 day, 10-11 hour, 12-13 minute; every part is limited to its
// range (the day also to the month's length), seconds are 0. Always valid.
QDateTime DecodeReplyDateTime(QStringView text);

// An instrument clock of 14 digits yyyyMMddhhnnss ("20" + the "R148" reply).
// Out-of-range parts are pulled into range; always valid.
QDateTime ParseClockText(QStringView text);

}  // namespace quarin
