/*
 * Converts an inspector between a struct and fixed-width text. One table gives the order and width
 * of the text fields for both directions, and the PIN follows behind them.
 */
#include "link/inspector_record_layout.h"

#include "base/text_helpers.h"

namespace quarin {
namespace {

using Member = QString InspectorRecord::*;

struct Field {
    Member member;
    int width;
};

// field, width (the reply starts with the number; the sent record has the
// five-character prefix in front)
constexpr Field kFields[] = {
    {&InspectorRecord::number, 3},   {&InspectorRecord::name, 30}, {&InspectorRecord::street, 30},
    {&InspectorRecord::postcode, 5}, {&InspectorRecord::town, 25}, {&InspectorRecord::phone, 15},
};
constexpr int kPinWidth = 4;

// The widths add up to 108, so the PIN starts at column 109 of a reply and moves along when a
// field is changed.
int PinColumn() {
    int column = 1;
    for (const Field& field : kFields)
        column += field.width;
    return column;
}

}  // namespace

QString BuildInspectorRecord(const InspectorRecord& inspector) {
    QString record = QStringLiteral("   0\\");
    for (const Field& field : kFields)
        record += PadRight(inspector.*field.member, field.width);
    // A PIN longer than four digits keeps its last four, so the record stays 117 characters long:
    // 12345 is sent as "2345".
    return record + BlankPad(inspector.pin.value_or(0), kPinWidth).right(kPinWidth);
}

InspectorRecord ReadInspectorRecord(const records::RecordText& reply) {
    InspectorRecord inspector;
    int column = 1;
    for (const Field& field : kFields) {
        inspector.*field.member = TrimBlanks(reply.Field(column, field.width));
        column += field.width;
    }
    const QString pin = TrimBlanks(reply.Field(PinColumn(), kPinWidth));
    // Only a blank field means no PIN; a field with 0 gives a PIN of 0.
    if (!pin.isEmpty())
        inspector.pin = static_cast<int>(records::IntegerFieldValue(pin));
    return inspector;
}

}  // namespace quarin
