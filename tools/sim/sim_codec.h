#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quarin::sim {

// The instruments speak Windows-1252. Fixtures are written in UTF-8 so they
// stay readable; every text value is converted to the instrument's bytes on
// load. A character the instrument cannot show has no byte: nullopt.
std::optional<QByteArray> ToInstrumentBytes(const QString& text);

// Transcript form of raw bytes: printable ASCII as it stands, a backslash
// doubled, CR LF TAB as \r \n \t, every other byte as \xHH.
QByteArray EscapeBytes(const QByteArray& bytes);

}  // namespace quarin::sim
