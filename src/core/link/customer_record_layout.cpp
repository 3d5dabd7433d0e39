/*
 * Turns a customer entry into the instrument's fixed-width records and back. For the four-part
 * layouts one table per format lists each part's fields in order, and both directions walk that
 * table, so a field's place is the sum of the widths before it. The one-line layout has no table:
 * its builder and reader share the width constants instead. A change to the order or width of a
 * table row therefore changes sending and reading together.
 */
#include "link/customer_record_layout.h"

#include <array>
#include <vector>

#include "base/text_helpers.h"

namespace quarin {
namespace {

using records::MeasurementCopies;
using Member = QString MeasurementCopies::*;

// One fixed-width field of a part; a null member is a blank filler the
// instrument reserves.
struct Field {
    // A pointer to member, so one table serves every entry: the builder reads through it and the
    // reader assigns through it.
    Member member;
    int width;
};
using Part = std::vector<Field>;

// field (member of the copies, named as the customer and installation
// columns it comes from), width
const std::array<Part, 4>& ShortNumberParts() {
    // The order of the rows is the order on the line. Without the prefix the parts are 121, 123,
    // 100 and 120 characters long.
    static const std::array<Part, 4> parts = {{
        {{&MeasurementCopies::KndNr, 16},
         {&MeasurementCopies::KName, 30},
         {&MeasurementCopies::KStrasse, 30},
         {&MeasurementCopies::KPLZ, 5},
         {&MeasurementCopies::KOrt, 25},
         {&MeasurementCopies::KTel, 15}},
        {{&MeasurementCopies::ANr, 8},
         {&MeasurementCopies::AName, 30},
         {&MeasurementCopies::AStrasse, 30},
         {&MeasurementCopies::APLZ, 5},
         {&MeasurementCopies::AOrt, 25},
         {&MeasurementCopies::Aufstellort, 25}},
        {{&MeasurementCopies::KsHersteller, 30},
         {&MeasurementCopies::KsTypJahr, 30},
         {&MeasurementCopies::KsLeistung, 10},
         {&MeasurementCopies::BrHersteller, 30}},
        {{&MeasurementCopies::BrTypJahr, 30},
         {&MeasurementCopies::BrBauart, 30},
         {&MeasurementCopies::Brennstoff, 30},
         {&MeasurementCopies::AArt, 30}},
    }};
    return parts;
}

// Long installation numbers take the room of the boiler's location and the
// burner's design; part 3 starts with two reserved sixteen-blank fields.
const std::array<Part, 4>& LongNumberParts() {
    // The burner's maker moves from part 3 to part 4 here. Aufstellort and BrBauart have no row,
    // so they are not sent, and reading a reply leaves them in the entry as they were.
    static const std::array<Part, 4> parts = {{
        {{&MeasurementCopies::KndNr, 16},
         {&MeasurementCopies::KName, 30},
         {&MeasurementCopies::KStrasse, 30},
         {&MeasurementCopies::KPLZ, 5},
         {&MeasurementCopies::KOrt, 25},
         {&MeasurementCopies::KTel, 15}},
        {{&MeasurementCopies::ANr, 16},
         {&MeasurementCopies::AName, 30},
         {&MeasurementCopies::AStrasse, 30},
         {&MeasurementCopies::APLZ, 5},
         {&MeasurementCopies::AOrt, 25}},
        {{nullptr, 16},
         {nullptr, 16},
         {&MeasurementCopies::KsHersteller, 30},
         {&MeasurementCopies::KsTypJahr, 30},
         {&MeasurementCopies::KsLeistung, 10}},
        {{&MeasurementCopies::BrHersteller, 30},
         {&MeasurementCopies::BrTypJahr, 30},
         {&MeasurementCopies::Brennstoff, 30},
         {&MeasurementCopies::AArt, 30}},
    }};
    return parts;
}

// OneLine would get the short table here, so both callers deal with that format before they ask
// for the parts.
const std::array<Part, 4>& PartsOf(CustomerRecordFormat format) {
    return format == CustomerRecordFormat::ExtendedLong ? LongNumberParts() : ShortNumberParts();
}

constexpr int kOneLineNumberWidth = 16;
constexpr int kOneLineInstallationWidth = 2;
constexpr int kOneLineNameWidth = 24;
// The first number that no longer fits two digits; it is both the upper bound of the check and the
// divisor that cuts a number down. It has to follow the installation width.
constexpr int kOneLineInstallationLimit = 100;

}  // namespace

// The long-number flag counts only together with the extended format; without that the result is
// OneLine whatever the flag says.
CustomerRecordFormat CustomerFormatFor(bool extendedFormat, bool longInstallationNumbers) {
    if (!extendedFormat)
        return CustomerRecordFormat::OneLine;
    return longInstallationNumbers ? CustomerRecordFormat::ExtendedLong
                                   : CustomerRecordFormat::ExtendedShort;
}

bool InstallationNumberFits(const QString& anlagennr, CustomerRecordFormat format) {
    if (format != CustomerRecordFormat::OneLine)
        return true;
    // 0 to 99 fit; 100 or a negative number does not, because its hundreds or its sign would be
    // lost.
    const std::int64_t n = ParseIntLenient(anlagennr);
    return n >= 0 && n < kOneLineInstallationLimit;
}

QStringList BuildCustomerRecords(const MeasurementCopies& entry, CustomerRecordFormat format) {
    if (format == CustomerRecordFormat::OneLine) {
        // The remainder keeps the sign in C++, so it is turned positive before padding: 1234 gives
        // "34" and -7 gives "07".
        const std::int64_t n = ParseIntLenient(entry.ANr) % kOneLineInstallationLimit;
        return {PadRight(entry.KndNr, kOneLineNumberWidth) +
                ZeroPad(n < 0 ? -n : n, kOneLineInstallationWidth) +
                PadRight(entry.KName, kOneLineNameWidth)};
    }
    QStringList records;
    int number = 1;
    for (const Part& part : PartsOf(format)) {
        // The part number counts up from 1 and leads the prefix, so the second record starts with
        // "2  0\".
        QString record = QString::number(number++) + QStringLiteral("  0\\");
        for (const Field& field : part)
            record +=
                PadRight(field.member != nullptr ? entry.*field.member : QString(), field.width);
        records.push_back(record);
    }
    return records;
}

void ReadCustomerPart(const records::RecordText& reply, int part, int start,
                      CustomerRecordFormat format, MeasurementCopies& entry) {
    // Parts outside 1 to 4 would index past the table, and the one-line format has no parts; in
    // both cases the entry stays untouched.
    if (part < 1 || part > 4 || format == CustomerRecordFormat::OneLine)
        return;
    int column = start;
    for (const Field& field : PartsOf(format)[static_cast<std::size_t>(part - 1)]) {
        // A reserved field is not stored, but its width still counts below. In the long part 3 the
        // boiler's maker is thus found at start + 32.
        if (field.member != nullptr)
            entry.*field.member = TrimBlanks(reply.Field(column, field.width));
        column += field.width;
    }
}

// The number takes columns 1 to 16, the installation 17 and 18, the name 19 to 42. Other members
// of the entry keep their values.
void ReadOneLineCustomer(const records::RecordText& reply, MeasurementCopies& entry) {
    entry.KndNr = TrimBlanks(reply.Field(1, kOneLineNumberWidth));
    entry.ANr = TrimBlanks(reply.Field(1 + kOneLineNumberWidth, kOneLineInstallationWidth));
    entry.KName = TrimBlanks(
        reply.Field(1 + kOneLineNumberWidth + kOneLineInstallationWidth, kOneLineNameWidth));
}

}  // namespace quarin
