#include "cli/duplicate_options.h"

namespace quarin::cli {

void AddDuplicateAnswerOptions(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("yes"),
                      QStringLiteral("Store measurements that are already in the database "
                                     "once more.")});
    parser.addOption(
        {QStringLiteral("no"), QStringLiteral("Skip measurements already in the database (the "
                                              "default).")});
}

DuplicateAnswer DuplicateAnswerOf(const QCommandLineParser& parser, QTextStream& err) {
    DuplicateAnswer answer;
    const bool yes = parser.isSet(QStringLiteral("yes"));
    const bool no = parser.isSet(QStringLiteral("no"));
    if (yes && no) {
        err << "--yes and --no exclude each other." << Qt::endl;
        answer.usable = false;
    } else if (yes || no) {
        answer.reimport = yes;
    }
    return answer;
}

}  // namespace quarin::cli
