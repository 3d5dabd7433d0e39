/*
 * Rebuilds a stored measurement by running the decoder over its saved body and blocks, and lists
 * the measurements still waiting for that. Redecode decodes into a fresh measurement and hands it
 * to the store only after the decoder has completed with no block missed, so the early returns
 * come before anything is written.
 */
#include "records/redecode.h"

#include "db/connection.h"
#include "db/table.h"
#include "records/decoder_registry.h"
#include "records/measurement_store.h"
#include "records/raw_capture.h"

namespace quarin::records {

RedecodeResult Redecode(db::Connection& mainDatabase, std::int64_t mid,
                        const Translator& translator) {
    MeasurementStore store(mainDatabase);
    std::optional<StoredMeasurement> loaded = store.Load(mid);
    if (!loaded)
        return RedecodeResult::UnknownMeasurement;
    if (!loaded->raw)
        return RedecodeResult::NoRawRecord;
    const int kind = loaded->row.Messart;
    if (FindDecoder(kind) == nullptr)
        return RedecodeResult::NoDecoder;

    // What the decoder gives, on the row as the read-out had it before
    // decoding.
    StoredMeasurement measurement;
    // Value rows and heating check start empty; just the row and the raw capture are carried over.
    measurement.row = loaded->row;
    measurement.row.tStrings.clear();
    measurement.raw = loaded->raw;
    const RawCapture& raw = *measurement.raw;
    DecodeInput input;
    input.body = RecordText(raw.body);
    input.firstBlock = raw.firstBlock;
    input.blockCount = raw.blockCount;
    input.time = measurement.row.Zeit;
    // Read from byte 3 of the body; 0 when there is no digit.
    measurement.row.Version = static_cast<int>(input.body.Integer(3, 1));

    ValueWriter writer(measurement, translator);
    CapturedBlockSource blocks(raw);
    DecodeContext context{writer, blocks, raw.session};
    // MissedBlock is asked as well, so a decoder that returns Complete despite a failed request is
    // not stored.
    if (DecodeMeasurement(kind, input, context) != DecodeResult::Complete || blocks.MissedBlock())
        return RedecodeResult::BlockMissing;
    measurement.raw->decoded = true;
    store.StoreDecodedAgain(measurement);
    return RedecodeResult::Decoded;
}

std::vector<std::int64_t> UndecodedMeasurements(db::Connection& mainDatabase) {
    std::vector<std::int64_t> mids;
    if (!mainDatabase.TableExists(u"RawRecord"))
        return mids;
    db::Table raw(mainDatabase, u"RawRecord");
    raw.ForEach(raw.ByIndex(u"MID"), {}, [&mids](const db::Record& r) {
        if (!r.Get(u"Decoded").ToBool())
            mids.push_back(r.Int(u"MID"));
        return true;
    });
    return mids;
}

}  // namespace quarin::records
