/*
 * Turns customers and their installations into CSV lines and back, and writes a separate list of
 * chosen installations for the cloud. Export and import share the column table behind CsvColumnAt:
 * the export walks it to write headings and values, the import takes it in its fixed order or
 * matches it against a header line. Each import line finds its key columns through a ColumnMap,
 * looks up or creates the customer and the installation, and lets ReadInto fill the other fields
 * by type. One transaction spans the import, and a std::exception raised in it ends up as text in
 * the result.
 */
#include "exchange/customer_csv.h"

#include <optional>

#include "base/text_helpers.h"
#include "db/connection.h"
#include "db/counters.h"
#include "db/db_error.h"
#include "db/highest_value.h"
#include "db/table.h"
#include "db/transaction.h"
#include "exchange/customer_columns.h"
#include "shell/folders.h"

namespace quarin::exchange {
namespace {

using db::FieldType;
using db::Value;

// Headings at index 101 and beyond are not compared with the table, so MapFromHeader counts them
// as unmapped.
constexpr int kMaxMappedColumns = 101;

// Adds exactly one column on every path, which keeps the values under their headings even when the
// table has no such field.
void AddValue(CsvWriter& writer, const db::FieldDef* field, const Value& value) {
    if (field == nullptr) {
        writer.AddEmpty();
        return;
    }
    switch (field->type) {
        case FieldType::Float:
            // A field without a value stays empty rather than becoming 0,000.
            if (value.IsNull())
                writer.AddEmpty();
            else
                writer.AddDecimal(3, value.ToFloat());
            return;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Boolean:
            if (value.IsNull())
                writer.AddEmpty();
            else
                writer.AddInteger(value.ToInt());
            return;
        default:
            writer.AddText(value.ToText());
            return;
    }
}

// Called twice per line, first for the customer and then for the installation columns. The values
// line up with the headings only while the column table lists its customer columns ahead of its
// installation columns.
void AddRowFields(CsvWriter& writer, const db::TableDef& table, const db::Record* row,
                  bool installation) {
    for (int column = 0; column < kCsvColumnCount; ++column) {
        const CsvColumn c = CsvColumnAt(column);
        if (c.installation != installation)
            continue;
        const db::FieldDef* field = table.FindField(c.field);
        // A null row still adds one empty column per field, so a customer without installations
        // gets a line of full width.
        AddValue(writer, field, row != nullptr && field != nullptr ? row->Get(c.field) : Value());
    }
}

// Reads the field of the current column into the record by the field's type.
void ReadInto(CsvReader& reader, db::Record& record, const db::FieldDef& field) {
    switch (field.type) {
        case FieldType::Float: {
            // Emptiness is judged on the raw field before the number is read: "0" is stored as 0,
            // a blank column as no value. The number alone could not tell the two apart.
            const bool empty = TrimBlanks(reader.Field(reader.FieldIndex())).isEmpty();
            const double value = reader.NextDecimal();
            record.Set(field.name, empty ? Value() : Value(value));
            return;
        }
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Boolean: {
            const bool empty = TrimBlanks(reader.Field(reader.FieldIndex())).isEmpty();
            const std::int64_t value = reader.NextInteger();
            record.Set(field.name, empty ? Value() : Value(value));
            return;
        }
        default: {
            // An empty column stays without a value, as the export wrote it.
            const QString text = reader.NextText();
            record.Set(field.name, text.isEmpty() ? Value() : Value(text));
            return;
        }
    }
}

// A line of a customer without installations: no installation number and
// nothing in any installation column.
bool HasInstallationData(const CsvReader& reader, const std::vector<std::optional<CsvColumn>>& map,
                         int installationKey) {
    if (!TrimBlanks(reader.Field(installationKey)).isEmpty())
        return true;
    for (int column = 0; column < static_cast<int>(map.size()); ++column) {
        const std::optional<CsvColumn>& c = map[static_cast<std::size_t>(column)];
        // Columns without a match are ignored, so text under an unknown heading does not create an
        // installation.
        if (c && c->installation && !TrimBlanks(reader.Field(column)).isEmpty())
            return true;
    }
    return false;
}

// Describes the file's columns by position: entry i belongs to field i of a line and is empty when
// its heading was not recognised. The two keys are positions in the file as well, not in the
// column table.
struct ColumnMap {
    std::vector<std::optional<CsvColumn>> columns;
    int customerKey = kCustomerKeyColumn;
    int installationKey = kInstallationKeyColumn;
    int mapped = 0;
    int unmapped = 0;
};

ColumnMap MapFromHeader(CsvReader& reader) {
    ColumnMap map;
    map.customerKey = kCustomerKeyColumn;
    map.installationKey = kInstallationKeyColumn;
    for (int i = 0; i < reader.FieldCount(); ++i) {
        const QString name = TrimBlanks(CsvValueFromField(reader.Field(i)));
        std::optional<CsvColumn> match;
        if (i < kMaxMappedColumns) {
            for (int k = 0; k < kCsvColumnCount && !match; ++k) {
                const CsvColumn candidate = CsvColumnAt(k);
                if (name.compare(CsvHeaderText(candidate), Qt::CaseInsensitive) == 0)
                    match = candidate;
            }
        }
        if (match) {
            ++map.mapped;
            if (!match->installation && match->field == u"Kundennr")
                map.customerKey = i;
            if (match->installation && match->field == u"Anlagennr")
                map.installationKey = i;
        } else {
            ++map.unmapped;
        }
        // An unrecognised heading is pushed as well, otherwise the entries after it would slip one
        // place. Seven headings with two unknown give seven entries, mapped 5 and unmapped 2.
        map.columns.push_back(match);
    }
    return map;
}

// Serves files without a header line: field i is taken as table column i, and unmapped stays 0.
ColumnMap FixedMap() {
    ColumnMap map;
    for (int i = 0; i < kCsvColumnCount; ++i)
        map.columns.push_back(CsvColumnAt(i));
    map.mapped = kCsvColumnCount;
    return map;
}

// The installation counter restarts above every id a measurement still
// points at: a new installation with such an id would inherit them.
void RestartInstallationCounter(db::Connection& database) {
    // With 412 as the highest AID in messung the counter is set to 412; without any value there it
    // is set to 0.
    db::Counters(database).SetId(
        QStringLiteral("AID"),
        static_cast<int>(db::HighestValue(database, u"messung", u"AID").value_or(0)));
}

}  // namespace

CustomerExport ExportCustomers(db::Connection& database, const CustomerExportOptions& options,
                               Progress& progress, const QString& progressTitle) {
    CustomerExport result{CsvWriter(options.separator, options.quotes), 0, false};
    CsvWriter& writer = result.writer;
    db::Table kunden(database, u"Kunden");
    db::Table anlagen(database, u"Anlagen");
    if (options.header) {
        for (int column = 0; column < kCsvColumnCount; ++column)
            writer.AddText(CsvHeaderText(CsvColumnAt(column)));
        writer.EndLine();
    }
    progress.StartProgress(progressTitle, true);
    progress.ProgressTotal(static_cast<int>(kunden.Count()));
    for (const db::Record& customer : kunden.All(kunden.ByIndex(u"ID"))) {
        // Tested before a customer's first line, so a cancel never leaves part of a customer in
        // the writer.
        if (progress.ProgressCancelled()) {
            result.cancelled = true;
            break;
        }
        progress.ProgressPosition(-1);
        ++result.customers;
        // Only the KID part of the key is given, so the range covers every installation of this
        // customer.
        const std::vector<db::Record> installations =
            anlagen.Range(anlagen.ByIndex(u"ID"), {customer.Get(u"KID")});
        if (installations.empty()) {
            AddRowFields(writer, kunden.Def(), &customer, false);
            AddRowFields(writer, anlagen.Def(), nullptr, true);
            writer.EndLine();
        }
        // Customer columns are repeated on each line: a customer with three installations yields
        // three lines but adds 1 to customers.
        for (const db::Record& installation : installations) {
            AddRowFields(writer, kunden.Def(), &customer, false);
            AddRowFields(writer, anlagen.Def(), &installation, true);
            writer.EndLine();
        }
    }
    progress.CloseProgress();
    return result;
}

// Works line by line: read the keys, look up or create both records, fill them from the mapped
// columns, then store the customer before the installation.
CustomerImportResult ImportCustomers(db::Connection& database, CsvReader& reader,
                                     const CustomerImportOptions& options, Progress& progress,
                                     const QString& progressTitle) {
    CustomerImportResult result;
    int line = 0;
    QString field;
    try {
        db::Transaction unit(database);
        db::Table kunden(database, u"Kunden");
        db::Table anlagen(database, u"Anlagen");
        db::Counters counters(database);
        // Emptying belongs to the same transaction, so a failure in a later line also brings the
        // old rows back. KID may restart at 0 only because no customers are left whose ids could
        // clash.
        if (options.emptyFirst) {
            kunden.Empty();
            anlagen.Empty();
            counters.SetId(QStringLiteral("KID"), 0);
            RestartInstallationCounter(database);
        }

        ColumnMap map = FixedMap();
        int first = 0;
        if (options.header && reader.LineCount() > 0) {
            reader.ReadLine(0);
            map = MapFromHeader(reader);
            first = 1;
        }
        result.mappedColumns = map.mapped;
        result.unmappedColumns = map.unmapped;

        progress.StartProgress(progressTitle, false);
        progress.ProgressTotal(reader.LineCount());
        for (line = first; line < reader.LineCount(); ++line) {
            progress.ProgressPosition(-1);
            reader.ReadLine(line);
            const QString customerNr = TrimBlanks(CsvValueFromField(reader.Field(map.customerKey)));
            const QString installationNr =
                TrimBlanks(CsvValueFromField(reader.Field(map.installationKey)));

            std::optional<db::Record> customer =
                kunden.Find(kunden.ByIndex(u"Kundennr"), {Value(customerNr)});
            // An update starts from a copy of the stored record, so fields the file has no column
            // for keep their values.
            db::Record customerRow = customer ? *customer : kunden.NewRecord();
            // Three lines for one new customer count as one new and two updated, since the later
            // lines find the record the first one added.
            if (customer) {
                ++result.updatedCustomers;
                customerRow.ClearAssigned();
            } else {
                ++result.newCustomers;
                customerRow.Set(u"KID", Value(counters.NextId(QStringLiteral("KID"))));
                customerRow.Set(u"Kundennr", Value(customerNr));
            }
            const bool withInstallation =
                HasInstallationData(reader, map.columns, map.installationKey);
            std::optional<db::Record> installation;
            if (withInstallation) {
                installation = anlagen.Find(anlagen.ByIndex(u"Kundennr"),
                                            {Value(customerNr), Value(installationNr)});
            }
            db::Record installationRow = installation ? *installation : anlagen.NewRecord();
            if (installation) {
                ++result.updatedInstallations;
                installationRow.ClearAssigned();
            } else if (withInstallation) {
                ++result.newInstallations;
                installationRow.Set(u"Kundennr", Value(customerNr));
                installationRow.Set(u"Anlagennr", Value(installationNr));
                // Links to the customer by the KID already in customerRow, stored or just drawn,
                // so the customer part has to come first.
                installationRow.Set(u"KID", customerRow.Get(u"KID"));
                installationRow.Set(u"AID", Value(counters.NextId(QStringLiteral("AID"))));
            }

            for (int column = 0; column < static_cast<int>(map.columns.size()); ++column) {
                const std::optional<CsvColumn>& c = map.columns[static_cast<std::size_t>(column)];
                // Key columns are skipped because their trimmed values were matched or set above.
                // A line shorter than the map leaves the missing fields alone, whereas a present
                // but blank column clears the stored value.
                if (!c || column == map.customerKey || column == map.installationKey ||
                    column >= reader.FieldCount()) {
                    continue;
                }
                if (c->installation && !withInstallation)
                    continue;
                db::Record& target = c->installation ? installationRow : customerRow;
                const db::FieldDef* def = target.Table().FindField(c->field);
                if (def == nullptr)
                    continue;
                // Remembered for the error text before the conversion; the clear after the loop
                // keeps a failure while storing from being blamed on the last column.
                field = c->field;
                reader.SetFieldIndex(column);
                ReadInto(reader, target, *def);
            }
            field.clear();
            if (customer)
                kunden.Update(customerRow);
            else
                kunden.Append(customerRow);
            if (installation)
                anlagen.Update(installationRow);
            else if (withInstallation)
                anlagen.Append(installationRow);
        }
        unit.Commit();
    } catch (const std::exception& error) {
        // The counts are dropped along with the undone changes. Lines are numbered from 1 and
        // include the header, so a failure at index 4 in Plz starts with "Zeile 5, Feld Plz: ".
        result = CustomerImportResult{};
        result.ok = false;
        result.error = QStringLiteral("Zeile %1").arg(line + 1) +
                       (field.isEmpty() ? QString() : QStringLiteral(", Feld ") + field) +
                       QStringLiteral(": ") + QString::fromUtf8(error.what());
    }
    progress.CloseProgress();
    return result;
}

// Writes one line per installation found and saves the file itself. The ok flag reflects only the
// saving; ids that were not found just make the installations count lower.
CloudExportResult ExportToCloud(db::Connection& database,
                                const std::vector<std::int64_t>& installationIds,
                                const QString& folder, Progress& progress,
                                const QString& progressTitle) {
    CloudExportResult result;
    CsvWriter writer(u';', false);
    // The 22 headings have to stay in step with the 22 texts added per line below: six customer
    // columns, six for the installation, Tel, and nine more from the installation.
    for (const char16_t* heading :
         {u"Knr",          u"KName1",    u"KName2",     u"KStrasse",     u"KPlz",
          u"KOrt",         u"Anr",       u"AName1",     u"AName2",       u"AStrasse",
          u"APlz",         u"AOrt",      u"KTel",       u"AnlagenArt",   u"Aufstellort",
          u"KsHersteller", u"KsTypJahr", u"KsLeistung", u"BrHersteller", u"BrTypJahr",
          u"BrBauart",     u"Brennstoff"}) {
        writer.AddText(QString::fromUtf16(heading));
    }
    writer.EndLine();

    db::Table kunden(database, u"Kunden");
    db::Table anlagen(database, u"Anlagen");
    progress.StartProgress(progressTitle, false);
    progress.ProgressTotal(static_cast<int>(installationIds.size()));
    for (const std::int64_t aid : installationIds) {
        progress.ProgressPosition(-1);
        const std::optional<db::Record> a = anlagen.Find(anlagen.ByIndex(u"AID"), {Value(aid)});
        if (!a)
            continue;
        const std::optional<db::Record> k = kunden.Find(kunden.ByIndex(u"ID"), {a->Get(u"KID")});
        // An installation whose customer is missing still gets its line with empty customer texts.
        // Its Kundennr is present even then, because that is read from the installation record.
        const auto customerText = [&k](QStringView name) { return k ? k->Text(name) : QString(); };
        writer.AddText(a->Text(u"Kundennr"));
        writer.AddText(customerText(u"Name1"));
        writer.AddText(customerText(u"Name2"));
        writer.AddText(customerText(u"Strasse"));
        writer.AddText(customerText(u"Plz"));
        writer.AddText(customerText(u"Ort"));
        for (const char16_t* name : {u"Anlagennr", u"Name", u"Name2", u"Strasse", u"Plz", u"Ort"})
            writer.AddText(a->Text(name));
        writer.AddText(customerText(u"Tel"));
        for (const char16_t* name :
             {u"AnlagenArt", u"Aufstellort", u"KsHersteller", u"KsTypJahr", u"KsLeistung",
              u"BrHersteller", u"BrTypJahr", u"BrBauart", u"Brennstoff"}) {
            writer.AddText(a->Text(name));
        }
        writer.EndLine();
        ++result.installations;
    }
    progress.CloseProgress();
    result.path = WithTrailingSeparator(folder) + QStringLiteral("Kunden.csv");
    result.ok = writer.SaveFile(result.path);
    return result;
}

// A failed import gives four zeros here, because ImportCustomers resets its counts.
QStringList ImportSummaryLines(const Services& services, const CustomerImportResult& result) {
    const auto line = [&services](QStringView key, int count) {
        return PadRight(services.Text(u"FormExtern", key), 30) + BlankPad(count, 6);
    };
    return {line(u"@KUNDENNEU", result.newCustomers),
            line(u"@KUNDENUPDATE", result.updatedCustomers),
            line(u"@ANLAGENNEU", result.newInstallations),
            line(u"@ANLAGENUPDATE", result.updatedInstallations)};
}

}  // namespace quarin::exchange
