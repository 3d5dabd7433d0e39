/*
 * Imports MBin files: each measurement is read section by section, handed to the sink, and
 * followed by its pictures once it is committed. Run opens the files in turn with a single
 * reader_, ImportFile walks the measurements of a file, and StoreMeasurement handles one of them;
 * a false from either ends the run. Problems are logged and counted in report_, which Finish
 * completes with the sink's last outcomes, so Run comes first and Finish once after it.
 */
#include "exchange/mbin_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/date_time_text.h"
#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/counters.h"
#include "db/settings.h"
#include "db/table.h"
#include "exchange/mbin_reader.h"
#include "exchange/mbin_value_lists.h"
#include "records/picture_files.h"
#include "records/transfer_rows.h"
#include "records/value_writers.h"

namespace quarin::exchange {
namespace {

constexpr QStringView kWindow = u"FormGer";
constexpr int kTextLength = 50;

// Older instruments' kinds that the cloud hands over under their own codes:
// they are stored as the kind the program decodes, with that kind's record
// format.
struct KindMapping {
    int from;
    int to;
    int version;
};
constexpr KindMapping kKindMappings[] = {{130, 121, 3}, {131, 122, 3}, {132, 110, 4}};

// Customer keys and the copy field each fills.
struct CustomerKey {
    QStringView key;
    QString records::MeasurementCopies::*field;
};
using C = records::MeasurementCopies;
// Pointers to members let StoreMeasurement fill the copies in a single loop; a key the section
// lacks leaves its field empty.
const CustomerKey kCustomerKeys[] = {
    {u"KNR", &C::KndNr},
    {u"KNAME", &C::KName},
    {u"KSTRASSE", &C::KStrasse},
    {u"KPLZ", &C::KPLZ},
    {u"KORT", &C::KOrt},
    {u"KTEL", &C::KTel},
    {u"ANR", &C::ANr},
    {u"ANAME", &C::AName},
    {u"ASTRASSE", &C::AStrasse},
    {u"APLZ", &C::APLZ},
    {u"AORT", &C::AOrt},
    {u"AART", &C::AArt},
    {u"AUFSTELL", &C::Aufstellort},
    {u"KSMAN", &C::KsHersteller},
    {u"KSTYP", &C::KsTypJahr},
    {u"KSPWR", &C::KsLeistung},
    {u"BRMAN", &C::BrHersteller},
    {u"BRTYP", &C::BrTypJahr},
    {u"BRBAU", &C::BrBauart},
    {u"BRFUEL", &C::Brennstoff},
    {u"PNR", &C::PrNr},
    {u"PNAME", &C::PrName},
    {u"PSTRASSE", &C::PrStrasse},
    {u"PPLZ", &C::PrPlz},
    {u"PORT", &C::PrOrt},
};

// Moves a processed file into the backup folder under its own name,
// replacing a file of that name there.
bool MoveToBackup(const QString& path, const QString& folder) {
    // Without a folder the file stays where it is, and this counts as success.
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(QFileInfo(path).fileName());
    // When the file already lies in the backup folder, source and target are the same, and the
    // remove below would delete the imported file itself.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        return true;
    // QFile::rename does not overwrite, so an older file of that name has to go first.
    QFile::remove(target);
    if (QFile::rename(path, target))
        return true;
    // Another file system: copy, then remove the original.
    return QFile::copy(path, target) && QFile::remove(path);
}

class MBinImportRun {
public:
    MBinImportRun(db::Connection& db, const Services& services, records::DuplicateGate& gate,
                  const FileImportOptions& options)
        : db_(db), services_(services), gate_(gate), options_(options), sink_(db) {}

    void Run(const QStringList& files);
    FileImportReport Finish();

private:
    void Report(const QString& message) {
        services_.log.LogLine(QStringLiteral("Error: ") + message);
        ++report_.errors;
    }
    // False when the import stops.
    bool ImportFile(const QString& path);
    bool StoreMeasurement();
    void TakeOutcomes();

