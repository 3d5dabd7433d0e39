#include "reports/template_ids.h"

#include "base/text_helpers.h"

namespace quarin::reports {
namespace {

struct FamilyPrefix {
    int lastKind;
    const char* prefix;
    int kindDigits;
};

// Kind codes carry the family offset, so the
// prefix follows from the code; the first family's kinds have two digits.
constexpr FamilyPrefix kPrefixes[] = {
    {100, "RQ110", 2}, {200, "TD6", 3}, {300, "TB2", 3},
    {400, "HW3", 3},   {500, "HW8", 3}, {600, "TC", 3},
};

}  // namespace

QString ReportTemplateId(int kind, int version) {
    const int shownVersion = version == 0 ? 1 : version;
    const char* prefix = "HW35";
    int digits = 3;
    for (const FamilyPrefix& family : kPrefixes) {
        if (kind <= family.lastKind) {
            prefix = family.prefix;
            digits = family.kindDigits;
            break;
        }
    }
    return QString::fromLatin1(prefix) + ZeroPad(kind, digits) + ZeroPad(shownVersion, 2);
}

QString AnyVersionTemplateId(const QString& id) {
    return id.left(id.size() - 2) + QStringLiteral("00");
}

QString TemplateNotFoundText(const QString& id) {
    return QStringLiteral("Rep. ") + id + QStringLiteral(" nicht gefunden");
}

}  // namespace quarin::reports
