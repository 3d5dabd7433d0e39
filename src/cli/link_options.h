#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QTextStream>
#include <memory>

#include "base/services.h"
#include "cli/console_services.h"
#include "cli/console_texts.h"
#include "lang/language_service.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/pump.h"

namespace quarin::cli {

// The per-user language database when the program has placed one, else the
// shipped file in the program folder.
QString LanguageDatabaseFile();
// The language database the program folder ships.
QString ShippedLanguageDatabaseFile();

// Adds --port PATH and --family N. `familyDefault` is the part of the
// --family help that says what happens without it.
void AddLinkOptions(QCommandLineParser& parser, const ConsoleTexts& texts,
                    const QString& familyDefault);

// The port finder --port/--family ask for (the configured finder without
// them), or nothing after a message on `err` when the options are unusable.
std::unique_ptr<PortFinder> PortFinderFromOptions(const QCommandLineParser& parser,
                                                  QTextStream& err);

// An instrument link talking through the console seams in the run's
// language. The seams live as long as the link that refers to them.
class ConsoleLink {
public:
    ConsoleLink(QTextStream& out, QTextStream& err, std::unique_ptr<PortFinder> finder);
    ConsoleLink(const ConsoleLink&) = delete;
    ConsoleLink& operator=(const ConsoleLink&) = delete;

    InstrumentLink& Link() { return *link_; }
    const ConsoleTexts& Texts() const { return session_.Texts(); }
    // Every question of the operation is answered so (default No).
    void AnswerQuestions(bool yes) { session_.AnswerQuestions(yes); }

private:
    ConsoleSession session_;
    NoPump pump_;
    std::unique_ptr<InstrumentLink> link_;
};

}  // namespace quarin::cli
