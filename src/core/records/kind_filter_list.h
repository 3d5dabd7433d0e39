#pragma once

#include <QString>
#include <vector>

namespace quarin::records {

// One entry of the kind choice (the measurement list's kind filter): its
// fixed German text and the kind codes it stands for. "Alle" stands for
// every kind (from = 0).
struct KindFilterEntry {
    QString text;
    int from = 0;
    int to = 0;

    bool AllKinds() const { return from == 0; }
    // A range ending at 213 (the TB2000 tightness tests) also takes 215, the
    // kind newer firmware files the same test under.
    bool Matches(int kind) const {
        return AllKinds() || (kind >= from && kind <= to) ||
               (to == 213 && from != to && kind == 215);
    }
};

// The entries in their fixed order. The texts are the instruments' own
// catalogue names, shown as they stand in every language.
const std::vector<KindFilterEntry>& KindFilterEntries();

}  // namespace quarin::records
