#pragma once

#include <QString>
#include <cstdint>

namespace quarin::reports {

// One entry of a document's font list. Ids are 1-based and consecutive in
// creation order; records refer to fonts by id only. The style text may hold
// "B", "I", "U" and any other characters: the others draw nothing but still
// make a different entry, because reports and page files compare the text.
struct tfnt {
    std::int32_t id = 1;
    QString name = QStringLiteral("Arial");
    std::int32_t size = 10;
    QString style;
    std::int32_t colour = 0;

    bool Bold() const { return style.contains(u'B'); }
    bool Italic() const { return style.contains(u'I'); }
    bool Underline() const { return style.contains(u'U'); }
};

}  // namespace quarin::reports
