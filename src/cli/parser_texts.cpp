/*
 * Answers Qt's requests for the command line parser's texts by looking up the English source in a
 * table and returning the console text under its key.
 */
#include "cli/parser_texts.h"

#include <cstring>

namespace quarin::cli {
namespace {

struct ParserText {
    const char* source;  // as Qt's parser writes it
    const char16_t* key;
};

// Compared character by character with Qt's source text, placeholders included, so an entry whose
// wording differs from Qt's never matches.
constexpr ParserText kParserTexts[] = {
    {"Usage: %1", u"@AUFRUF"},
    {"[options]", u"@Q_OPTIONEN"},
    {"Options:", u"@Q_OPTIONENTITEL"},
    {"Arguments:", u"@Q_ARGUMENTE"},
    {"Displays help on commandline options.", u"@Q_HILFE"},
    {"Displays help including Qt specific options.", u"@Q_HILFEQT"},
    {"Unknown option '%1'.", u"@Q_UNBEKANNT"},
    {"Unknown options: %1.", u"@Q_UNBEKANNTE"},
    {"Missing value after '%1'.", u"@Q_WERTFEHLT"},
    {"Unexpected value after '%1'.", u"@Q_WERTUNERWARTET"},
};

}  // namespace

// A null QString means "no translation", and Qt then shows its own English text. That is the
// result for other contexts and for parser texts the table lacks.
QString ParserTexts::translate(const char* context, const char* sourceText, const char*,
                               int) const {
    if (context == nullptr || sourceText == nullptr ||
        std::strcmp(context, "QCommandLineParser") != 0)
        return QString();
    for (const ParserText& text : kParserTexts) {
        if (std::strcmp(text.source, sourceText) == 0)
            return texts_.Get(text.key);
    }
    return QString();
}

}  // namespace quarin::cli
