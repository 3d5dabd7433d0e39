/*
 * Reads the file into memory, parses it into a tree and walks the tree from instrument to customer
 * to fireplace to measurement. The outer levels leave what they find in members of the run: type
 * and serial number, address copies, fuel name and transfer row id. StoreMeasurement copies these
 * into each record, so a level has to be mapped before the ones inside it. Constant tables pair
 * element names with copy fields and value rows. Problems are reported as they are met, and the
 * error count is checked at each fireplace before its measurements are stored.
 */
#include "exchange/xml_measurement_import.h"

#include <QFile>

#include "base/date_time_text.h"
#include "base/text_helpers.h"
#include "db/connection.h"
#include "exchange/file_import_run.h"
#include "exchange/xml_tree.h"
#include "records/measurement_number.h"
#include "records/transfer_rows.h"
#include "records/unit_tables.h"
#include "records/value_writers.h"

// The analyser's measurement file: INSTRUMENTTOPC with the instrument, then
// customers, their fireplaces and each fireplace's flue-gas measurements.
// Every measurement is stored as a kind 402 of the HW8 family, its value rows
// under the row numbers of that kind's read-out, so its reports print them.
namespace quarin::exchange {
namespace {

constexpr int kKind = 402;
constexpr QStringView kTypeCode = u"HW8";
constexpr QStringView kWindow = u"FormGer";

struct FuelName {
    QStringView id;
    QStringView key;
};

constexpr FuelName kFuels[] = {
    {u"FUEL_LIGHT_OIL", u"@FUEL_LIGHT_OIL"},   {u"FUEL_NAT_GAS", u"@FUEL_NAT_GAS"},
    {u"FUEL_PROPANE", u"@FUEL_PROPANE"},       {u"FUEL_HEAVY_OIL", u"@FUEL_HEAVY_OIL"},
    {u"FUEL_PELLETS", u"@FUEL_PELLETS"},       {u"FUEL_WOOD", u"@FUEL_WOOD"},
    {u"FUEL_BROWN_COAL", u"@FUEL_BROWN_COAL"}, {u"FUEL_LEAN_COAL", u"@FUEL_LEAN_COAL"},
    {u"FUEL_BRIQUETTES", u"@FUEL_BRIQUETTES"}, {u"FUEL_HARD_COAL", u"@FUEL_HARD_COAL"},
    {u"FUEL_BUTANE", u"@FUEL_BUTANE"},         {u"FUEL_CITY_GAS", u"@FUEL_CITY_GAS"},
    {u"FUEL_COKE_GAS", u"@FUEL_COKE_GAS"},     {u"FUEL_OTHER", u"@FUEL_OTHER"},
};

enum class ValueForm { Number, YesNo };

// How one child element of a measurement becomes a value row; `decimals` has no effect on a YesNo
// value.
struct XmlValue {
    QStringView element;
    QStringView label;
    int decimals;
    int nr;  // the row of the same value in a read-out kind 402
    ValueForm form = ValueForm::Number;
};

// Rows are written in the order of this table, which is not the order of `nr`: row 20 comes first.
// The label "CO" stands for both row 8 and row 10, so a row is told apart by `nr`, not by its
// label.
constexpr XmlValue kBasicValues[] = {
    {u"T_BOILER", u"T-K", 0, 20},
    {u"T_AIR", u"T-VL", 1, 4},
    {u"T_FLUE", u"T-G", 1, 6},
    {u"O2", u"O2", 1, 7},
    {u"CO_DIL", u"CO", 0, 8},
    {u"P_DRAFT", u"PD", 1, 18},
    {u"CO2", u"CO2", 1, 13},
    {u"Q_FLUE", u"qA", 1, 14},
    {u"CO_NORM", u"CO-0", 0, 9},
    {u"EFFICIENCY", u"Eta", 1, 15},
    {u"T_DEW", u"TTau", 1, 16},
    {u"LAMBDA", u"Lambda", 2, 17},
    {u"NO_DIL", u"NO", 0, 11},
    {u"NOX_DIL", u"NOx", 0, 12},
    {u"CO_NORM_MGKWH", u"CO", 1, 10},
    {u"P", u"P", 2, 19},
    {u"SOOT_1", u"RZ1", 1, 22},
    {u"SOOT_2", u"RZ1", 1, 23},
    {u"SOOT_3", u"RZ1", 1, 24},
    {u"SOOT_AVG", u"RZM", 1, 25},
    {u"OILDERIV", u"Ölderiv.", 0, 26, ValueForm::YesNo},
};

// These rows follow the heading row 30 that WriteValues adds.
constexpr XmlValue kCoValues[] = {
    {u"O2_EXH", u"O2", 1, 31},
    {u"CO_DIL_EXH", u"CO", 0, 32},
    {u"CO_NORM_EXH", u"CO-0", 0, 33},
};

// These rows follow the heading row 40 that WriteValues adds.
constexpr XmlValue kRingValues[] = {
    {u"T_RING", u"T", 1, 43},
    {u"O2_RING", u"O2", 1, 41},
    {u"CO_DIL_RING", u"CO", 0, 42},
    {u"P_RING", u"P", 1, 44},
};

// The copy fields one "ADDRESS" element fills; the fireplace's telephone is
// read but has no field.
using CopyField = QString records::MeasurementCopies::*;
// Each entry is a pointer to a member of the copies, and a null entry means the element has no
// field to go to. The address constants below fill the entries by position, so their order must
// match this one.
struct AddressFields {
    CopyField name;
    CopyField street;
    CopyField postcode;
    CopyField city;
    CopyField telephone;
};

using C = records::MeasurementCopies;
constexpr AddressFields kCustomerAddress = {&C::KName, &C::KStrasse, &C::KPLZ, &C::KOrt, &C::KTel};
constexpr AddressFields kFireplaceAddress = {&C::AName, &C::AStrasse, &C::APLZ, &C::AOrt, nullptr};
constexpr AddressFields kTesterAddress = {&C::PrName, &C::PrStrasse, &C::PrPlz, &C::PrOrt,
                                          &C::PrTel};

// Works in two steps: `field` picks an entry of AddressFields, and that entry picks the field of
// the copies. "NAME" read with kTesterAddress thus ends in PrName.
struct AddressElement {
    QStringView element;
    CopyField AddressFields::*field;
};
constexpr AddressElement kAddressElements[] = {
    {u"NAME", &AddressFields::name},           {u"STREET", &AddressFields::street},
    {u"POSTCODE", &AddressFields::postcode},   {u"CITY", &AddressFields::city},
    {u"TELEPHONE", &AddressFields::telephone},
};

// Assigns each field that has a target, even when the address lacks the element: ChildText then
// gives empty text, which replaces the earlier value.
void ReadAddress(const XmlTag& address, const AddressFields& fields, C& copies) {
    for (const AddressElement& e : kAddressElements) {
        // The null check must come first, because using a null member pointer is undefined
        // behaviour.
        if (const CopyField field = fields.*e.field)
            copies.*field = CutFileText(address.ChildText(e.element));
    }
}

void ClearAddress(const AddressFields& fields, C& copies) {
    for (const AddressElement& e : kAddressElements) {
        if (const CopyField field = fields.*e.field)
            (copies.*field).clear();
    }
}

void AddXmlValue(records::ValueWriter& writer, const XmlTag& measurement, const XmlValue& v) {
    const XmlTag* element = measurement.FirstChild(v.element);
    if (element == nullptr)
        return;
    const QString unit = records::XmlUnitText(element->AttributeValue(u"UNIT"));
    const bool valid = element->AttributeValue(u"ERROR") == u"ERR_NONE";
    if (!valid) {
        writer.AddText(v.nr, v.label, true, unit, QStringLiteral("-"));
        return;
    }
    // Text that XmlBoolean cannot read is shown as "-", so it is not mistaken for a "no".
    if (v.form == ValueForm::YesNo) {
        if (const std::optional<bool> answer = records::XmlBoolean(element->Text))
            writer.AddYesNo(v.nr, v.label, true, QString(*answer ? u'1' : u'0'));
        else
            writer.AddText(v.nr, v.label, true, unit, QStringLiteral("-"));
        return;
    }
    writer.AddNumber(v.nr, v.label, true, unit, v.decimals, ParseFloatLenient(element->Text));
}

// One file's mapping onto the tables.
class XmlImportRun : public FileImportRun {
public:
    XmlImportRun(db::Connection& db, const Services& services, records::DuplicateGate& gate,
                 const FileImportOptions& options, QByteArray fileBytes)
        : FileImportRun(db, services, gate, options), fileBytes_(std::move(fileBytes)) {}

