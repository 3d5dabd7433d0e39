/*
 * Picks the help page to show by testing files on disk in order of preference, from the wanted
 * topic in the user's language down to the German index.
 */
#include "shell/help_pages.h"

#include <QFileInfo>

#include "lang/languages.h"
#include "shell/folders.h"

namespace quarin {

QString HelpFolder(const QString& programFolder, const QString& languageCode) {
    return JoinPath(JoinPath(programFolder, QStringLiteral("help")),
                    QString::fromLatin1(LanguageForCode(languageCode).helpFolder));
}

QString HelpPagePath(const QString& programFolder, const QString& languageCode, int topic) {
    const QString topicFile = QString::number(topic) + QStringLiteral(".html");
    const QString index = QStringLiteral("index.html");
    const QString own = HelpFolder(programFolder, languageCode);
    const QString german = HelpFolder(programFolder, QStringLiteral("DE"));
    // For topic 12 the order is own 12.html, own index.html, German 12.html, German index.html. An
    // index in the user's own language therefore wins over the German page of the topic.
    for (const QString& candidate : {JoinPath(own, topicFile), JoinPath(own, index),
                                     JoinPath(german, topicFile), JoinPath(german, index)}) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

}  // namespace quarin
