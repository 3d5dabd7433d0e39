/*
 * Turns one measurement reply into a unit of work for the measurement sink. The header is split
 * first, because its references, block range and body steer the rest; then the customer is loaded,
 * the duplicate gate is asked, the row is filled and the decoder fetches blocks over the link. The
 * measurement reaches the sink only after the last exchange has succeeded, so a link failure
 * leaves no part of it behind. The read-out state passed in carries the customer cache, the
 * inspectors, the session data and the counter behind the transfer ids from one record to the
 * next.
 */
#include "link/read_out_record.h"

#include <algorithm>

#include "base/cp1252.h"
#include "base/text_helpers.h"
#include "link/instrument_link.h"
#include "link/read_out.h"
#include "link/reply_parsing.h"
#include "records/decoder_registry.h"
#include "records/kind_table.h"
#include "records/measurement_number.h"
#include "records/measurement_store.h"
#include "records/raw_capture.h"
#include "records/transfer_rows.h"

namespace quarin {
namespace {

using records::RecordText;

// Limits a body that follows a header; a reply taken whole as the body is not cut.
constexpr int kBodyLength = 200;
constexpr int kMaxInspectorIndex = 16;
constexpr std::int64_t kMaxPackedReference = 65535;  // 12 bits customer, 4 bits inspector

// The record header: where the body starts and what it refers to.
struct RecordHeader {
    // Cleared only when an extended header lacks its backslash.
    bool valid = true;
    bool hasCustomerField = false;
    int customer = 0;
    int inspector = 0;
    // -1 stands for no blocks, since 0 is a usable block number.
    int firstBlock = -1;
    int blockCount = 0;
    bool extendedTd6 = false;
    RecordText body;
};

// Picks the layout by family and format, with columns counted from 1. The range checks at the end
// apply to all layouts except the invalid one, which returns early.
RecordHeader SplitHeader(const RecordText& reply, const InstrumentState& instrument) {
    RecordHeader h;
    if (instrument.Family >= 3) {
        h.hasCustomerField = true;
        h.customer = static_cast<int>(reply.Integer(1, 4));
        h.inspector = static_cast<int>(reply.Integer(5, 2));
        h.firstBlock = static_cast<int>(reply.Integer(8, 4));
        h.blockCount = static_cast<int>(reply.Integer(12, 2));
        h.body = RecordText(reply.Tail(15).Bytes().left(kBodyLength));
    } else if (instrument.ExtendedFormat) {
        if (reply.Char(6) != u"\\") {
            h.valid = false;
            return h;
        }
        // The older header packs customer and inspector into one number.
        // A number outside the 16 bits refers to neither.
        std::int64_t packed = reply.Integer(1, 5);
        if (packed < 0 || packed > kMaxPackedReference)
            packed = 0;
        h.hasCustomerField = true;
        h.extendedTd6 = true;
        // Customer in the low 12 bits, inspector in the 4 above: 8195 = 2 * 4096 + 3 gives
        // customer 3, inspector 2.
        h.customer = static_cast<int>(packed % 4096);
        h.inspector = static_cast<int>((packed / 4096) % 16);
        h.body = RecordText(reply.Tail(7).Bytes().left(kBodyLength));
        // This layout announces its blocks inside the body, right after the time stamp, so the
        // body has to be cut out first.
        h.firstBlock = static_cast<int>(h.body.Integer(14, 3));
        h.blockCount = static_cast<int>(h.body.Integer(17, 2));
    } else if (reply.Char(5) == u"\\") {
        // This header names no inspector and no blocks; those fields keep their defaults.
        h.hasCustomerField = true;
        h.customer = static_cast<int>(reply.Integer(1, 4));
        h.body = RecordText(reply.Tail(6).Bytes().left(kBodyLength));
    } else {
        h.body = reply;
    }
    // Whatever an instrument sends, an index outside its range refers to
    // nothing and a negative count announces nothing.
    if (h.customer < 0)
        h.customer = 0;
    // The two-digit field of family 3 and up can hold more than 16; the packed form ends at 15.
    if (h.inspector < 0 || h.inspector > kMaxInspectorIndex)
        h.inspector = 0;
    if (h.blockCount < 0)
        h.blockCount = 0;
    // Blocks counted from a negative first block would be another
    // measurement's.
    if (h.firstBlock < 0) {
        h.firstBlock = -1;
        h.blockCount = 0;
    }
    return h;
}

// The decoders fetch their blocks through the link; a failed exchange is a
// failed block, never an empty one.
class LinkBlockSource final : public records::BlockSource {
public:
    explicit LinkBlockSource(InstrumentLink& link) : link_(link) {}
    std::optional<QByteArray> Exchange(const QString& command) override {
        if (!link_.SendCommand(command))
            return std::nullopt;
        return link_.ReplyBytes();
    }

private:
    // Not owned; the link must outlive the source.
    InstrumentLink& link_;
};

// A kind without decoder still gets its blocks read, so that a later
// version can decode it: the curve kinds read from the block before the
// first one on, the flue-gas kinds up to the last announced one.
bool CaptureAnnouncedBlocks(records::BlockSource& blocks, const RecordHeader& header) {
    if (header.firstBlock < 0 || header.blockCount <= 0)
        return true;
    // First block 12 with a count of 3 reads blocks 11 to 14; first block 0 starts at 0, as there
    // is none before it.
    const int from = std::max(0, header.firstBlock - 1);
    const int to = header.firstBlock + header.blockCount - 1;
    for (int number = from; number <= to; ++number) {
        // The content is not looked at here: the caller passes the capturing source, which keeps
        // what comes through.
        if (records::FetchBlock(blocks, number, records::BlockNumberPadding::Zeros).Failed())
            return false;
    }
    return true;
}

void CopyInspector(const DeviceInspector& inspector, records::MeasurementCopies& c) {
    c.PrNr = inspector.number;
    c.PrName = inspector.name;
    c.PrStrasse = inspector.street;
    c.PrPlz = inspector.postcode;
    c.PrOrt = inspector.town;
    c.PrTel = inspector.phone;
}

// Copies field by field because the same struct also holds the inspector's fields, which a whole
// assignment would overwrite.
void CopyCustomer(const records::MeasurementCopies& from, records::MeasurementCopies& to) {
    to.KndNr = from.KndNr;
    to.KName = from.KName;
    to.KStrasse = from.KStrasse;
    to.KPLZ = from.KPLZ;
    to.KOrt = from.KOrt;
    to.KTel = from.KTel;
    to.ANr = from.ANr;
    to.AName = from.AName;
    to.AStrasse = from.AStrasse;
    to.APLZ = from.APLZ;
    to.AOrt = from.AOrt;
    to.AArt = from.AArt;
    to.Aufstellort = from.Aufstellort;
    to.KsHersteller = from.KsHersteller;
    to.KsTypJahr = from.KsTypJahr;
    // The boiler output the instrument keeps is not taken over.
    to.BrHersteller = from.BrHersteller;
    to.BrTypJahr = from.BrTypJahr;
    to.BrBauart = from.BrBauart;
    to.Brennstoff = from.Brennstoff;
}

}  // namespace

// Expects the inspectors, session and transfer batch in `state` to be filled beforehand. Number
// and kind are put into `line` early, so a record that is refused or broken off can still be
// reported by them; name and ticket follow only on success.
RecordOutcome ImportMeasurementRecord(InstrumentLink& link, records::MeasurementSink& sink,
                                      const ReadOutOptions& options, ReadOutState& state,
                                      records::DuplicateGate& gate, QByteArray reply,
                                      ReadOutLine& line) {
    const Services& services = link.GetServices();
    InstrumentState& instrument = link.State();
    RecordHeader header = SplitHeader(RecordText(reply), instrument);
    if (!header.valid)
        return RecordOutcome::NotStored;

    // Code page 1252 has one character per byte, so text columns and byte columns agree.
    const QString bodyText = DecodeCp1252(header.body.Bytes());
    // The family's offset is added once here; the number, the kind check and the decoder lookup
    // all use the shifted code.
    const int kind =
        static_cast<int>(header.body.Integer(1, 2)) + records::KindCodeOffset(instrument.Family);
    const QDateTime time = DecodeReplyDateTime(bodyText);
    const QString messnr =
        records::BuildMeasurementNumber(instrument.TypeCode, kind, instrument.SerialNumber, time);
    line.messnr = messnr;
    line.kind = kind;

    // An index of 0 refers to no customer; the instrument is not asked for
    // the record before its first.
    int position = -1;
    if (header.hasCustomerField && header.customer > 0) {
        // This runs before the duplicate check, so a record refused later may already have handed
        // its customer's row to the sink.
        const CustomerLoad load =
            LoadDeviceCustomer(link, sink, options, state, header.customer, &position);
        if (load == CustomerLoad::LinkFailed) {
            services.log.LogLine(QStringLiteral("Messung ") + messnr +
                                 QStringLiteral(" abgebrochen: Übertragungsfehler"));
            return RecordOutcome::BrokenOff;
        }
        // The measurement is kept without a customer. The reset is needed because `position` is
        // still -1 and would index the cache below.
        if (load == CustomerLoad::Unavailable)
            header.customer = 0;
    } else {
        header.customer = 0;
    }
    if (header.inspector > static_cast<int>(state.inspectors.size()))
        header.inspector = 0;  // never below 0: SplitHeader saw to that

    bool admitted = false;
    {
        // While the question is open neither the reply time-out nor the idle
        // close may run.
        const InstrumentLink::TickPause pause(link);
        // The pause ends with this block, as the exchanges that follow need the reply time-out
        // again.
        admitted = gate.Admit(messnr, sink.Knows(messnr), services);
    }
    if (!admitted)
        return RecordOutcome::NotStored;
    // An accepted kind may still lack a decoder; that one is stored raw further down.
    if (!records::IsAcceptedKindCode(kind)) {
        services.log.LogLine(QStringLiteral("Messung ") + messnr + u' ' + instrument.DeviceName +
                             QStringLiteral(" Ref:") + QString::number(header.customer));
        return RecordOutcome::NotStored;
    }

    records::StoredMeasurement measurement;
    records::MeasurementRow& row = measurement.row;
    row.Typname = instrument.DeviceName;
    // With 4 imported so far this record gets 5. The counter itself rises only after decoding, so
    // a broken-off record uses up no number.
    row.TID = records::TransferId(state.transferBatch, state.imported + 1);
    row.Importzeit = services.clock.Now();
    row.Importquelle = 1;
    records::StoreRequest request;
    request.takeMasterAddress = options.takeCustomerAddress;
    if (header.customer != 0) {
        // The reference points into the cache vector, which loading another customer may relocate;
        // none is loaded while it is in use.
        const records::MeasurementCopies& cached =
            state.customers[static_cast<size_t>(position)].data;
        CopyCustomer(cached, row.copies);
        request.messInId = header.customer;
        // Both numbers were normalised when the customer entered the cache, so the key matches the
        // `Kundenin` row.
        request.installation = records::InstallationKey{cached.KndNr, cached.ANr};
    }
    if (header.inspector != 0) {
        // Inspector references count from 1, the vector from 0.
        CopyInspector(state.inspectors[static_cast<size_t>(header.inspector - 1)], row.copies);
    }
    row.Messart = kind;
    row.Version = static_cast<int>(header.body.Integer(3, 1));
    row.Zeit = time;
    row.SerNr = instrument.SerialNumber;
    row.Messnr = messnr;

    // The record and every block as received, whether or not this version
    // can decode them.
    records::RawCapture raw;
    raw.record = reply;
    raw.body = header.body.Bytes();
    raw.firstBlock = header.firstBlock;
    raw.blockCount = header.blockCount;
    raw.session = state.session;
    raw.decoded = options.findDecoder(kind) != nullptr;

    records::ValueWriter writer(measurement, services.translator);
    LinkBlockSource linkBlocks(link);
    // Decoder requests pass through this wrapper to the link and are recorded in `raw`, which must
    // therefore stay in place until decoding is over.
    records::CapturingBlockSource blocks(linkBlocks, raw);
    records::DecodeContext context{writer, blocks, state.session};
    records::DecodeInput input;
    input.body = header.body;
    input.firstBlock = header.firstBlock;
    input.blockCount = header.blockCount;
    input.time = time;
    input.extendedHeader = header.extendedTd6;
    // The announced blocks are fetched separately only when no decoder exists, and only after
    // DecodeMeasurement has reported Complete for that kind too.
    const bool complete = records::DecodeMeasurement(kind, input, context, options.findDecoder) ==
                              records::DecodeResult::Complete &&
                          (raw.decoded || CaptureAnnouncedBlocks(blocks, header));
    if (!complete) {
        services.log.LogLine(QStringLiteral("Messung ") + messnr +
                             QStringLiteral(" abgebrochen: Übertragungsfehler"));
        return RecordOutcome::BrokenOff;
    }
    // Notices wait until the exchanges are done, so a broken-off measurement shows none.
    if (!context.notices.isEmpty()) {
        const InstrumentLink::TickPause pause(link);
        for (const QString& notice : context.notices)
            services.prompter.ShowInfo(notice);
    }
    line.decoded = raw.decoded;
    if (!raw.decoded) {
        services.log.LogLine(QStringLiteral("Messung ") + messnr + u' ' + row.Bezeichnung +
                             QStringLiteral(" (") + QString::number(kind) +
                             QStringLiteral("): no decoder"));
    }
    // Moved only now, since the capturing source and the checks above still used it.
    measurement.raw = std::move(raw);

    line.name = row.Bezeichnung;
    ++state.imported;
    services.log.LogLine(QStringLiteral("Messung ") + messnr + u' ' + row.Typname +
                         QStringLiteral(" Ref:") + QString::number(header.customer));
    // `row` refers into `measurement`, so the name and log text had to be taken before this move.
    line.ticket = sink.Put(std::move(measurement), std::move(request));
    return RecordOutcome::Stored;
}

}  // namespace quarin
