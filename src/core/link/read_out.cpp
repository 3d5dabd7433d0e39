/*
 * Reads an instrument's memory over the link and stores its measurements in the database. ReadOut
 * runs one ReadOutRun, whose steps have a fixed order: identity and format come first, because the
 * family and the extended flag decide what later steps ask for, and the measurements come last. A
 * step that returns false ends the chain. Measurements go to a sink that may store them on a
 * worker, so their lines wait in a queue until the outcome is known. An exception or a refused
 * unit sets the link's error flag, which the result copies.
 */
#include "link/read_out.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/counters.h"
#include "db/db_error.h"
#include "db/table.h"
#include "link/checklist_record_layout.h"
#include "link/fuel_replies.h"
#include "link/inspector_record_layout.h"
#include "link/instrument_family.h"
#include "link/instrument_link.h"
#include "link/read_out_record.h"
#include "link/read_out_session.h"
#include "link/reply_parsing.h"
#include "link/type_code.h"
#include "records/measurement_sink.h"
#include "records/measurement_sink_threaded.h"
#include "records/record_text.h"
#include "records/transfer_rows.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

using records::RecordText;

// Caps the customer count of the header, whose five-column field can announce up to 99999.
constexpr int kMaxCustomers = 4096;
constexpr int kMaxInspectors = 1001;
constexpr int kMaxChecklistItems = 20;
constexpr int kRaisedBaudRate = 115200;

// One read-out from start to end. It keeps references to the link, the database, the options and
// the callback, which have to outlive it. committed_ starts at 0 only on construction, so an
// object serves a single Run.
class ReadOutRun {
public:
    ReadOutRun(InstrumentLink& link, db::Connection& database, const ReadOutOptions& options,
               const std::function<void(const ReadOutLine&)>& onRecord)
        : link_(link),
          db_(database),
          options_(options),
          onRecord_(onRecord),
          services_(link.GetServices()),
          state_(link.State()),
          display_(link.Display()) {}

    ReadOutResult Run();

private:
    void Status(QStringView key) {
        display_.Status = services_.Text(u"FormGer", key);
        link_.NotifyChanged();
    }
    void Advance() {
        ++display_.ProgressValue;
        link_.NotifyChanged();
    }
    bool Send(QStringView command) { return link_.SendCommand(command); }

    bool ReadIdentity();
    bool ReadFormat();
    bool RaiseSpeed();
    bool ReadFuels();
    bool ReadHeader();
    bool ReadInspectors();
    bool ReadChecklists();
    bool ReadMeasurements();
    std::unique_ptr<records::MeasurementSink> OpenSink();
    // Waits for the measurements handed over, reports the lines still
    // waiting; false when the database refused one.
    bool SettleAll();
    void Settle(std::vector<records::SinkOutcome> outcomes);
    void Finish();

    InstrumentLink& link_;
    db::Connection& db_;
    const ReadOutOptions& options_;
    const std::function<void(const ReadOutLine&)>& onRecord_;
    const Services& services_;
    InstrumentState& state_;
    InstrumentDisplay& display_;
    ReadOutState run_;
    records::DuplicateGate gate_;
    // Lines wait here until their measurement is settled, so the caller
    // sees them in record order.
    std::deque<ReadOutLine> lines_;
    // A member rather than a local of ReadMeasurements, so that SettleAll can still finish it
    // after an exception. Null means there is nothing left to settle.
    std::unique_ptr<records::MeasurementSink> sink_;
    // Counts the measurements whose outcome came back as committed, not those merely read.
    int committed_ = 0;
};

