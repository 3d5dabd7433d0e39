#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace quarin::records {

// The key names by which measurement files (the mBin import) fill the value
// slots of a kind. The lists are the instruments' own, quirks included: for
// kinds 302, 303 and 422 their numbers differ from the decoders' rows.
struct ValueKey {
    QString key;
    int nr;
};

// The key list of a kind that measurement files fill by key; empty for any
// other kind.
const std::vector<ValueKey>& ValueKeys(int kind);

// The slot a key fills in a kind; nullopt for a key the kind does not know.
std::optional<int> ValueKeyNumber(int kind, QStringView key);

}  // namespace quarin::records
