/*
 * Writes flue-gas rows from tables that describe where each value stands in the record or its
 * blocks. A decoder builds a FlueGasState from its input, fills further buffers with FetchInto and
 * then passes column tables to WriteColumns, which tests the condition, cuts out the field and
 * picks the unit. Blocks must be fetched before the columns that read them, as an unfetched buffer
 * reads as empty text. The secondStage switch lets the same tables read the texts of a second
 * stage.
 */
#include "records/flue_gas_columns.h"

#include "base/text_helpers.h"
#include "records/unit_tables.h"

namespace quarin::records {

// `input` is kept as a reference, so the DecodeInput must outlive the state. The switches are
// taken from this first record once and do not change when secondStage is set later.
FlueGasState::FlueGasState(const DecodeInput& in) : input(in) {
    buffers[static_cast<size_t>(Buffer::R)] = in.body;
    fetched[static_cast<size_t>(Buffer::R)] = true;
    version = static_cast<int>(in.body.Integer(3, 1));
    variant = static_cast<int>(in.body.Integer(119, 1));
    // A record too short to hold position 113 counts as a sensor being
    // present: its NO rows then show "---" rather than vanishing.
    noPresent = !in.body.Reaches(113) || in.body.Char(113) != u" ";
}

// Only reading is redirected. Store and Fetched use the buffer exactly as named, so second-stage
// texts have to be stored under S2 and A2.
const RecordText& FlueGasState::Text(Buffer buffer) const {
    if (secondStage) {
        if (buffer == Buffer::R)
            buffer = Buffer::S2;
        if (buffer == Buffer::A)
            buffer = Buffer::A2;
    }
    return buffers[static_cast<size_t>(buffer)];
}

void FlueGasState::Store(Buffer buffer, RecordText text) {
    buffers[static_cast<size_t>(buffer)] = std::move(text);
    fetched[static_cast<size_t>(buffer)] = true;
}

bool NoPresent(const FlueGasState& state) {
    return state.noPresent;
}

// True means only that the link held. If no block was received, the buffer keeps its old content
// and its fetched mark stays as it was, so callers that need the text should ask Fetched.
bool FetchInto(FlueGasState& state, DecodeContext& context, Buffer buffer, int number) {
    FetchedBlock block = FetchBlock(context.blocks, number, BlockNumberPadding::Blanks);
    if (block.Failed())
        return false;
    if (block.Received())
        state.Store(buffer, std::move(block.text));
    return true;
}

namespace {

// A unit digit that is blank or not a digit selects no unit.
int UnitDigit(const RecordText& record, int position) {
    const QString digit = record.Char(position);
    if (digit.isEmpty() || digit[0] < u'0' || digit[0] > u'9')
        return -1;
    return digit[0].unicode() - u'0';
}

QString UnitOf(const Column& column, const FlueGasState& state) {
    // Goes through Text, so in the second stage the unit digits come from S2 like the values.
    const RecordText& record = state.Text(Buffer::R);
    switch (column.unitFrom) {
        case UnitFrom::Fixed:
            return column.unit.toString();
        case UnitFrom::Mass:
            return MassConcentrationUnit(UnitDigit(record, 107));
        case UnitFrom::Pressure:
            return PressureUnit(static_cast<int>(record.Integer(121, 1)));
        case UnitFrom::Flow:
            return state.Text(Buffer::F).Integer(48, 1) == 1 ? QStringLiteral("m3/h")
                                                             : QStringLiteral("kg/h");
        case UnitFrom::MassRq110:
            return MassConcentrationUnitRq110(UnitDigit(record, 87));
        case UnitFrom::FlowA:
            return state.Text(Buffer::A).Integer(42, 1) == 1 ? QStringLiteral("m3/h")
                                                             : QStringLiteral("kg/h");
    }
    return QString();
}

}  // namespace

void WriteColumns(std::span<const Column> columns, const FlueGasState& state,
                  DecodeContext& context, int nrOffset) {
    ValueWriter& writer = context.writer;
    for (const Column& column : columns) {
        // Skipping a row leaves a gap in the numbering; later rows keep their own numbers.
        if (column.when != nullptr && !column.when(state))
            continue;
        const int nr = column.nr + nrOffset;
        const QString field = state.Text(column.buffer).Field(column.position, column.width);
        switch (column.put) {
            case Put::Scaled:
                writer.AddScaledField(nr, column.label, true, UnitOf(column, state),
                                      column.decimals, column.divisor, field);
                break;
            case Put::YesNo:
                writer.AddYesNo(nr, column.label, true, field);
                break;
            case Put::Heading:
                writer.AddText(nr, column.label, true, UnitOf(column, state), QString());
                break;
        }
    }
}

void WriteColumn(const Column& column, const FlueGasState& state, DecodeContext& context) {
    WriteColumns(std::span<const Column>(&column, 1), state, context);
}

// With start 10 and firstNr 20, a field with positionOffset 4 and nrOffset 2 is read at position
// 14 and written as row 22.
void WriteSingleFields(std::span<const SingleField> fields, const RecordText& text, int start,
                       int firstNr, const QString& suffix, ValueWriter& writer) {
    for (const SingleField& field : fields) {
        writer.AddScaledField(firstNr + field.nrOffset, field.stem.toString() + suffix, true,
                              field.unit, field.decimals, field.divisor,
                              text.Field(start + field.positionOffset, field.width));
    }
}

// Reads the input record directly and not through Text, so the fuel stays that of the first record
// even in the second stage.
void WriteFuel(int nr, QStringView label, const FlueGasState& state, DecodeContext& context) {
    const std::int64_t index = state.input.body.Integer(14, 2);
    context.writer.AddText(nr, label, true, u"", context.session.FuelName(index));
}

QString FuelNameWithWood(std::int64_t index, const SessionData& session) {
    // Tested before the session's list, so 50 and 51 never reach that list.
    if (index == 50)
        return QStringLiteral("Biomassa legnosa");
    if (index == 51)
        return QStringLiteral("Carbone di legna");
    return session.FuelName(index);
}

void WriteFuelWithWood(int nr, QStringView label, const FlueGasState& state,
                       DecodeContext& context) {
    context.writer.AddText(nr, label, true, u"",
                           FuelNameWithWood(state.input.body.Integer(14, 2), context.session));
}

bool BurnsWood(const FlueGasState& state) {
    const std::int64_t fuel = state.input.body.Integer(14, 2);
    return fuel == 50 || fuel == 51;
}

// Without a first block number of at least 1 nothing is read. An empty comment leaves an existing
// `Kommentar` untouched.
void WriteComment(const FlueGasState& state, DecodeContext& context) {
    if (state.f() < 1)
        return;
    const QString comment = TrimBlanks(state.Text(Buffer::A).Field(4, 40));
    if (!comment.isEmpty())
        context.writer.Measurement().row.Kommentar = comment;
}

}  // namespace quarin::records