bool ReadOutRun::ReadIdentity() {
    Status(u"@GERAETEDATENLESEN");
    // The outcome of this first request is ignored and its leftovers are drained, so that they are
    // not taken for the reply to the second R001, which is the one that counts.
    link_.SendCommand(u"R001");
    link_.DrainInput();
    display_.ProgressVisible = true;
    display_.ProgressMaximum = 100;
    display_.ProgressValue = 0;
    if (!Send(u"R001"))
        return false;
    // ReplyText gives the reply to the latest command, so each reply is copied before the next
    // Send.
    state_.DeviceName = link_.ReplyText();
    ApplyDeviceName(link_.ReplyText(), state_);
    display_.Device = link_.ReplyText();
    if (!Send(u"R004"))
        return false;
    state_.SerialNumber = link_.ReplyText();
    display_.SerialNumber = state_.SerialNumber;
    if (!Send(u"R002"))
        return false;
    state_.FirmwareVersion = link_.ReplyText();
    display_.Firmware = state_.FirmwareVersion;
    link_.NotifyChanged();
    return true;
}

bool ReadOutRun::ReadFormat() {
    // Families 3-7 always have the extended format; their data format is
    // shown as their model name.
    if (state_.Family >= 3) {
        state_.ExtendedFormat = true;
        display_.DataFormat = FamilyModelName(state_.Family);
        return true;
    }
    state_.ExtendedFormat = false;
    if (!Send(u"W3071"))
        return false;
    const bool rq110 = state_.Family == 2;
    // A reply other than exactly "OK" is no error: it means the plain format. A failed exchange,
    // in contrast, ends the read-out above.
    state_.ExtendedFormat = link_.ReplyText() == QStringLiteral("OK");
    if (state_.ExtendedFormat) {
        display_.DataFormat = rq110 ? QStringLiteral("RQ110+") : QStringLiteral("TD6/TD4-GX");
    } else {
        display_.DataFormat = rq110 ? QStringLiteral("RQ110") : QStringLiteral("TD6");
    }
    // Sent only to family 1 in the plain format. Its reply is not looked at, but a failed exchange
    // ends the read-out.
    if (state_.Family == 1 && !state_.ExtendedFormat && !Send(u"W3051"))
        return false;
    return true;
}

// The extended RQ110 reads its memory at 115200 baud after "W9521"; the
// command gets no reply, the instrument just changes speed.
bool ReadOutRun::RaiseSpeed() {
    if (state_.Family != 2 || !state_.ExtendedFormat)
        return true;
    Status(u"@BAUDRATEERHOEHEN");
    // Written raw because Send would wait for a reply. The drain after it still runs at the old
    // speed, before the port follows the instrument.
    link_.WriteRaw(QByteArrayLiteral("W9521\r"));
    link_.DrainInput();
    if (!link_.SetBaudRate(kRaisedBaudRate))
        return false;
    // Input is drained on both sides of a lone carriage return, so bytes left over from the speed
    // change cannot pass for the reply to the empty command below.
    link_.DrainInput();
    link_.DrainInput();
    link_.WriteRaw(QByteArray(1, InstrumentLink::kCarriageReturn));
    link_.DrainInput();
    link_.DrainInput();
    // The empty command shows whether both sides understand each other at the new speed; if not,
    // the read-out ends before any data is asked for.
    return Send(u"");
}

bool ReadOutRun::ReadFuels() {
    const int family = state_.Family;
    // Only families 2, 4, 5 and 7 are asked. The others get an explicit 0, because the state
    // belongs to the link and may hold the count of an earlier run, which ReadHeader would add to
    // the progress maximum.
    if (family != 2 && family != 4 && family != 5 && family != 7) {
        state_.FuelCount = 0;
        return true;
    }
    Status(u"@BRENNSTOFFE");
    if (!Send(u"R402"))
        return false;
    state_.FuelCount = ParseFuelCount(link_.ReplyText());
    display_.Fuels = QString::number(state_.FuelCount);
    for (int k = 1; k <= state_.FuelCount; ++k) {
        // Fuels are numbered from 01, while inspectors and measurements are asked for from 00000.
        // An empty name is stored too, since leaving it out would shift the index of the names
        // after it.
        if (!Send(QStringLiteral("R401") + ZeroPad(k, 2)))
            return false;
        // Fuel k of the instrument is index k-1 of a record's fuel field.
        run_.session.fuelNames.push_back(ParseFuelName(link_.ReplyText()));
    }
    return true;
}

