/*
 * Turns --yes and --no into a three-way answer: store again, do not, or not decided.
 */
#include "cli/duplicate_options.h"

namespace quarin::cli {

void AddDuplicateAnswerOptions(QCommandLineParser& parser, const ConsoleTexts& texts) {
    parser.addOption({QStringLiteral("yes"), texts.Get(u"@O_DOPPELTJA")});
    parser.addOption({QStringLiteral("no"), texts.Get(u"@O_DOPPELTNEIN")});
}

DuplicateAnswer DuplicateAnswerOf(const QCommandLineParser& parser, QTextStream& err) {
    DuplicateAnswer answer;
    const bool yes = parser.isSet(QStringLiteral("yes"));
    const bool no = parser.isSet(QStringLiteral("no"));
    // Giving both leaves reimport unset, just like giving neither, so callers must look at usable
    // first.
    if (yes && no) {
        err << ConsoleTexts().Get(u"@JANEINZUGLEICH") << Qt::endl;
        answer.usable = false;
    } else if (yes || no) {
        // Exactly one option is set here, so yes alone decides: --no gives false.
        answer.reimport = yes;
    }
    return answer;
}

}  // namespace quarin::cli
