#pragma once

#include <QString>
#include <QStringList>

namespace quarin {

// The log window's lines (imports, takeovers, read-outs). A line that starts
// with the control character 0x10 marks a page break for printing.
class TransferLog {
public:
    virtual ~TransferLog() = default;
    virtual void LogLine(const QString& text) = 0;
    virtual void ClearLog() = 0;
    virtual int LogCount() const = 0;
    virtual QStringList Lines() const = 0;
    // Shows the log modally in the program; a no-op elsewhere.
    virtual void ShowLog() = 0;
};

// The log's lines kept in memory; the window and the CLI both build on it.
class MemoryTransferLog : public TransferLog {
public:
    void LogLine(const QString& text) override;
    void ClearLog() override;
    int LogCount() const override { return count_; }
    QStringList Lines() const override { return lines_; }
    void ShowLog() override {}

private:
    QStringList lines_;
    int count_ = 0;
};

inline constexpr char16_t kPageBreakMark = 0x10;

}  // namespace quarin
