#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace quarin::records {

// The numbering settings of the main database ("KNDNUM", "KNDSTELLEN",
// "ANLSTELLEN"), as GlobalConfig holds them after start-up.
struct NumberingSettings {
    bool customerNumbersNumeric = true;
    int customerDigits = 7;
    int installationDigits = 2;
};

// Whether a customer number is taken already (a query of `Kunden`, or a set
// in a test).
using NumberInUse = std::function<bool(const QString& number)>;

// Customer and installation numbers as every producer and view stores them:
// the customer view when a number is saved or made up, the takeover, the
// sync and the read-out. One rule for all, so the same customer is always
// found under the same number.
class NumberingRules {
public:
    explicit NumberingRules(NumberingSettings settings) : settings_(settings) {}

    const NumberingSettings& Settings() const { return settings_; }

    // Numeric mode: a non-empty number becomes its lenient integer with the
    // customer digits, zero-padded ("12" -> "0000012", a text without digits
    // all zeros). Text mode and the empty number: unchanged.
    QString NormaliseCustomerNumber(QStringView number) const;
    // Always the lenient integer with the installation digits ("A7" -> "07").
    QString NormaliseInstallationNumber(QStringView number) const;

    // The number proposed after `last`, the largest number in text order
    // (nullopt with no customer). Numeric: last + 1, zero-padded, "1" with no
    // customer; a number past the digits grows rather than being cut. Text:
    // NextTextNumber, "0000001" with no customer.
    QString ProposeCustomerNumber(const std::optional<QString>& last) const;
    // The proposal, stepped on until `inUse` says it is free: after all
    // nines the text order puts the longer number first, so the plain
    // proposal can name a number that exists already.
    QString NextFreeCustomerNumber(const std::optional<QString>& last,
                                   const NumberInUse& inUse) const;

    // The number of a customer's next installation when it has `existing`.
    QString NextInstallationNumber(int existing) const;
    // The installation number after `last` read leniently ("03" -> "04",
    // nothing -> "01").
    QString InstallationNumberAfter(QStringView last) const;

private:
    NumberingSettings settings_;
};

// The text after `last`: its trailing digits (only the last six characters
// are looked at) counted up by one in the same width behind the unchanged
// prefix ("K0099" -> "K0100"); with no trailing digit, or only nines, "1" is
// appended ("ABC" -> "ABC1", "999" -> "9991").
QString NextTextNumber(QStringView last);

}  // namespace quarin::records
