/*
 * Picks a row's text for a language, with fallbacks, and converts between stored and displayed
 * text. ChooseCodeText returns the stored form, while ChooseWindowText passes its choice through
 * DecodeStoredText. In both, a language index outside 0 to 5 counts as German.
 */
#include "lang/text_row.h"

#include "base/text_helpers.h"

namespace quarin {
namespace {

constexpr int kEnglish = 1;
constexpr int kItalian = 2;
constexpr int kSwissItalian = 5;

bool Blank(const QString& text) {
    return !IsNotBlank(text);
}

}  // namespace

QString ChooseCodeText(const TextRow& row, int languageIndex) {
    if (languageIndex < 0 || languageIndex > 5)
        languageIndex = 0;
    QString result = row.In(languageIndex);
    if (result.isEmpty())
        result = row.In(kEnglish);
    if (result.isEmpty())
        result = row.In(0);
    return result;
}

QString ChooseWindowText(const TextRow& row, int languageIndex) {
    if (languageIndex < 0 || languageIndex > 5)
        languageIndex = 0;
    QString result = row.In(languageIndex);
    if (Blank(result) && languageIndex == kSwissItalian)
        result = row.In(kItalian);
    if (Blank(result))
        result = row.In(kEnglish);
    // A stored "." is not blank, so it ends the fallback and decodes to an empty text.
    if (Blank(result))
        result = row.In(0);
    return DecodeStoredText(result);
}

QString DecodeStoredText(const QString& stored) {
    if (stored == QStringLiteral("."))
        return QString();
    QString out;
    out.reserve(stored.size());
    // Pairs up the bars: "a||b" gives a, CR, LF, b, and "|||" gives CR, LF, CR.
    bool previousWasBreak = false;
    for (QChar c : stored) {
        if (c == u'|') {
            out += previousWasBreak ? QChar(u'\n') : QChar(u'\r');
            previousWasBreak = !previousWasBreak;
            continue;
        }
        previousWasBreak = false;
        out += c == u'§' ? QChar(u'|') : c;
    }
    return out;
}

QString EncodeStoredText(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral(".");
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // A lone LF becomes a single "|", which decodes as CR; callers wanting a full line break
        // must pass CR LF.
        if (c == u'\r' || c == u'\n') {
            out += u'|';
        } else if (c == u'|') {
            out += u'§';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace quarin
