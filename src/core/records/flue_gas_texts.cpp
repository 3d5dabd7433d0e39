/*
 * Turns single digits of the record or of block A into text rows. The averaging rows read the
 * input record itself, so they do not follow the secondStage switch, whereas the visual inspection
 * goes through Text and does. A missing setting or mark leaves the row out.
 */
#include "records/flue_gas_texts.h"

#include <array>

#include "records/unit_tables.h"

namespace quarin::records {
namespace {

constexpr std::array<QStringView, 6> kAveragingHw8 = {u"30",    u"1:00",  u"5:00",
                                                      u"15:00", u"30:00", u"60:00"};
// The 44th-regulation instruments added the three-minute and the
// zero-length settings after the six of the older kinds.
constexpr std::array<QStringView, 10> kAveraging44 = {
    u"0:30", u"1:00", u"5:00", u"15:00", u"30:00", u"60:00", u"3:00", u"15:00", u"0", u"3:00"};

}  // namespace

void WriteAveragingHw8(int nr, const FlueGasState& state, DecodeContext& context) {
    if (state.input.body.Integer(93, 1) < 1)
        return;
    // The clamp keeps the index inside the six texts: 0 gives "30" with unit "s", 2 gives "5:00"
    // with "min", and 8 becomes 5, "60:00".
    const int index = Clamp(static_cast<int>(state.input.body.Integer(108, 1)), 0, 5);
    context.writer.AddText(nr, u"@MITTELWERTMESSUNG", true, index == 0 ? u"s" : u"min",
                           kAveragingHw8[static_cast<size_t>(index)].toString());
}

void WriteAveraging44(int nr, const FlueGasState& state, DecodeContext& context) {
    if (state.input.body.Integer(93, 1) < 1)
        return;
    const int index = Clamp(static_cast<int>(state.input.body.Integer(108, 1)), 0, 9);
    context.writer.AddText(nr, u"@MITTELWERTMESSUNG", true, u"min",
                           kAveraging44[static_cast<size_t>(index)].toString());
}

// Needs block A in the state beforehand. A mark other than "1" or "2" writes no row, unlike the
// usability test, which shows "---".
void WriteVisualInspection(int nr, const FlueGasState& state, DecodeContext& context) {
    if (state.f() < 1)
        return;
    const QString mark = state.Text(Buffer::A).Char(2);
    if (mark == u"1") {
        context.writer.AddText(nr, u"@SICHTPRUEFUNG", true, u"", context.writer.Translate(u"@OK"));
    } else if (mark == u"2") {
        context.writer.AddText(nr, u"@SICHTPRUEFUNG", true, u"",
                               context.writer.Translate(u"@NICHTOK"));
    }
}

}  // namespace quarin::records
