/*
 * Keeps log lines in memory, shortening a line that begins with the page break mark to the mark
 * alone.
 */
#include "base/transfer_log.h"

namespace quarin {

void MemoryTransferLog::LogLine(const QString& text) {
    if (!text.isEmpty() && text.front() == QChar(kPageBreakMark)) {
        lines_.append(QString(QChar(kPageBreakMark)));
    } else {
        lines_.append(text);
    }
    ++count_;
}

void MemoryTransferLog::ClearLog() {
    lines_.clear();
    count_ = 0;
}

}  // namespace quarin
