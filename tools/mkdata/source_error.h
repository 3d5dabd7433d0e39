#pragma once

#include <QString>
#include <stdexcept>

namespace quarin::mkdata {

// A source file of the shipped data that cannot be used; the message names
// the file and line, and the build fails with it.
class SourceError : public std::runtime_error {
public:
    explicit SourceError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

}  // namespace quarin::mkdata
