#include "records/numbering_rules.h"

#include <algorithm>

#include "base/text_helpers.h"

namespace quarin::records {
namespace {

// How far a free number is looked for; far more customers than a database
// holds, so the loop ends even when the check always answers "in use".
constexpr int kMaxProposals = 1000000;

// At most this many trailing characters count as the number part of a text
// number: the instruments' customer numbers keep their counter at the end.
constexpr int kTextCounterWidth = 6;

}  // namespace

QString NumberingRules::NormaliseCustomerNumber(QStringView number) const {
    if (!settings_.customerNumbersNumeric || number.isEmpty())
        return number.toString();
    return ZeroPad(ParseIntLenient(number), settings_.customerDigits);
}

QString NumberingRules::NormaliseInstallationNumber(QStringView number) const {
    return ZeroPad(ParseIntLenient(number), settings_.installationDigits);
}

QString NumberingRules::ProposeCustomerNumber(const std::optional<QString>& last) const {
    if (settings_.customerNumbersNumeric) {
        const std::int64_t next = last ? ParseIntLenient(*last) + 1 : 1;
        return ZeroPad(next, settings_.customerDigits);
    }
    if (!last)
        return QStringLiteral("0000001");
    return NextTextNumber(*last);
}

QString NumberingRules::NextFreeCustomerNumber(const std::optional<QString>& last,
                                               const NumberInUse& inUse) const {
    QString proposal = ProposeCustomerNumber(last);
    for (int i = 0; i < kMaxProposals && inUse && inUse(proposal); ++i)
        proposal = ProposeCustomerNumber(proposal);
    return proposal;
}

QString NumberingRules::NextInstallationNumber(int existing) const {
    return ZeroPad(existing + 1, settings_.installationDigits);
}

QString NumberingRules::InstallationNumberAfter(QStringView last) const {
    return ZeroPad(ParseIntLenient(last) + 1, settings_.installationDigits);
}

QString NextTextNumber(QStringView last) {
    const qsizetype floor = std::max<qsizetype>(0, last.size() - kTextCounterWidth);
    qsizetype start = last.size();
    while (start > floor && last[start - 1].isDigit() && last[start - 1].unicode() < 128)
        --start;
    const QStringView digits = last.mid(start);
    bool allNines = true;
    for (const QChar c : digits)
        allNines = allNines && c == u'9';
    if (digits.isEmpty() || allNines)
        return last.toString() + u'1';
    const std::int64_t value = digits.toString().toLongLong() + 1;
    return last.left(start).toString() + ZeroPad(value, static_cast<int>(digits.size()));
}

}  // namespace quarin::records
