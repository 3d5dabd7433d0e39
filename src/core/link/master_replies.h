#pragma once

#include <QString>
#include <vector>

#include "link/read_out_session.h"
#include "records/record_text.h"
#include "records/session_data.h"

// The replies that carry the instrument's master data, each read from its
// fixed columns (counted from 1). Whatever the instrument sends, they give
// texts cut to what the read-out keeps and counts within their range.
namespace quarin {

struct ReadOutOptions;

// Where the four-part customer layout starts its data, and which variant of
// its installation part the instrument sends.
struct CustomerLayout {
    int start = 6;
    bool longInstallationNumbers = false;
};

// "R303": the one-line customer of the older formats.
void ParseCustomerLine(const records::RecordText& reply, const ReadOutOptions& options,
                       records::MeasurementCopies& customer);
// "R3031".."R3034": part 1..4 of a customer; other parts change nothing.
void ParseCustomerPart(int part, const records::RecordText& reply, const CustomerLayout& layout,
                       const ReadOutOptions& options, records::MeasurementCopies& customer);

// "R306": one inspector.
DeviceInspector ParseInspectorReply(const records::RecordText& reply);

// "R402": the number of fuels, 0..17.
int ParseFuelCount(const QString& reply);
// "R401": the fuel's name, the third ";" field.
QString ParseFuelName(const QString& reply);

// "R411": the item count of each list, at most 8 lists, no count below 0.
std::vector<int> ParseChecklistDirectory(const records::RecordText& reply);
// "R412" lines: a list's name, or one of its items.
QString ParseChecklistName(const records::RecordText& reply);
records::ChecklistItem ParseChecklistItem(const records::RecordText& reply);

}  // namespace quarin
