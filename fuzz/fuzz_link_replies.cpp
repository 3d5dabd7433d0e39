// Whatever an instrument sends must give an identification or a clean
// failure: the framing, the type code table, the header columns, the fuel
// field and the clock are fed the fuzz bytes as the instrument's replies.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "base/clock.h"
#include "base/program_end.h"
#include "base/progress.h"
#include "base/services.h"
#include "base/transfer_log.h"
#include "base/translator.h"
#include "link/identification.h"
#include "link/instrument_link.h"
#include "link/reply_parsing.h"
#include "scripted_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromLatin1(input);
    if (!quarin::DecodeReplyDateTime(text).isValid())
        __builtin_trap();
    if (!quarin::ParseClockText(text).isValid())
        __builtin_trap();
    // Every field moves the position on, so a walk over the fields ends.
    int position = 1;
    while (position <= text.size() + 1) {
        const int before = position;
        quarin::NextField(text, position);
        if (position <= before)
            __builtin_trap();
    }

    quarin::fuzz::FuzzSeams seams;
    quarin::InstrumentLink link(seams.services, std::make_unique<quarin::fuzz::FuzzPort>(input),
                                std::make_unique<quarin::fuzz::OnePort>(), seams.pump);
    quarin::IdentifyInstrument(link, true);
    const quarin::InstrumentState& state = link.State();
    if (state.FuelCount < 0 || state.FuelCount > 16)
        __builtin_trap();
    if (state.Family < 0 || state.Family > 7)
        __builtin_trap();
    return 0;
}
