#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "base/prompter.h"

namespace quarin::test {

// Plays queued answers and records every text it was shown or asked. A
// question without a queued answer fails the test, so no question goes
// unnoticed.
class ScriptedPrompter final : public Prompter {
public:
    struct Entry {
        QString kind;  // "error", "info", "question", "text", "open", "save"
        QString text;
    };

    void QueueYesNo(bool answer) { yesNo_.push_back(answer); }
    void QueueText(const QString& answer) { texts_.push_back(answer); }
    void QueueFile(const QString& path) { files_.push_back(path); }

    void ShowError(const QString& text) override;
    void ShowInfo(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    QString AskText(const QString& title, const QString& prompt,
                    const QString& defaultText) override;
    QString ChooseOpenFile(const QString& title, const QString& filter,
                           const QString& folder) override;
    QString ChooseSaveFile(const QString& title, const QString& filter,
                           const QString& proposedPath) override;

    const std::deque<Entry>& Log() const { return log_; }
    QStringList Texts(const QString& kind) const;
    bool AllAnswersUsed() const { return yesNo_.empty() && texts_.empty() && files_.empty(); }
    // The default text of every text input, in order.
    const QStringList& TextDefaults() const { return textDefaults_; }

private:
    std::deque<bool> yesNo_;
    std::deque<QString> texts_;
    std::deque<QString> files_;
    std::deque<Entry> log_;
    QStringList textDefaults_;
};

}  // namespace quarin::test
