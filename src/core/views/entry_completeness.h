#pragma once

#include <QString>
#include <QStringList>

#include "views/customer_records.h"

// Whether the customer or installation being edited may be left: the
// customer needs a number and a name, an installation its number (and on
// the address page its name).
namespace quarin::views {

enum class EntryPage { Other, Customer, InstallationData, InstallationAddress };

// The required fields of the page that are blank, in the page's order.
QStringList MissingFields(EntryPage page, const FieldTexts& texts);
// The message shown when leaving is refused, and the question asked on
// closing with the entry incomplete (window "FormMdat").
QString IncompleteMessageKey(EntryPage page);
QString IncompleteDeleteKey(EntryPage page);

// Counts page changes: the first two after the view opened or a new entry
// was made are the view's own switches and always pass.
class PageChangeGuard {
public:
    static constexpr int kOwnSwitches = 2;

    void Reset() { changes_ = 0; }
    // Whether the change away from `page` may happen; `missing` gets the
    // blank required fields when it may not.
    bool MayLeave(EntryPage page, const FieldTexts& texts, QStringList* missing = nullptr);

private:
    int changes_ = 0;
};

}  // namespace quarin::views
