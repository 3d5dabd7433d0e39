#pragma once

#include <QString>
#include <QStringView>

namespace quarin::reports {

// "\PC" page count, "\PN" page number, "\CN" copy name, replaced in one pass
// from left to right: replaced text is never scanned again, so a copy name
// that itself contains "\CN" cannot make the replacement loop.
QString ReplacePagePlaceholders(QStringView text, int pageCount, int pageNumber,
                                const QString& copyName);

}  // namespace quarin::reports