    void Map(const XmlTag& root);

private:
    void MapInstrument(const XmlTag& top);
    void MapCustomer(const XmlTag& customer);
    // False when the mapping stops.
    bool MapFireplace(const XmlTag& fireplace);
    void StoreMeasurement(const XmlTag& measurement);
    void WriteValues(records::ValueWriter& writer, const XmlTag& measurement) const;

    // Kept for the whole run, because each stored measurement takes the complete file as its raw
    // record.
    QByteArray fileBytes_;
    // Once set it stays set and ends both the fireplace loop and the customer loop.
    bool stopped_ = false;
    // Empty while the current fireplace has no ADDRESS of its own.
    std::optional<int> transferId_;
    QString typeName_;
    QString serialNumber_;
    // The customer's part lasts for all of its fireplaces; the fireplace and tester parts are
    // replaced at each fireplace.
    records::MeasurementCopies copies_;
    // A fireplace without a FUEL element keeps the name set before it, even across customers.
    QString fuelName_;
    // True once a fuel id has given a name; from then on an unknown fuel is no longer reported.
    bool fuelSeen_ = false;
};

// The batch is started before the tree is checked, so it also exists for an empty or foreign file.
// The INSTRUMENTTOPC element must be the first top-level one.
void XmlImportRun::Map(const XmlTag& root) {
    StartBatch();
    if (root.Children().empty() || root.Children().front()->Name != u"INSTRUMENTTOPC")
        return;
    const XmlTag& top = *root.Children().front();
    MapInstrument(top);
    // Must start as null: FindChild uses it as its position and moves it to the next customer on
    // each call.
    const XmlTag* customer = nullptr;
    while (!stopped_ && top.FindChild(u"CUSTOMER", &customer))
        MapCustomer(*customer);
}

// The checks report and carry on, but an error counted here makes the first fireplace stop the
// mapping. Without an INSTRUMENT element nothing is reported here; type and serial number stay
// empty and fail the checks in StoreMeasurement.
void XmlImportRun::MapInstrument(const XmlTag& top) {
    const QString version = top.ChildText(u"VERSION");
    if (version != u"1.0.0")
        Report(QStringLiteral("XML version: ") + version);
    const XmlTag* instrument = top.FirstChild(u"INSTRUMENT");
    if (instrument == nullptr)
        return;
    if (instrument->ChildText(u"MANUFACTURER") != u"Velmora ZEL GmbH")
        Report(QStringLiteral("Invalid manufacturer"));
    typeName_ = CutFileText(instrument->ChildText(u"TYPE"));
    // Compares the first two letters, "HW", so other types of that family pass as well.
    if (!typeName_.startsWith(kTypeCode.left(2)))
        Report(QStringLiteral("Invalid type"));
    serialNumber_ = CutFileText(instrument->ChildText(u"SERIALNUMBER"));
    // The length is tested before the fifth character is read. "KR12-34" passes here but is
    // reported in StoreMeasurement, which wants nine characters, as in "KR12-3456".
    if (!serialNumber_.startsWith(u"KR") || serialNumber_.size() < 5 || serialNumber_[4] != u'-')
        Report(QStringLiteral("Invalid serial number: ") + serialNumber_);
}

// Starts from empty copies so that nothing of the previous customer reaches this one's
// measurements.
void XmlImportRun::MapCustomer(const XmlTag& customer) {
    copies_ = records::MeasurementCopies();
    copies_.KndNr = CutFileText(customer.AttributeValue(u"CUSTOMERID"));
    if (const XmlTag* address = customer.FirstChild(u"ADDRESS"))
        ReadAddress(*address, kCustomerAddress, copies_);
    const XmlTag* fireplace = nullptr;
    while (!stopped_ && customer.FindChild(u"FIREPLACE", &fireplace)) {
        if (!MapFireplace(*fireplace))
            stopped_ = true;
    }
}

// Returns false when errors have been counted, which makes MapCustomer end the whole mapping. The
// copies are shared by the customer's fireplaces, so the parts belonging to a fireplace are
// cleared before they are read.
bool XmlImportRun::MapFireplace(const XmlTag& fireplace) {
    records::MeasurementCopies& c = copies_;
    c.ANr = CutFileText(fireplace.AttributeValue(u"FIREPLACENUMBER"));
    ClearAddress(kFireplaceAddress, c);
    c.PrNr.clear();
    ClearAddress(kTesterAddress, c);
    // Without this, a fireplace that has no address would be linked to the previous one's transfer
    // row.
    transferId_.reset();
    if (const XmlTag* address = fireplace.FirstChild(u"ADDRESS")) {
        ReadAddress(*address, kFireplaceAddress, c);
        // The measurements of this fireplace refer to its transfer row.
        transferId_ = WriteTransferRow(c);
    }
    if (const XmlTag* fuel = fireplace.FirstChild(u"FUEL")) {
        const QString id = fuel->AttributeValue(u"FUELID");
        // A fireplace with a fuel of its own never inherits the previous
        // one's name.
        fuelName_.clear();
        for (const FuelName& f : kFuels) {
            if (f.id == id)
                fuelName_ = TrimBlanks(services_.Text(kWindow, f.key));
        }
        if (fuelName_.isEmpty() && !fuelSeen_)
            Report(QStringLiteral("Unknown Fuel: \"") + id + u'"');
        fuelSeen_ = fuelSeen_ || !fuelName_.isEmpty();
    }
    // Counts errors from the whole run so far, including those of earlier fireplaces. This
    // fireplace's transfer row is already written by now, but none of its measurements will be
    // stored.
    if (report_.errors > 0)
        return false;
    if (const XmlTag* tester = fireplace.FirstChild(u"TESTER")) {
        c.PrNr = CutFileText(tester->AttributeValue(u"TESTERID"));
        if (const XmlTag* address = tester->FirstChild(u"ADDRESS"))
            ReadAddress(*address, kTesterAddress, c);
    }
    // Errors are not checked inside this loop, so a faulty measurement does not hold back the
    // others of the same fireplace; it stops the mapping at the next fireplace.
    const XmlTag* measurement = nullptr;
    while (fireplace.FindChild(u"OILGASMEASURMENT", &measurement))
        StoreMeasurement(*measurement);
    return true;
}

// A wrong type name or serial number is reported and the measurement still goes on. An invalid
// time or a refusal by Admit ends it before anything is stored.
void XmlImportRun::StoreMeasurement(const XmlTag& measurement) {
    if (TrimBlanks(measurement.ChildText(u"NAME")).toUpper() != u"ABGASMESSUNG")
        Report(QStringLiteral("Invalid measurement type"));
    const QString timeText = TrimBlanks(measurement.ChildText(u"DATE")) + u' ' +
                             TrimBlanks(measurement.ChildText(u"TIME"));
    const QDateTime time = ParseDateTimeText(timeText);
    // A date that does not exist is no measurement time: this measurement
    // is skipped, the others are not.
    if (!time.isValid()) {
        Report(QStringLiteral("Invalid date: ") + timeText);
        return;
    }
    if (!serialNumber_.startsWith(u"KR") || serialNumber_.size() != 9 || serialNumber_[4] != u'-')
        Report(QStringLiteral("Invalid serial number: ") + serialNumber_);
    if (!typeName_.startsWith(kTypeCode.left(2)))
        Report(QStringLiteral("Invalid instrument type ") + typeName_);

    // Moves the counter by one for a measurement that Admit refuses and, with the second step
    // below, by two for one it admits.
    ++counter_;
    // The number is built from the fixed type code and kind; the type text of the file goes into
    // Typname instead.
    const QString messnr =
        records::BuildMeasurementNumber(kTypeCode.toString(), kKind, serialNumber_, time);
    if (!Admit(messnr))
        return;
    ++counter_;

    records::StoredMeasurement stored;
    records::MeasurementRow& row = stored.row;
    row.Bezeichnung = services_.Text(kWindow, u"@ABGASMESSUNG");
    row.Typname = typeName_;
    row.TID = CurrentTransferId();
    row.Messart = kKind;
    row.Version = 1;
    row.Zeit = time;
    row.SerNr = serialNumber_;
    row.Messnr = messnr;
    row.copies = copies_;
    row.Importzeit = services_.clock.Now();

    // The writer works on `stored`, so the value rows must be written before `stored` is moved
    // into the sink.
    records::ValueWriter writer(stored, services_.translator);
    WriteValues(writer, measurement);

    // The file as read: the measurement came from it, not from a record a
    // decoder could read again.
    records::RawCapture raw;
    raw.record = fileBytes_;
    raw.decoded = true;
    stored.raw = std::move(raw);

    records::StoreRequest request = RequestFor(copies_);
    // Left empty for a fireplace without an address, so the request then names no transfer row.
    request.messInId = transferId_;
    sink_.Put(std::move(stored), request);
    TakeOutcomes();
}

// Writes the fuel, then the basic values, then the two optional groups, each behind its heading
// row. Without a fuel name row 3 is left out.
void XmlImportRun::WriteValues(records::ValueWriter& writer, const XmlTag& measurement) const {
    if (!fuelName_.isEmpty())
        writer.AddText(3, u"@BRENNSTOFF", true, u"", fuelName_);
    for (const XmlValue& v : kBasicValues)
        AddXmlValue(writer, measurement, v);
    // This one element decides for the group: a measurement with O2_EXH but no CO_NORM_EXH gets
    // none of the rows 30 to 33.
    if (measurement.HasChild(u"CO_NORM_EXH")) {
        writer.AddText(30, u"@COMESSUNG", true, u"", QString());
        for (const XmlValue& v : kCoValues)
            AddXmlValue(writer, measurement, v);
    }
    // O2_RING decides in the same way for the rows 40 to 44.
    if (measurement.HasChild(u"O2_RING")) {
        writer.AddText(40, u"@RINGSPALT", true, u"", QString());
        for (const XmlValue& v : kRingValues)
            AddXmlValue(writer, measurement, v);
    }
}

}  // namespace

// The transfer tables are emptied before the file is opened, so they lose their old rows even when
// it cannot be read. The run is created before that check so that a failed open is reported and
// finished like any other problem.
FileImportReport ImportXmlFile(const QString& path, db::Connection& mainDatabase,
                               const Services& services, records::DuplicateGate& gate,
                               const FileImportOptions& options) {
    services.log.LogLine(QStringLiteral("XML Import Info"));
    records::EmptyTransferTables(mainDatabase);
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    XmlImportRun run(mainDatabase, services, gate, options, bytes);
    if (!opened) {
        run.Report(path + QStringLiteral(": ") + file.errorString());
        return run.Finish();
    }
    XmlDocument document;
    document.LoadBytes(bytes);
    document.Parse();
    // A parse error does not skip the mapping: the part of the tree read before the fault is still
    // walked, with the error already reported.
    if (document.Status() == XmlStatus::ParseError) {
        run.Report(QStringLiteral("XML-Error\r") + document.ErrorMessage() + u'\r' +
                   QString::number(document.ErrorLineNumber()) + QStringLiteral(": ") +
                   document.ErrorLine());
    }
    run.Map(document.Root());
    return run.Finish();
}

}  // namespace quarin::exchange
