#pragma once

#include <QTextStream>

#include "base/program_end.h"
#include "base/progress.h"
#include "base/prompter.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "cli/console_texts.h"

namespace quarin::cli {

// The seams of a command run without windows: messages go to the console,
// every question is answered No unless the command was told otherwise (a
// script never agrees to anything it was not told to), text inputs are
// cancelled and file choices declined.
class ConsolePrompter final : public Prompter {
public:
    ConsolePrompter(QTextStream& out, QTextStream& err, const ConsoleTexts& texts)
        : out_(out), err_(err), texts_(texts) {}
    void ShowError(const QString& text) override;
    void ShowInfo(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    QString AskText(const QString& title, const QString& prompt,
                    const QString& defaultText) override;
    QString ChooseOpenFile(const QString& title, const QString& filter,
                           const QString& folder) override;
    QString ChooseSaveFile(const QString& title, const QString& filter,
                           const QString& proposedPath) override;

    // The answer every question gets (a command's --yes).
    void AnswerQuestions(bool yes) { answer_ = yes; }

private:
    QTextStream& out_;
    QTextStream& err_;
    const ConsoleTexts& texts_;
    bool answer_ = false;
};

// Progress titles and texts as lines on the error stream; positions are not shown.
class ConsoleProgress final : public Progress {
public:
    explicit ConsoleProgress(QTextStream& err) : err_(err) {}
    void StartProgress(const QString& title, bool cancellable) override;
    void ProgressText(const QString& text) override;
    void ProgressPosition(int) override {}
    void ProgressTotal(int) override {}
    bool ProgressCancelled() const override { return false; }
    void CloseProgress() override {}

private:
    QTextStream& err_;
};

// The transfer log printed when shown.
class ConsoleTransferLog final : public MemoryTransferLog {
public:
    explicit ConsoleTransferLog(QTextStream& out) : out_(out) {}
    void ShowLog() override;

private:
    QTextStream& out_;
};

// The seams of one command run, in the run's language: messages and the
// transfer log on the console, questions answered No unless told otherwise.
class ConsoleSession {
public:
    ConsoleSession(QTextStream& out, QTextStream& err);
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    const Services& GetServices() const { return services_; }
    const ConsoleTexts& Texts() const { return texts_; }
    QString Text(QStringView window, QStringView key) const { return services_.Text(window, key); }
    // Every question is answered so (default No).
    void AnswerQuestions(bool yes) { prompter_.AnswerQuestions(yes); }

private:
    ConsoleTexts texts_;
    ConsolePrompter prompter_;
    ConsoleProgress progress_;
    ConsoleTransferLog log_;
    RecordingProgramEnd end_;
    Services services_;
};

}  // namespace quarin::cli