bool ReadOutRun::ReadHeader() {
    Status(u"@HEADERLESEN");
    if (!Send(u"R301"))
        return false;
    const QString header = link_.ReplyText();
    // A negative count announces nothing.
    const auto count = [&header](int column) {
        return static_cast<int>(
            std::max<std::int64_t>(0, ParseIntLenient(Columns(header, column, 5))));
    };
    // The counts are five columns wide: measurements from column 1, customers from 6, inspectors
    // from 16. Columns 11 to 15 are not read.
    state_.MeasurementCount = count(1);
    state_.CustomerCount = count(6);
    state_.InspectorCount = count(16);
    state_.LongInstallationNumbers = ParseIntLenient(Columns(header, 21, 2)) >= 1;
    display_.Customers = QString::number(state_.CustomerCount);
    display_.Measurements = QString::number(state_.MeasurementCount);
    display_.Inspectors = QString::number(state_.InspectorCount);
    display_.ProgressMaximum = state_.FuelCount + state_.MeasurementCount + state_.CustomerCount +
                               state_.InspectorCount + 5;
    Status(u"@KUNDENDATEN");
    run_.customers.clear();
    run_.inspectors.clear();
    // The cap comes after the display and the progress maximum, which keep the announced number:
    // with 5000 customers the display shows 5000 and the state holds 4096.
    state_.CustomerCount = std::min(state_.CustomerCount, kMaxCustomers);
    return true;
}

bool ReadOutRun::ReadInspectors() {
    if (!state_.ExtendedFormat)
        return true;
    Status(u"@PRUEFERLESEN");
    // With 1500 inspectors announced, the requests run from R30600000 to R30601000 and the rest
    // are not asked for.
    const int count = std::min(state_.InspectorCount, kMaxInspectors);
    for (int i = 0; i < count; ++i) {
        Advance();
        if (!Send(QStringLiteral("R306") + ZeroPad(i, 5)))
            return false;
        const DeviceInspector inspector = ReadInspectorRecord(RecordText(link_.ReplyBytes()));
        run_.inspectors.push_back(inspector);
    }
    return true;
}

bool ReadOutRun::ReadChecklists() {
    if (!state_.ExtendedFormat)
        return true;
    if (!Send(u"R411"))
        return false;
    const ChecklistDirectory directory = ReadChecklistDirectory(RecordText(link_.ReplyBytes()));
    // Bounds the index into directory.itemCounts in the second loop, whatever the reply announces.
    const int lists = std::clamp(directory.lists, 0, kInstrumentChecklists);
    int line = 0;
    std::vector<records::Checklist>& checklists = run_.session.checklists;
    for (int k = 0; k < lists; ++k) {
        if (!Send(ChecklistLineRequest(line++)))
            return false;
        records::Checklist list;
        list.name = ReadChecklistLine(RecordText(link_.ReplyBytes())).text1;
        checklists.push_back(list);
    }
    for (int k = 0; k < lists; ++k) {
        const int count = std::max(0, directory.itemCounts[static_cast<size_t>(k)]);
        for (int item = 0; item < count; ++item) {
            // Items past the 20th are still read, so the running line number
            // stays right for the next list, but not kept.
            if (!Send(ChecklistLineRequest(line++)))
                return false;
            if (item >= kMaxChecklistItems)
                continue;
            const ChecklistLine read = ReadChecklistLine(RecordText(link_.ReplyBytes()));
            // Index k is valid because the first loop has added one checklist per name, in the
            // same order.
            checklists[static_cast<size_t>(k)].items.push_back({read.type, read.text1, read.text2});
        }
    }
    return true;
}

