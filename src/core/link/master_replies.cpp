/*
 * Turns replies of the instrument into customer, inspector, fuel and checklist data. The functions
 * keep no state and send nothing; each works on the reply it is given. The parts of a customer
 * fill one record between them, each call writing its own fields, so all four need the same record
 * and the same layout.
 */
#include "link/master_replies.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "link/read_out.h"
#include "link/reply_parsing.h"

namespace quarin {
namespace {

using records::RecordText;

constexpr int kMaxFuels = 17;
constexpr int kMaxChecklists = 8;

// A field of a reply, trimmed and cut to the width the read-out keeps.
QString Take(const RecordText& reply, int column, int width, int keep) {
    // The trim comes before the cut, so padding that was trimmed off does not use up the kept
    // width.
    return TrimBlanks(reply.Field(column, width)).left(keep);
}

}  // namespace

void ParseCustomerLine(const RecordText& reply, const ReadOutOptions& options,
                       records::MeasurementCopies& c) {
    c.KndNr = NormaliseCustomerNumber(Take(reply, 1, 16, 16), options);
    // The cut to 10 follows the normalising, so it holds whatever length that step returns.
    c.ANr = NormaliseInstallationNumber(Take(reply, 17, 2, 2), options).left(10);
    c.KName = Take(reply, 19, 24, 30);
}

void ParseCustomerPart(int part, const RecordText& r, const CustomerLayout& layout,
                       const ReadOutOptions& options, records::MeasurementCopies& c) {
    const int s = layout.start;
    const bool longNumbers = layout.longInstallationNumbers;
    switch (part) {
        case 1:
            c.KndNr = NormaliseCustomerNumber(Take(r, s, 16, 16), options);
            c.KName = Take(r, s + 16, 30, 30);
            c.KStrasse = Take(r, s + 46, 30, 30);
            c.KPLZ = Take(r, s + 76, 5, 5);
            c.KOrt = Take(r, s + 81, 25, 25);
            c.KTel = Take(r, s + 106, 15, 15);
            break;
        case 2: {
            // The width of the number moves all that follows it: with start 6 the name begins at
            // column 14 after a short number and at column 22 after a long one.
            const int n = longNumbers ? 16 : 8;
            c.ANr = NormaliseInstallationNumber(Take(r, s, n, n), options).left(10);
            c.AName = Take(r, s + n, 30, 30);
            c.AStrasse = Take(r, s + n + 30, 30, 30);
            c.APLZ = Take(r, s + n + 60, 5, 5);
            c.AOrt = Take(r, s + n + 65, 25, 25);
            // Long installation numbers left no room for the boiler's location.
            c.Aufstellort = longNumbers ? QString() : Take(r, s + 98, 25, 30);
            break;
        }
        case 3: {
            // The long variant has this part's data 32 columns further on and without
            // BrHersteller, which then opens part 4.
            const int b = longNumbers ? s + 32 : s;
            c.KsHersteller = Take(r, b, 30, 30);
            c.KsTypJahr = Take(r, b + 30, 30, 30);
            c.KsLeistung = Take(r, b + 60, 10, 10);
            if (!longNumbers)
                c.BrHersteller = Take(r, s + 70, 30, 30);
            break;
        }
        case 4:
            // Both branches use up the same 60 columns, so Brennstoff starts at s + 60 either way.
            // The long variant does not assign BrBauart, which keeps what the record held before.
            if (longNumbers) {
                c.BrHersteller = Take(r, s, 30, 30);
                c.BrTypJahr = Take(r, s + 30, 30, 30);
            } else {
                c.BrTypJahr = Take(r, s, 30, 30);
                c.BrBauart = Take(r, s + 30, 30, 30);
            }
            c.Brennstoff = Take(r, s + 60, 30, 40);
            c.AArt = Take(r, s + 90, 30, 30);
            break;
        default:
            break;
    }
}

DeviceInspector ParseInspectorReply(const RecordText& reply) {
    DeviceInspector inspector;
    // The fields adjoin, each starting where the one before ends (4 + 30 = 34), so a change to one
    // width moves all the columns after it.
    inspector.number = TrimBlanks(reply.Field(1, 3));
    inspector.name = TrimBlanks(reply.Field(4, 30));
    inspector.street = TrimBlanks(reply.Field(34, 30));
    inspector.postcode = TrimBlanks(reply.Field(64, 5));
    inspector.town = TrimBlanks(reply.Field(69, 25));
    inspector.phone = TrimBlanks(reply.Field(94, 15));
    inspector.pin = TrimBlanks(reply.Field(109, 4));
    return inspector;
}

int ParseFuelCount(const QString& reply) {
    int position = 1;
    // Clamped as a 64-bit value before the narrowing, so a huge number cannot wrap into the range:
    // 25 gives 17, -3 gives 0.
    const std::int64_t count = ParseIntLenient(NextField(reply, position));
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, kMaxFuels));
}

QString ParseFuelName(const QString& reply) {
    // Each NextField call moves the position on, so two results are dropped to reach the third
    // field.
    int field = 1;
    NextField(reply, field);
    NextField(reply, field);
    return NextField(reply, field);
}

std::vector<int> ParseChecklistDirectory(const RecordText& reply) {
    const int lists =
        static_cast<int>(std::clamp<std::int64_t>(reply.Integer(1, 2), 0, kMaxChecklists));
    std::vector<int> itemCounts;
    // The counts are two columns wide from column 6 on: list 1 at column 6, list 3 at column 10.
    for (int k = 1; k <= lists; ++k)
        itemCounts.push_back(
            static_cast<int>(std::max<std::int64_t>(0, reply.Integer(6 + 2 * (k - 1), 2))));
    return itemCounts;
}

QString ParseChecklistName(const RecordText& reply) {
    // Returned untrimmed, unlike the texts of an item, so blanks around the name reach the caller.
    return reply.Field(4, 28);
}

records::ChecklistItem ParseChecklistItem(const RecordText& reply) {
    records::ChecklistItem entry;
    entry.number = static_cast<int>(reply.Integer(1, 3));
    entry.text1 = TrimBlanks(reply.Field(4, 28));
    entry.text2 = TrimBlanks(reply.Field(32, 28));
    return entry;
}

}  // namespace quarin