    db::Connection& db_;
    const Services& services_;
    records::DuplicateGate& gate_;
    const FileImportOptions& options_;
    records::InlineMeasurementSink sink_;
    MBin2 reader_;
    FileImportReport report_;
    int transferBatch_ = 0;
    int counter_ = 0;
    int transferRows_ = 0;
};

QString Cut(const QString& text) {
    return text.left(kTextLength);
}

void MBinImportRun::Run(const QStringList& files) {
    transferBatch_ = db::Counters(db_).NextId(QStringLiteral("TID"));
    // Set before the first file is opened; the one reader serves the whole run.
    reader_.SetScrambleTables(ReadScrambleTables(db::Settings(&db_)));
    Progress& progress = services_.progress;
    progress.StartProgress(services_.Text(kWindow, u"@CLOUDIMPORT"), false);
    progress.ProgressTotal(static_cast<int>(files.size()));
    progress.ProgressText(services_.Text(kWindow, u"@CLOUDIMPORTMIT") + u' ' +
                          QString::number(files.size()) + u' ' +
                          services_.Text(kWindow, u"@CLOUDMESSUNGEN"));
    bool done = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        progress.ProgressPosition(static_cast<int>(i));
        progress.ProgressText(services_.Text(kWindow, u"@CLOUDMESSUNG") + u' ' +
                              QString::number(i));
        // The first failing file ends the run, and the files after it are neither read nor moved.
        if (!ImportFile(files[i])) {
            done = false;
            break;
        }
    }
    if (done)
        progress.ProgressText(services_.Text(kWindow, u"@CLOUDFERTIG"));
    // Covers read errors only. A sink failure also stops the loop but leaves this code at 0, and
    // Finish reports it.
    if (reader_.ErrorCode() != 0) {
        report_.dataError = reader_.ErrorCode();
        const QString text =
            services_.Text(kWindow, u"@DATAERROR") + u' ' + QString::number(reader_.ErrorCode());
        Report(text);
        services_.prompter.ShowError(text);
    }
    progress.CloseProgress();
}

bool MBinImportRun::ImportFile(const QString& path) {
    reader_.SetFileName(path);
    reader_.OpenFile();
    bool whole = reader_.ErrorCode() == 0;
    for (int j = 0; whole && j < reader_.MeasurementCount(); ++j) {
        reader_.SelectMeasurement(j);
        whole = reader_.ErrorCode() == 0 && StoreMeasurement();
    }
    // Closed on both paths and before the move, because some platforms refuse to rename an open
    // file.
    reader_.Close();
    if (!whole)
        return false;
    ++report_.filesImported;
    // A failed move is reported but does not stop the run, as the measurements have already been
    // handed over.
    if (!MoveToBackup(path, options_.importBackupFolder))
        Report(path + QStringLiteral(": not moved into ") + options_.importBackupFolder);
    return true;
}

// True means the import can go on, even if this measurement was refused or not committed; false
// stands for a read error or a failed sink.
bool MBinImportRun::StoreMeasurement() {
    // Everything is read before anything is stored, so a damaged section
    // leaves the database as it was before this measurement.
    if (!reader_.LoadSection(MBinSection::Header))
        return false;
    // Looks in the section loaded last, so the header texts must be fetched before the customer
    // section is loaded.
    const auto text = [this](QStringView key) {
        return reader_.LookupKey(key) ? reader_.Found().value : QString();
    };
    records::StoredMeasurement stored;
    records::MeasurementRow& row = stored.row;
    row.Typname = Cut(text(u"DEV_TYP"));
    row.SerNr = Cut(text(u"DEV_SERNR"));
    int kind = static_cast<int>(ParseIntLenient(text(u"MTYP")));
    row.Bezeichnung = text(u"MBEZ");
    QString messnr = text(u"MID");
    row.Zeit = ParseDateTimeText(text(u"TIME"));

    if (!reader_.LoadSection(MBinSection::Customer))
        return false;
    for (const CustomerKey& k : kCustomerKeys)
        row.copies.*(k.field) = Cut(text(k.key));

    int version = 0;
    // Runs before the values are written, since WriteMBinValues is given the mapped kind and
    // version. X130000123 becomes X121000123 with version 3: the first character stays, the next
    // three are replaced by the new kind, and up to 16 more follow. Kinds outside the table keep
    // version 0.
    for (const KindMapping& m : kKindMappings) {
        if (kind == m.from) {
            kind = m.to;
            version = m.version;
            messnr = messnr.left(1) + QString::number(kind) + messnr.mid(4, 16);
        }
    }
    row.Messart = kind;
    row.Version = version;
    row.Messnr = messnr;

    if (!reader_.LoadSection(MBinSection::Values))
        return false;
    records::ValueWriter writer(stored, services_.translator);
    const QString listName = WriteMBinValues(kind, version, reader_, writer);
    if (!listName.isEmpty())
        row.Bezeichnung = listName;
    if (!reader_.LoadSection(MBinSection::Comment))
        return false;
    row.Kommentar = reader_.SectionText();
    // Pictures are fetched into memory now, so that a read error among them is noticed by the
    // check below while nothing of this measurement is stored yet.
    std::vector<QByteArray> pictures;
    for (int n = 0; n < records::kPicturesPerMeasurement; ++n)
        pictures.push_back(reader_.Picture(n));
    if (reader_.ErrorCode() != 0)
        return false;

    // Counted before the duplicate question, so a refused measurement leaves a gap: in batch 12
    // with the third refused, the ids run 00012/0002, 00012/0004.
    ++counter_;
    if (!gate_.Admit(messnr, sink_.Knows(messnr), services_))
        return true;

    row.TID = ZeroPad(transferBatch_, 5) + u'/' + ZeroPad(counter_, 4);
    row.Importzeit = services_.clock.Now();
    records::StoreRequest request;
    request.takeMasterAddress = options_.takeCustomerAddress;
    const records::MeasurementCopies& c = row.copies;
    // Only a measurement with a customer name gets a Kundenin row, and messInId ties the two
    // together. The row is handed to the sink ahead of the measurement that refers to it.
    if (IsNotBlank(c.KName)) {
        const int id = ++transferRows_;
        request.messInId = id;
        records::MeasurementCopies customer = c;
        customer.PrNr.clear();
        customer.PrName.clear();
        customer.PrStrasse.clear();
        customer.PrPlz.clear();
        customer.PrOrt.clear();
        customer.PrTel.clear();
        sink_.Write([id, customer](db::Connection& database) {
            records::WriteCustomerTransferRow(database, id, customer, false);
        });
    }
    if (IsNotBlank(c.KndNr) && IsNotBlank(c.ANr))
        request.installation = records::InstallationKey{c.KndNr, c.ANr};
    // Moves stored away, so c, which refers into it, must not be used after this; messnr is a
    // string of its own.
    const int ticket = sink_.Put(std::move(stored), request);
    const size_t before = report_.stored.size();
    TakeOutcomes();
    if (sink_.Failed())
        return false;
    bool committed = false;
    for (size_t i = before; i < report_.stored.size(); ++i)
        committed =
            committed || (report_.stored[i].ticket == ticket && report_.stored[i].committed);
    // Pictures are written only for a committed measurement, so no picture files appear for one
    // the database did not take.
    if (!committed)
        return true;

    const QString stem = records::SafePictureStem(messnr);
    bool any = false;
    for (const QByteArray& picture : pictures)
        any = any || !picture.isEmpty();
    if (!any)
        return true;
    if (stem.isEmpty() || options_.picturesFolder.isEmpty()) {
        Report(QStringLiteral("Pictures of ") + messnr + QStringLiteral(" not written"));
        return true;
    }
    QDir().mkpath(options_.picturesFolder);
    // A picture that fails is reported and the remaining ones are still tried. The index counts
    // from 0, the message from 1.
    for (int n = 0; n < records::kPicturesPerMeasurement; ++n) {
        if (!pictures[static_cast<size_t>(n)].isEmpty() &&
            !reader_.ExtractPicture(n, options_.picturesFolder, stem))
            Report(QStringLiteral("Picture ") + QString::number(n + 1) + QStringLiteral(" of ") +
                   messnr + QStringLiteral(" not written"));
    }
    return true;
}

void MBinImportRun::TakeOutcomes() {
    for (records::SinkOutcome& outcome : sink_.TakeSettled())
        report_.stored.push_back(std::move(outcome));
}

FileImportReport MBinImportRun::Finish() {
    TakeOutcomes();
    for (records::SinkOutcome& outcome : sink_.Finish())
        report_.stored.push_back(std::move(outcome));
    // Comes after the sink has finished, so a failure among the last writes is counted as well.
    if (sink_.Failed())
        Report(sink_.FailureText());
    return std::move(report_);
}

}  // namespace

FileImportReport ImportMBinFiles(const QStringList& files, db::Connection& mainDatabase,
                                 const Services& services, records::DuplicateGate& gate,
                                 const FileImportOptions& options) {
    // transferRows_ starts at 0 in each run, so the new Kundenin ids begin at 1 again; rows left
    // from an earlier run would share them.
    db::Table(mainDatabase, u"Kundenin").Empty();
    db::Table(mainDatabase, u"MessIn").Empty();
    MBinImportRun run(mainDatabase, services, gate, options);
    run.Run(files);
    return run.Finish();
}

}  // namespace quarin::exchange
