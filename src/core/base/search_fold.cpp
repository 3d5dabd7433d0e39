/*
 * Brings texts to a common form for comparison, one character at a time. Both functions share the
 * spelling out of umlauts and the capitals; the search form also drops or replaces some
 * characters. Both sides of a comparison need the same function.
 */
#include "base/search_fold.h"

namespace quarin {
namespace {

// Appends the folded form of one character; false when it has none of its own.
bool AppendSpelledOut(QChar c, QString& out) {
    switch (c.unicode()) {
        case 0x00C4:  // Ä
        case 0x00E4:  // ä
            out += QStringLiteral("AE");
            return true;
        case 0x00D6:  // Ö
        case 0x00F6:  // ö
            out += QStringLiteral("OE");
            return true;
        case 0x00DC:  // Ü
        case 0x00FC:  // ü
            out += QStringLiteral("UE");
            return true;
        case 0x00DF:  // ß
            out += QStringLiteral("SS");
            return true;
        default:
            break;
    }
    // Only a to z are raised; capitals, digits and other accented letters return false, and the
    // caller decides what to append.
    if (c >= u'a' && c <= u'z') {
        out += QChar(c.unicode() - (u'a' - u'A'));
        return true;
    }
    return false;
}

}  // namespace

QString FoldForSearch(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ' || c == u'-')
            continue;
        // For example, "1.5 µm" folds to "1,5UM".
        if (c == u'.') {
            out += u',';
        } else if (c.unicode() == 0x00B5) {  // µ
            out += u'U';
        } else if (!AppendSpelledOut(c, out)) {
            out += c;
        }
    }
    return out;
}

QString FoldFieldName(QStringView name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (!AppendSpelledOut(c, out))
            out += c;
    }
    return out;
}

}  // namespace quarin
