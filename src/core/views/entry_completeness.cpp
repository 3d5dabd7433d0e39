/*
 * Decides whether an entry page may be left, by looking for blank required fields among the edited
 * texts. MissingFields holds the rules per page, PageChangeGuard applies them once the uncounted
 * first switches are used up, and the two key functions choose the matching message.
 */
#include "views/entry_completeness.h"

#include "base/text_helpers.h"

namespace quarin::views {

QStringList MissingFields(EntryPage page, const FieldTexts& texts) {
    QStringList required;
    switch (page) {
        case EntryPage::Customer:
            required = {QStringLiteral("Kundennr"), QStringLiteral("Name1")};
            break;
        case EntryPage::InstallationData:
            required = {QStringLiteral("Anlagennr")};
            break;
        case EntryPage::InstallationAddress:
            required = {QStringLiteral("Anlagennr"), QStringLiteral("Name")};
            break;
        // No field is required here, so leaving such a page is never refused.
        case EntryPage::Other:
            break;
    }
    QStringList missing;
    for (const QString& field : required) {
        const auto it = texts.find(field);
        // A field that is absent from the map counts as blank, just like one with a blank text.
        if (it == texts.end() || !IsNotBlank(it->second))
            missing << field;
    }
    return missing;
}

QString IncompleteMessageKey(EntryPage page) {
    return page == EntryPage::Customer ? QStringLiteral("@KundeneintragNichtVollst")
                                       : QStringLiteral("@AnleintragNichtVollst");
}

QString IncompleteDeleteKey(EntryPage page) {
    return page == EntryPage::Customer ? QStringLiteral("@KundeneintragNichtVollstDel")
                                       : QStringLiteral("@AnleintragNichtVollstDel");
}

bool PageChangeGuard::MayLeave(EntryPage page, const FieldTexts& texts, QStringList* missing) {
    // Every call counts, including refused ones. After Reset, calls 1 and 2 pass without a check
    // and leave `missing` untouched; from call 3 on the fields are checked, and `missing` is
    // overwritten even when the list is empty.
    ++changes_;
    if (changes_ <= kOwnSwitches)
        return true;
    const QStringList blank = MissingFields(page, texts);
    if (missing)
        *missing = blank;
    return blank.isEmpty();
}

}  // namespace quarin::views
