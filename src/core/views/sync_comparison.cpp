/*
 * Compares customer records left by the instrument with the master data and derives a status, a
 * mark for each field pair and the one action to offer. EvaluateInstrumentCustomer only reads: it
 * looks up the customer, then the installation, and returns early when the customer is missing.
 * EvaluateTransferRow wraps it and writes status and text back to the row. The filter in
 * TransferRowQuery reads that stored status, so rows must be evaluated before they are filtered.
 * The code relies on the order of kSyncPairs: indexes 0 to 5 belong to the customer, 6 to 19 to
 * the installation.
 */
#include "views/sync_comparison.h"

#include "base/text_helpers.h"
#include "base/translator.h"
#include "db/connection.h"
#include "db/table.h"

namespace quarin::views {
namespace {

using db::Value;

// Must cover every SyncStatus value, because the colour table below is indexed by the stored
// number.
constexpr int kStatusCount = 5;

// Colours by status, as the technicians know them from the instrument
// software: red for a customer that is missing, yellow for a missing
// installation, blue for changed data; a row in line keeps the window's
// background and is highlighted black.
//          background            highlight (selected)
constexpr Rgb kRed{255, 192, 192}, kDarkRed{128, 0, 0};
constexpr Rgb kYellow{255, 255, 192}, kOlive{128, 128, 0};
constexpr Rgb kBlue{192, 192, 255}, kNavy{0, 0, 128};
constexpr Rgb kBlack{0, 0, 0};

// Only the exact text "1" selects the short layout; any other content, blank included, is treated
// as the full one.
bool IsShortLayout(const db::Record& kundenin) {
    return kundenin.Text(u"Flags") == u"1";
}

// Returns 0 for a field the master table does not have, which PairDiffers takes as "do not cut".
int MasterWidth(const db::Record& master, QStringView field) {
    const db::FieldDef* def = master.Table().FindField(field);
    return def ? def->width : 0;
}

// Marks pairs [first, last) against `master`; true when any differs.
bool Compare(const db::Record& kundenin, const db::Record& master, int first, int last,
             SyncEvaluation& evaluation) {
    bool any = false;
    // No early exit at the first difference: each pair in the range needs its own mark for the
    // labels.
    for (int i = first; i < last; ++i) {
        const SyncPair& pair = kSyncPairs[static_cast<std::size_t>(i)];
        const bool differs =
            PairDiffers(kundenin.Text(pair.instrumentField), master.Text(pair.masterField),
                        MasterWidth(master, pair.masterField));
        evaluation.marks[static_cast<std::size_t>(i)] =
            differs ? PairMark::Differs : PairMark::Equal;
        any = any || differs;
    }
    return any;
}

// Unlike Compare, this marks a pair even when the instrument value is blank, since there is no
// master record to hold it against.
void MarkMissing(int first, int last, SyncEvaluation& evaluation) {
    for (int i = first; i < last; ++i)
        evaluation.marks[static_cast<std::size_t>(i)] = PairMark::Differs;
}

std::optional<db::Record> FindCustomer(db::Connection& database, const QString& number) {
    const db::Table kunden(database, u"Kunden");
    return kunden.Find(kunden.ByIndex(u"Kundennr"), {Value(number)});
}

std::optional<db::Record> FindInstallation(db::Connection& database, const QString& customer,
                                           const QString& installation) {
    // The index named Kundennr takes two values here, customer number first, then installation
    // number; an installation number is thus looked up within its customer only.
    const db::Table anlagen(database, u"Anlagen");
    return anlagen.Find(anlagen.ByIndex(u"Kundennr"), {Value(customer), Value(installation)});
}

// The button of each status; the missing numbers decide between two.
SyncAction ActionFor(SyncStatus status, bool installationNumberBlank) {
    switch (status) {
        case SyncStatus::NoCustomerNumber:
            return SyncAction::NewCustomerNumber;
        // A blank installation number is dealt with before the customer is created. With customer
        // 1005 unknown and no installation number the row offers NewInstallationNumber; once the
        // number is stored, the next evaluation offers TakeCustomer.
        case SyncStatus::UnknownCustomer:
            return installationNumberBlank ? SyncAction::NewInstallationNumber
                                           : SyncAction::TakeCustomer;
        case SyncStatus::InstallationMissing:
            return installationNumberBlank ? SyncAction::NewInstallationNumber
                                           : SyncAction::TakeInstallation;
        case SyncStatus::Differs:
            return SyncAction::TakeData;
        case SyncStatus::Equal:
            return SyncAction::None;
    }
    // Reached only by a value outside the enumeration; each named status returns above.
    return SyncAction::None;
}

}  // namespace

bool PairDiffers(const QString& instrument, const QString& master, int masterWidth) {
    if (!IsNotBlank(instrument))
        return false;
    // With a width of 5, "Hamburg" is cut to "Hambu" and equals a stored "Hambu". Without the cut,
    // a text too long for the master field would differ again after every takeover.
    const QString stored = masterWidth > 0 ? instrument.left(masterWidth) : instrument;
    return stored != master;
}

SyncEvaluation EvaluateInstrumentCustomer(db::Connection& database, const db::Record& kundenin) {
    SyncEvaluation evaluation;
    const bool shortLayout = IsShortLayout(kundenin);
    // The short layout compares indexes 0 and 1, number and name; the full one compares 0 to 5,
    // everything before the installation number.
    const int customerPairs = shortLayout ? 2 : kInstallationNumberPair;
    const QString customerNr = kundenin.Text(u"KndNr");
    const QString installationNr = kundenin.Text(u"ANr");
    const bool installationBlank = !IsNotBlank(installationNr);
    // Every return goes through here, so status and action cannot drift apart. The marks and
    // records must be filled in before the call, because it returns a copy.
    const auto finish = [&](SyncStatus status) {
        evaluation.status = status;
        evaluation.action = ActionFor(status, installationBlank);
        return evaluation;
    };

    // Nothing in the master data answers to a record without a number.
    if (!IsNotBlank(customerNr)) {
        // In the short layout only the first two pairs turn to Differs and the rest keep their
        // initial Unmarked; in the full layout all 20 are marked.
        MarkMissing(0, shortLayout ? customerPairs : kSyncPairCount, evaluation);
        return finish(SyncStatus::NoCustomerNumber);
    }
    evaluation.customer = FindCustomer(database, customerNr);
    if (!evaluation.customer) {
        MarkMissing(0, shortLayout ? customerPairs : kSyncPairCount, evaluation);
        return finish(SyncStatus::UnknownCustomer);
    }
    // Runs before the installation lookup, so the customer's marks are set even when the result is
    // InstallationMissing.
    const bool customerDiffers =
        Compare(kundenin, *evaluation.customer, 0, customerPairs, evaluation);
    if (!installationBlank)
        evaluation.installation = FindInstallation(database, customerNr, installationNr);

    if (shortLayout) {
        // A blank installation number is no fault in the short layout: the status then depends on
        // number and name alone. A number that is given but not found marks just its own pair.
        if (!installationBlank && !evaluation.installation) {
            MarkMissing(kInstallationNumberPair, kInstallationNumberPair + 1, evaluation);
            return finish(SyncStatus::InstallationMissing);
        }
        return finish(customerDiffers ? SyncStatus::Differs : SyncStatus::Equal);
    }
    // Also taken for a blank number, as the lookup above was skipped and installation is still
    // empty.
    if (!evaluation.installation) {
        MarkMissing(kInstallationNumberPair, kSyncPairCount, evaluation);
        return finish(SyncStatus::InstallationMissing);
    }
    // Evaluated into a variable of its own: inside the || below, a differing customer would skip
    // the call and leave the installation's pairs unmarked.
    const bool installationDiffers = Compare(kundenin, *evaluation.installation,
                                             kInstallationNumberPair, kSyncPairCount, evaluation);
    return finish(customerDiffers || installationDiffers ? SyncStatus::Differs : SyncStatus::Equal);
}

QString SyncStatusText(const Translator& translator, SyncStatus status) {
    // The number is the enumerator's value, so Differs gives "@KINSTAT3"; renumbering SyncStatus
    // would change which text is found.
    return translator.GetText(
        kSyncWindow, QStringLiteral("@KINSTAT") + QString::number(static_cast<int>(status)));
}

std::optional<SyncEvaluation> EvaluateTransferRow(db::Connection& database,
                                                  const Translator& translator,
                                                  std::int64_t rowId) {
    db::Table kundenin(database, u"Kundenin");
    const std::optional<db::Record> row = kundenin.Get(rowId);
    if (!row)
        return std::nullopt;
    SyncEvaluation evaluation = EvaluateInstrumentCustomer(database, *row);
    const int status = static_cast<int>(evaluation.status);
    const QString text = SyncStatusText(translator, evaluation.status);
    // The text is stored again after a change of language, so the grid never
    // shows one row in the old language.
    const db::FieldDef* textField = row->Table().FindField(u"Statustext");
    // Compared in the length the column can hold; an overlong translation would otherwise look
    // changed and be written on each evaluation.
    const QString storedText = textField ? text.left(textField->width) : text;
    if (row->Get(u"Status").Int() != status || row->Text(u"Statustext") != storedText) {
        db::Record update(kundenin.Def());
        update.SetRowId(rowId);
        update.Set(u"Status", Value(status));
        update.Set(u"Statustext", Value(text));
        kundenin.Update(update);
    }
    return evaluation;
}

void EvaluateAllTransferRows(db::Connection& database, const Translator& translator) {
    // Passes false on purpose: a row stored as Equal may differ by now because the master data
    // changed, and the open filter would leave it out.
    for (const std::int64_t id : TransferRowQuery(database, false).RowIds())
        EvaluateTransferRow(database, translator, id);
}

const QStringList& TransferColumns() {
    // After Statustext and ID come the instrument fields of all 20 pairs, but in another order
    // than kSyncPairs, so a column position is not a pair index: ANr is column 3 here and pair
    // index 6 there.
    static const QStringList columns = {
        QStringLiteral("Statustext"),   QStringLiteral("ID"),        QStringLiteral("KndNr"),
        QStringLiteral("ANr"),          QStringLiteral("KName"),     QStringLiteral("AArt"),
        QStringLiteral("AName"),        QStringLiteral("KStrasse"),  QStringLiteral("KPLZ"),
        QStringLiteral("KOrt"),         QStringLiteral("KTel"),      QStringLiteral("AStrasse"),
        QStringLiteral("APLZ"),         QStringLiteral("AOrt"),      QStringLiteral("Aufstellort"),
        QStringLiteral("KsHersteller"), QStringLiteral("KsTypJahr"), QStringLiteral("KsLeistung"),
        QStringLiteral("BrHersteller"), QStringLiteral("BrTypJahr"), QStringLiteral("BrBauart"),
        QStringLiteral("Brennstoff"),
    };
    return columns;
}

db::Query TransferRowQuery(db::Connection& database, bool onlyOpen) {
    db::Query query(database, u"Kundenin");
    query.OrderBy(db::Order::ByIndex(query.Def(), u"ID"));
    // Keeps stored values 0 to 3, which works only while Equal is the highest status.
    if (onlyOpen)
        query.Where(db::Condition::Below(QStringLiteral("Status"),
                                         Value(static_cast<int>(SyncStatus::Equal))));
    return query;
}

SyncRowColours SyncStatusColours(int status) {
    static constexpr std::array<SyncRowColours, kStatusCount> kColours = {{
        {kRed, kDarkRed},        // 0 no customer number
        {kRed, kDarkRed},        // 1 customer not found
        {kYellow, kOlive},       // 2 installation not found
        {kBlue, kNavy},          // 3 differs
        {std::nullopt, kBlack},  // 4 in line
    }};
    // The number comes from a stored field and may be out of range; both colours then stay empty
    // and the window's own are kept.
    if (status < 0 || status >= kStatusCount)
        return {};
    return kColours[static_cast<std::size_t>(status)];
}

}  // namespace quarin::views
