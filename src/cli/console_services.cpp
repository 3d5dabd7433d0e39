/*
 * Connects the program's questions, messages, progress and transfer log to two text streams.
 * Information and the log go to out, while errors, questions and progress go to err, so redirected
 * output holds no progress lines. ConsoleSession owns these parts and bundles them in services_,
 * which commands pass on to the shared code.
 */
#include "cli/console_services.h"

#include "base/clock.h"
#include "cli/link_options.h"
#include "shell/message_layout.h"

namespace quarin::cli {

void ConsolePrompter::ShowError(const QString& text) {
    err_ << ScreenLineBreaks(text) << Qt::endl;
}

void ConsolePrompter::ShowInfo(const QString& text) {
    out_ << ScreenLineBreaks(text) << Qt::endl;
}

bool ConsolePrompter::AskYesNo(const QString& text) {
    // A question's lone CR (the dialog's line break) would make the terminal
    // write its second line over its first: it becomes a real line end.
    err_ << ScreenLineBreaks(text) << " -> "
         << texts_.Get(answer_ ? u"@ANTWORTJA" : u"@ANTWORTNEIN") << Qt::endl;
    // The same flag picks the printed answer and the returned one, so the console shows what the
    // caller acts on.
    return answer_;
}

// Title and default text are ignored; the caller gets EscapeAnswer(), not the default.
QString ConsolePrompter::AskText(const QString&, const QString& prompt, const QString&) {
    err_ << ScreenLineBreaks(prompt) << " -> " << texts_.Get(u"@ANTWORTABBRUCH") << Qt::endl;
    return EscapeAnswer();
}

// A null string stands for no file chosen, and nothing is printed.
QString ConsolePrompter::ChooseOpenFile(const QString&, const QString&, const QString&) {
    return QString();
}

QString ConsolePrompter::ChooseSaveFile(const QString&, const QString&, const QString&) {
    return QString();
}

void ConsoleProgress::StartProgress(const QString& title, bool) {
    err_ << title << Qt::endl;
}

void ConsoleProgress::ProgressText(const QString& text) {
    err_ << "  " << text << Qt::endl;
}

void ConsoleTransferLog::ShowLog() {
    for (const QString& line : Lines())
        out_ << line << '\n';
    out_.flush();
}

// Members are built in the order the class declares them, not in the order written here. texts_
// must come before prompter_, which keeps a reference to it, and services_ must stay last because
// it is put together from the others.
ConsoleSession::ConsoleSession(QTextStream& out, QTextStream& err)
    : prompter_(out, err, texts_), progress_(err), log_(out), services_{prompter_,
                                                                        texts_.Service(),
                                                                        progress_,
                                                                        log_,
                                                                        SystemClock::Instance(),
                                                                        end_} {}

}  // namespace quarin::cli
