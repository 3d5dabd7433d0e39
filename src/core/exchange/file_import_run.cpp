/*
 * Keeps the bookkeeping that measurement-file imports share: transfer ids, the duplicate question,
 * customer rows and the final report. Rows written here go through one sink, whose outcomes
 * collect in report_ until Finish hands it over. StartBatch has to run before CurrentTransferId,
 * which otherwise uses batch 0.
 */
#include "exchange/file_import_run.h"

#include "base/text_helpers.h"
#include "db/counters.h"
#include "records/transfer_rows.h"

namespace quarin::exchange {
namespace {

constexpr int kTextLength = 50;

}  // namespace

QString CutFileText(const QString& text) {
    return text.left(kTextLength);
}

// The arguments are held by reference and have to outlive the run.
FileImportRun::FileImportRun(db::Connection& db, const Services& services,
                             records::DuplicateGate& gate, const FileImportOptions& options)
    : db_(db), services_(services), gate_(gate), options_(options), sink_(db) {}

void FileImportRun::Report(const QString& message) {
    services_.log.LogLine(QStringLiteral("Error: ") + message);
    ++report_.errors;
}

void FileImportRun::StartBatch() {
    transferBatch_ = db::Counters(db_).NextId(QStringLiteral("TID"));
}

QString FileImportRun::CurrentTransferId() const {
    return records::TransferId(transferBatch_, counter_);
}

bool FileImportRun::Admit(const QString& messnr) {
    return gate_.Admit(messnr, sink_.Knows(messnr), services_);
}

records::StoreRequest FileImportRun::RequestFor(const records::MeasurementCopies& copies) const {
    records::StoreRequest request;
    request.takeMasterAddress = options_.takeCustomerAddress;
    // With either number blank the request names no installation.
    if (IsNotBlank(copies.KndNr) && IsNotBlank(copies.ANr))
        request.installation = records::InstallationKey{copies.KndNr, copies.ANr};
    return request;
}

int FileImportRun::WriteTransferRow(const records::MeasurementCopies& copies) {
    const int id = ++transferRows_;
    // Captures by value, so the write does not depend on the caller's copies still existing.
    sink_.Write([id, copies](db::Connection& database) {
        records::WriteCustomerTransferRow(database, id, copies, false);
    });
    return id;
}

void FileImportRun::TakeOutcomes() {
    for (records::SinkOutcome& outcome : sink_.TakeSettled())
        report_.stored.push_back(std::move(outcome));
}

FileImportReport FileImportRun::Finish() {
    TakeOutcomes();
    for (records::SinkOutcome& outcome : sink_.Finish())
        report_.stored.push_back(std::move(outcome));
    // Asked after the sink has finished, so a failure at the very end is reported too.
    if (sink_.Failed())
        Report(sink_.FailureText());
    return std::move(report_);
}

}  // namespace quarin::exchange
