#include "cli/console_services.h"

#include "base/clock.h"
#include "cli/link_options.h"
#include "lang/language_database_source.h"
#include "shell/user_settings.h"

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

ConsoleSession::ConsoleSession(QTextStream& out, QTextStream& err)
    : translator_(LanguageDatabaseFactory(LanguageDatabaseFile())),
      prompter_(out, err),
      progress_(err),
      log_(out),
      services_{prompter_, translator_, progress_, log_, SystemClock::Instance(), end_} {
    translator_.SetLanguage(prefs::Language());
    translator_.Enable();
}

}  // namespace quarin::cli
