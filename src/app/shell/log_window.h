#pragma once

#include <QDialog>

#include "base/transfer_log.h"

class QPlainTextEdit;
class QPrinter;

namespace quarin {

class LanguageService;
class Prompter;

// The log window "FormError": the transfer log's lines, to read, save as
// text or print.
class LogWindow final : public QDialog, public TransferLog {
    Q_OBJECT
public:
    LogWindow(const LanguageService& language, Prompter& prompter, QWidget* parent = nullptr);

    void LogLine(const QString& text) override;
    void ClearLog() override;
    int LogCount() const override { return log_.LogCount(); }
    QStringList Lines() const override { return log_.Lines(); }
    void ShowLog() override;

    // Writes the lines to a text file; false when it cannot be written.
    bool SaveTo(const QString& path) const;
    void PrintTo(QPrinter& printer) const;

private:
    void Save();
    void Print();

    const LanguageService& language_;
    Prompter& prompter_;
    MemoryTransferLog log_;
    QPlainTextEdit* text_;
};

}  // namespace quarin