// Chooses who stores: a worker that opens the database again by its path, or this thread through
// the existing connection. Only a db::DbError leads to the fallback; other exceptions go up to
// Run.
std::unique_ptr<records::MeasurementSink> ReadOutRun::OpenSink() {
    if (options_.storeOnWorker) {
        try {
            return std::make_unique<records::ThreadedMeasurementSink>(db_.Path());
        } catch (const db::DbError&) {
            // A file that cannot be opened twice is still stored into, on
            // this thread.
        }
    }
    return std::make_unique<records::InlineMeasurementSink>(db_);
}

// Matches outcomes to waiting lines by ticket, then reports lines from the front for as long as
// they are settled. Ticket 0 means nothing is pending. If the queue holds tickets 0, 5 and 6 and
// only 6 comes back, the first line is reported and 6 waits behind 5.
void ReadOutRun::Settle(std::vector<records::SinkOutcome> outcomes) {
    // The map points into the by-value parameter, so it must not outlive this call.
    std::map<int, const records::SinkOutcome*> byTicket;
    for (const records::SinkOutcome& outcome : outcomes)
        byTicket[outcome.ticket] = &outcome;
    for (ReadOutLine& line : lines_) {
        const auto found = byTicket.find(line.ticket);
        if (line.ticket == 0 || found == byTicket.end())
            continue;
        // Marks the line as done, so a later call neither matches nor counts it again while it
        // waits behind an unsettled one.
        line.ticket = 0;
        line.mid = found->second->committed ? found->second->mid : 0;
        if (found->second->committed)
            ++committed_;
    }
    while (!lines_.empty() && lines_.front().ticket == 0) {
        if (onRecord_)
            onRecord_(lines_.front());
        lines_.pop_front();
    }
}

bool ReadOutRun::ReadMeasurements() {
    if (state_.MeasurementCount < 1)
        return true;
    // Taken after the check for an empty memory, so a read-out without measurements asks for no
    // batch number.
    run_.transferBatch = db::Counters(db_).NextId(QStringLiteral("TID"));
    Status(u"@MESSUNGEN");
    sink_ = OpenSink();
    records::MeasurementSink* sink = sink_.get();
    bool whole = true;
    for (int i = 0; i < state_.MeasurementCount && whole; ++i) {
        Advance();
        if (!Send(QStringLiteral("R302") + ZeroPad(i, 5))) {
            services_.log.LogLine(QStringLiteral("Datensatz ") + QString::number(i) +
                                  QStringLiteral(" abgebrochen: Übertragungsfehler"));
            whole = false;
            break;
        }
        ReadOutLine line;
        line.recordIndex = i;
        const RecordOutcome outcome =
            ImportMeasurementRecord(link_, *sink, options_, run_, gate_, link_.ReplyBytes(), line);
        // The line has to be in the queue before Settle runs, because the sink may already have
        // the outcome of this very record.
        lines_.push_back(line);
        Settle(sink->TakeSettled());
        // Once the sink has failed, reading on would be wasted, as later units are rolled back as
        // well. The line just read is already queued and is dealt with in SettleAll.
        if (outcome == RecordOutcome::BrokenOff || sink->Failed())
            whole = false;
    }
    // SettleAll stands on the left of the && so that it also runs after a broken transfer.
    return SettleAll() && whole;
}

bool ReadOutRun::SettleAll() {
    // Run calls this again after ReadMeasurements. The sink is gone by then, so a failure is not
    // reported twice.
    if (!sink_)
        return true;
    Settle(sink_->Finish());
    const bool failed = sink_->Failed();
    if (failed) {
        // The database refused a unit (a db::DbError or the engine's own
        // error): it was rolled back, and so was everything after it.
        link_.ReportFailureText(sink_->FailureText());
        link_.SetLinkError();
    }
    sink_.reset();
    return !failed;
}

