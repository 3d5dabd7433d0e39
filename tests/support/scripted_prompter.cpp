/*
 * Answers the program's dialogs from queues filled by the test and logs each call before
 * answering, so even an unexpected one shows up in the log. Yes/no answers, texts and file paths
 * have separate queues, each used up from the front.
 */
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace quarin::test {

void ScriptedPrompter::ShowError(const QString& text) {
    log_.push_back({QStringLiteral("error"), text});
}

void ScriptedPrompter::ShowInfo(const QString& text) {
    log_.push_back({QStringLiteral("info"), text});
}

bool ScriptedPrompter::AskYesNo(const QString& text) {
    log_.push_back({QStringLiteral("question"), text});
    if (yesNo_.empty()) {
        // ADD_FAILURE does not stop the test, so a value must still be returned.
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool answer = yesNo_.front();
    yesNo_.pop_front();
    return answer;
}

QString ScriptedPrompter::AskText(const QString& title, const QString& prompt,
                                  const QString& defaultText) {
    // Title and prompt share one log entry, as "title|prompt"; the default text is kept apart in
    // textDefaults_.
    log_.push_back({QStringLiteral("text"), title + u'|' + prompt});
    textDefaults_ << defaultText;
    if (texts_.empty()) {
        ADD_FAILURE() << "unexpected text input: " << prompt.toStdString();
        return EscapeAnswer();
    }
    QString answer = texts_.front();
    texts_.pop_front();
    return answer;
}

QString ScriptedPrompter::ChooseOpenFile(const QString& title, const QString&, const QString&) {
    log_.push_back({QStringLiteral("open"), title});
    // An empty queue means the user cancelled, not a failure. Open and save dialogs draw on the
    // same queue, so paths must be queued in call order.
    if (files_.empty())
        return QString();
    QString answer = files_.front();
    files_.pop_front();
    return answer;
}

QString ScriptedPrompter::ChooseSaveFile(const QString& title, const QString&, const QString&) {
    log_.push_back({QStringLiteral("save"), title});
    if (files_.empty())
        return QString();
    QString answer = files_.front();
    files_.pop_front();
    return answer;
}

QStringList ScriptedPrompter::Texts(const QString& kind) const {
    QStringList out;
    for (const auto& entry : log_) {
        if (entry.kind == kind)
            out << entry.text;
    }
    return out;
}

}  // namespace quarin::test
