/*
 * Expands the three page codes of a text in a single scan and copies everything else unchanged.
 */
#include "reports/placeholders.h"

namespace quarin::reports {

QString ReplacePagePlaceholders(QStringView text, int pageCount, int pageNumber,
                                const QString& copyName) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // A code needs two characters after the backslash. A text ending in "\P" and an unknown
        // code such as "\XY" both fall through, and the backslash is copied like ordinary text.
        if (text[i] == u'\\' && i + 2 < text.size()) {
            const QStringView code = text.mid(i + 1, 2);
            if (code == u"PC") {
                out += QString::number(pageCount);
                i += 3;
                continue;
            }
            if (code == u"PN") {
                out += QString::number(pageNumber);
                i += 3;
                continue;
            }
            if (code == u"CN") {
                out += copyName;
                i += 3;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

}  // namespace quarin::reports