void ReadOutRun::Finish() {
    display_.ProgressVisible = false;
    if (link_.LinkError())
        link_.ReportFailure(u"@UEBERTRAGUNGSFEHLER!");
    display_.Status = QStringLiteral("-");
    link_.ClosePort();
    // RaiseSpeed may have changed the rate, so it is put back here, once the port is closed.
    link_.RestoreFamilyBaudRate();
    link_.NotifyChanged();
    if (options_.showTransferLog)
        services_.log.ShowLog();
}

ReadOutResult ReadOutRun::Run() {
    ReadOutResult result;
    // Inside the instrument dialog the operation is the dialog's; alone (the
    // command line) this is its own.
    std::optional<InstrumentLink::Operation> operation;
    // The optional lives until Run returns, so an operation begun here also covers Finish.
    if (!link_.OperationRunning())
        operation.emplace(link_);
    // Tests whether the option holds a value, not what that value is.
    if (options_.reimportExisting)
        gate_.Preset(*options_.reimportExisting);
    link_.ClearLinkError();
    services_.log.ClearLog();
    for (QString& info : display_.Info)
        info.clear();

    Status(u"@SCHNITTSTELLEOEFFNEN");
    link_.OpenInstrumentPort();
    state_.SerialNumber.clear();
    try {
        if (ReadIdentity() && ReadFormat()) {
            // Emptied only after the instrument has given its identity and format, so a link that
            // fails earlier leaves the rows of the previous transfer alone.
            records::EmptyTransferTables(db_);
            if (RaiseSpeed() && ReadFuels() && ReadHeader() && ReadInspectors() &&
                ReadChecklists()) {
                ReadMeasurements();
            }
        }
    } catch (const std::exception& error) {
        // The database refused a write (a db::DbError or the engine's own
        // error): the unit that failed was rolled back; the read-out ends here.
        link_.ReportFailureText(QString::fromStdString(error.what()));
        // Without the flag the result would pass for a success and the lines with the counts would
        // be filled in below.
        link_.SetLinkError();
    }
    // Whatever ended the loop, the read-out ends only when every measurement
    // handed over is committed or given up.
    SettleAll();
    result.measurementCount = state_.MeasurementCount;
    // Read after SettleAll, since a worker may commit its last units only then; an earlier look
    // could count too few.
    result.imported = committed_;
    result.linkError = link_.LinkError();
    if (!link_.LinkError()) {
        display_.Info[0] =
            BlankPad(committed_, 3) + u' ' + services_.Text(u"FormGer", u"@MESSUNGENUEBERNOMMEN");
        // With 12 measurements in the instrument and 9 committed, the first info line starts with
        // 9 and this one with 3, both padded to three places.
        if (committed_ < state_.MeasurementCount) {
            display_.Info[1] = BlankPad(state_.MeasurementCount - committed_, 3) + u' ' +
                               services_.Text(u"FormGer", u"@MESSUNGENBEREITSVORHANDEN");
        }
    }
    Finish();
    return result;
}

}  // namespace

// Options not copied here, among them storeOnWorker and reimportExisting, keep their defaults
// until the caller sets them.
ReadOutOptions ReadOutOptions::FromConfig(const GlobalConfig& config) {
    ReadOutOptions options;
    options.customerNumbersNumeric = config.CustomerNumbersNumeric;
    options.customerNumberDigits = config.CustomerNumberDigits;
    options.installationNumberDigits = config.InstallationNumberDigits;
    options.takeCustomerAddress = config.TakeCustomerAddress;
    options.showTransferLog = config.ShowTransferLog;
    return options;
}

// Returns when the whole read-out has ended. onRecord may be empty; otherwise it is called on the
// caller's thread while the read-out is still running.
ReadOutResult ReadOut(InstrumentLink& link, db::Connection& mainDatabase,
                      const ReadOutOptions& options,
                      const std::function<void(const ReadOutLine&)>& onRecord) {
    ReadOutRun run(link, mainDatabase, options, onRecord);
    return run.Run();
}

}  // namespace quarin
