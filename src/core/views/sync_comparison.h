#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

#include "db/query.h"
#include "db/record.h"

namespace quarin {
class Translator;
}
namespace quarin::db {
class Connection;
}

// The sync view's comparison of the instrument customers a read-out left in
// `Kundenin` with the master data (`Kunden`, `Anlagen`): which pairs of
// fields differ, the status of each instrument customer and the action that
// brings it in line.
namespace quarin::views {

// The window the sync view's texts are looked up under.
inline constexpr QStringView kSyncWindow = u"FrameAbgleich";

enum class SyncSide { Customer, Installation };

// One compared pair: the instrument's field, the master field, the key of
// the pair's labels ("L" + key on the instrument side, "LS" + key on the
// master side) and the master table it belongs to.
struct SyncPair {
    QStringView instrumentField;
    QStringView masterField;
    QStringView labelKey;
    SyncSide side;
};

inline constexpr int kSyncPairCount = 20;
// Pair 1 is the customer number, pair 7 the installation number; the pairs
// in between are the customer's texts, those after the installation's.
inline constexpr int kCustomerNumberPair = 0;
inline constexpr int kInstallationNumberPair = 6;

// Kundenin field, master field, label key, master table; the pair's number.
inline constexpr std::array<SyncPair, kSyncPairCount> kSyncPairs = {{
    {u"KndNr", u"Kundennr", u"Kndnr", SyncSide::Customer},                        //  1
    {u"KName", u"Name1", u"Kname", SyncSide::Customer},                           //  2
    {u"KStrasse", u"Strasse", u"KStrasse", SyncSide::Customer},                   //  3
    {u"KPLZ", u"Plz", u"Kplz", SyncSide::Customer},                               //  4
    {u"KOrt", u"Ort", u"KOrt", SyncSide::Customer},                               //  5
    {u"KTel", u"Tel", u"KTel", SyncSide::Customer},                               //  6
    {u"ANr", u"Anlagennr", u"ANr", SyncSide::Installation},                       //  7
    {u"AArt", u"AnlagenArt", u"AArt", SyncSide::Installation},                    //  8
    {u"Aufstellort", u"Aufstellort", u"Aufstellort", SyncSide::Installation},     //  9
    {u"AName", u"Name", u"AName", SyncSide::Installation},                        // 10
    {u"AStrasse", u"Strasse", u"AStrasse", SyncSide::Installation},               // 11
    {u"APLZ", u"Plz", u"APlz", SyncSide::Installation},                           // 12
    {u"AOrt", u"Ort", u"Aort", SyncSide::Installation},                           // 13
    {u"KsHersteller", u"KsHersteller", u"KsHersteller", SyncSide::Installation},  // 14
    {u"KsTypJahr", u"KsTypJahr", u"ksTypJahr", SyncSide::Installation},           // 15
    {u"KsLeistung", u"KsLeistung", u"KsLeistung", SyncSide::Installation},        // 16
    {u"BrHersteller", u"BrHersteller", u"BrHersteller", SyncSide::Installation},  // 17
    {u"BrTypJahr", u"BrTypJahr", u"BrTypJahr", SyncSide::Installation},           // 18
    {u"BrBauart", u"BrBauart", u"BrBauart", SyncSide::Installation},              // 19
    {u"Brennstoff", u"Brennstoff", u"Brennstoff", SyncSide::Installation},        // 20
}};

// The status of an instrument customer, as stored in `Kundenin.Status`.
enum class SyncStatus : int {
    NoCustomerNumber = 0,     // the instrument record carries no customer number
    UnknownCustomer = 1,      // the number is not in `Kunden`
    InstallationMissing = 2,  // customer found, installation not found or number blank
    Differs = 3,              // both found, at least one pair differs
    Equal = 4,                // both found and equal
};

// The one action a status offers (its button in the view).
enum class SyncAction {
    None,
    NewCustomerNumber,      // BtneuKunde
    NewInstallationNumber,  // btNeuanlage
    TakeCustomer,           // BtKunde
    TakeInstallation,       // BtAnlage
    TakeData,               // BtDaten
};

// How a pair's labels are drawn: red when it differs (or its master record
// is missing), green when equal, unmarked where the record does not carry
// the pair (the short layout).
enum class PairMark { Unmarked, Equal, Differs };

struct SyncEvaluation {
    SyncStatus status = SyncStatus::NoCustomerNumber;
    SyncAction action = SyncAction::None;
    std::array<PairMark, kSyncPairCount> marks{};
    std::optional<db::Record> customer;      // the `Kunden` row of the number
    std::optional<db::Record> installation;  // the `Anlagen` row of both numbers
};

// A blank instrument value never differs; any other differs unless it is
// exactly (letter case included) the master value. The instrument value is
// first cut to the master field's width, as taking it over would store it.
bool PairDiffers(const QString& instrument, const QString& master, int masterWidth);

// Compares one `Kundenin` row with the master data. The short layout
// (`Flags` "1", numbers and name only) compares the number and the name.
SyncEvaluation EvaluateInstrumentCustomer(db::Connection& database, const db::Record& kundenin);

// "@KINSTAT" and the status digit, under the sync view's window.
QString SyncStatusText(const Translator& translator, SyncStatus status);

// Evaluates the row and stores its `Status` and `Statustext` when they
// changed, so the filter of the view works on stored values. Nothing for a
// row that is gone.
std::optional<SyncEvaluation> EvaluateTransferRow(db::Connection& database,
                                                  const Translator& translator, std::int64_t rowId);
// Every row, as the view does on opening.
void EvaluateAllTransferRows(db::Connection& database, const Translator& translator);

// The grid's columns (fields of `Kundenin`), in order.
const QStringList& TransferColumns();
// Every row of `Kundenin` in `ID` order; `onlyOpen`: only those below status 4
// ("Nur neue oder geänderte Datensätze zeigen").
db::Query TransferRowQuery(db::Connection& database, bool onlyOpen);

struct Rgb {
    int red = 0, green = 0, blue = 0;
};
// A grid row's colours by status: background when not selected, highlight
// when selected (then with white text); nullopt keeps the window's colour.
struct SyncRowColours {
    std::optional<Rgb> background;
    std::optional<Rgb> highlight;
};
SyncRowColours SyncStatusColours(int status);

}  // namespace quarin::views
