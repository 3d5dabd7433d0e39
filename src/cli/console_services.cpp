#include "cli/console_services.h"

namespace quarin::cli {

void ConsolePrompter::ShowError(const QString& text) {
    err_ << text << Qt::endl;
}

void ConsolePrompter::ShowInfo(const QString& text) {
    out_ << text << Qt::endl;
}

bool ConsolePrompter::AskYesNo(const QString& text) {
    err_ << text << (answer_ ? " -> Yes" : " -> No") << Qt::endl;
    return answer_;
}

QString ConsolePrompter::AskText(const QString&, const QString& prompt, const QString&) {
    err_ << prompt << " -> cancelled" << Qt::endl;
    return EscapeAnswer();
}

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

}  // namespace quarin::cli
