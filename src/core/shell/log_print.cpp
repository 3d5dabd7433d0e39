/*
 * Splits log lines into printed pages by appending to the last page and opening a new one when
 * needed.
 */
#include "shell/log_print.h"

#include "base/transfer_log.h"

namespace quarin {

std::vector<QStringList> LogPrintPages(const QStringList& lines, int linesPerPage) {
    std::vector<QStringList> pages(1);
    const auto add = [&](const QString& line) {
        // Tested before appending, so an exactly full last page leaves no empty one behind. Zero
        // or less means no limit.
        if (linesPerPage > 0 && pages.back().size() >= linesPerPage)
            pages.emplace_back();
        pages.back().append(line);
    };
    for (int i = 0; i < 3; ++i)
        add(QString());
    for (const QString& line : lines) {
        if (!line.isEmpty() && line.front() == QChar(kPageBreakMark)) {
            pages.emplace_back();
            continue;
        }
        add(QStringLiteral("     ") + line);
    }
    return pages;
}

}  // namespace quarin
