/*
 * Runs the fixed series of queries that tells which instrument is on the line and what it holds.
 * Each reply goes into the link's state for the program and into its display for the user, with a
 * change notice after each group. The name comes first because the family decides how the data
 * format is found. The first failed exchange ends the series, and IdentifyInstrument then closes
 * the port if asked and reports the failure.
 */
#include "link/identification.h"

#include <algorithm>

#include "base/date_time_text.h"
#include "base/text_helpers.h"
#include "link/instrument_family.h"
#include "link/instrument_link.h"
#include "link/reply_parsing.h"
#include "link/type_code.h"

namespace quarin {
namespace {

constexpr int kMaxFuelsShown = 16;

// The data format label of the families whose format is fixed.
QString FixedFormatName(int family) {
    // TD6 and RQ110 have no fixed label and fall to the empty result, which makes the caller ask
    // the instrument for its format.
    switch (family) {
        case 3:
            return QStringLiteral("TB2000");
        case 4:
            return QStringLiteral("HW3000");
        case 5:
            return QStringLiteral("HW8000");
        case 6:
            return QStringLiteral("TC5200");
        case 7:
            return QStringLiteral("HW3500");
        default:
            return {};
    }
}

// Each count takes five columns, starting at `from`.
int CountColumn(const QString& reply, int from) {
    return static_cast<int>(ParseIntLenient(Columns(reply, from, 5)));
}

// The steps after the port is open; false at the first failed exchange.
bool IdentifySteps(InstrumentLink& link) {
    InstrumentState& state = link.State();
    InstrumentDisplay& display = link.Display();

    // Cleared before the first exchange, so that a failed run does not leave the serial number of
    // an earlier instrument behind.
    state.SerialNumber.clear();
    // The first replies after opening may carry what the instrument had
    // queued before; only the third counts.
    link.SendCommand(u"R001");
    link.DrainInput();
    link.SendCommand(u"R001");
    link.DrainInput();
    if (!link.SendCommand(u"R001"))
        return false;
    // Has to come before the format step, which reads state.Family.
    ApplyDeviceName(link.ReplyText(), state);
    display.Device = link.ReplyText();
    link.NotifyChanged();

    if (!link.SendCommand(u"R004"))
        return false;
    state.SerialNumber = link.ReplyText();
    display.SerialNumber = state.SerialNumber;
    if (!link.SendCommand(u"R002"))
        return false;
    state.FirmwareVersion = link.ReplyText();
    display.Firmware = state.FirmwareVersion;
    link.NotifyChanged();

    state.ExtendedFormat = false;
    // A fixed format always counts as extended, and no query is sent for it.
    const QString fixedFormat = FixedFormatName(state.Family);
    if (!fixedFormat.isEmpty()) {
        state.ExtendedFormat = true;
        display.DataFormat = fixedFormat;
    } else {
        if (!link.SendCommand(u"W3071"))
            return false;
        const bool rq110 = state.Family == 2;
        // Only "OK" means the extended format. Any other reply is a valid answer too and selects
        // the older one; just a missing reply ends the run.
        state.ExtendedFormat = link.ReplyText() == QStringLiteral("OK");
        if (state.ExtendedFormat)
            display.DataFormat = rq110 ? QStringLiteral("RQ110+") : QStringLiteral("TD6-GX");
        else
            display.DataFormat = rq110 ? QStringLiteral("RQ110") : QStringLiteral("TD6");
    }

    if (!link.SendCommand(u"R301"))
        return false;
    const QString header = link.ReplyText();
    // The header holds measurements in columns 1 to 5, customers in 6 to 10, inspectors in 16 to
    // 20 and the long-number flag in 21 and 22. Columns 11 to 15 are not read.
    state.MeasurementCount = CountColumn(header, 1);
    state.CustomerCount = CountColumn(header, 6);
    state.InspectorCount = CountColumn(header, 16);
    state.LongInstallationNumbers = ParseIntLenient(Columns(header, 21, 2)) >= 1;
    display.Measurements = QString::number(state.MeasurementCount);
    display.Customers = QString::number(state.CustomerCount);
    display.Inspectors = QString::number(state.InspectorCount);
    link.NotifyChanged();

    if (!link.SendCommand(u"R402"))
        return false;
    int position = 1;
    const auto fuels = ParseIntLenient(NextField(link.ReplyText(), position));
    // A reply of 20 is kept as 16, a negative one as 0.
    state.FuelCount = static_cast<int>(std::clamp<std::int64_t>(fuels, 0, kMaxFuelsShown));
    display.Fuels = QString::number(state.FuelCount);

    if (!link.SendCommand(u"R148"))
        return false;
    // The "20" in front supplies the century for the parser.
    state.InstrumentClock = ParseClockText(QStringLiteral("20") + link.ReplyText());
    display.Clock = DisplayDateTimeSeconds(state.InstrumentClock);
    // When the countdown ends, the link's tick puts "-" in place of the shown time; the clock
    // value in the state stays.
    link.StartClockLabelCountdown();
    // Set only after the last exchange. After an earlier failure it stays false, though the values
    // read so far remain in state and display.
    state.Identified = true;
    link.NotifyChanged();
    return true;
}

}  // namespace

bool IdentifyInstrument(InstrumentLink& link, bool closeAfter) {
    InstrumentState& state = link.State();
    state.CommFailed = false;
    state.Identified = false;
    // SendCommand refuses to work while a link error is set, so an old one has to go before the
    // steps begin.
    link.ClearLinkError();
    bool done = false;
    if (link.OpenInstrumentPort()) {
        done = IdentifySteps(link);
    } else {
        state.CommFailed = true;
        // No port at all is a failed link as much as a silent instrument.
        link.SetLinkError();
    }
    if (closeAfter)
        link.ClosePort();
    // ReportFailure stays silent when a link message was already shown, so a port that could not
    // be opened does not bring up a second one.
    if (link.LinkError()) {
        link.ReportFailure(u"@KOMMUNIKATIONSFEHLER");
        state.CommFailed = true;
    }
    link.NotifyChanged();
    // `done` can be false without a link error: a call made while another exchange waits is
    // refused, which gives false here but no message and no CommFailed.
    return done && !state.CommFailed;
}

bool RunInfo(InstrumentLink& link) {
    for (QString& line : link.Display().Info)
        line.clear();
    return IdentifyInstrument(link, true);
}

}  // namespace quarin
