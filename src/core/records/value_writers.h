#pragma once

#include <QString>
#include <QStringView>

#include "base/translator.h"
#include "records/stored_measurement.h"

namespace quarin::records {

// The window under which labels, kind names and the yes/no and OK texts of
// stored measurements are translated.
inline constexpr QStringView kRecordWindow = u"FormGer";

// The seven ways a value row is formed. Every decoder and importer writes
// through these, so a value text looks the same whatever its source. Labels
// beginning with "@" are keys and stored as their translation.
class ValueWriter {
public:
    ValueWriter(StoredMeasurement& measurement, const Translator& translator)
        : measurement_(measurement), translator_(translator) {}

    // Field text ÷ divisor with `decimals`; "---" (Dez NULL) when the field
    // is blank or ends in "-". A divisor below 0.001 counts as 1.
    void AddScaledField(int nr, QStringView label, bool print, QStringView unit, int decimals,
                        double divisor, const QString& field);
    void AddNumber(int nr, QStringView label, bool print, QStringView unit, int decimals,
                   double number);
    // Minutes below one hour, hours from then on, 2 decimals.
    void AddDuration(int nr, QStringView label, bool print, double seconds);
    // "mm:ss" below one hour, "hh:mm" from then on.
    void AddClockDuration(int nr, QStringView label, bool print, std::int64_t seconds);
    void AddText(int nr, QStringView label, bool print, QStringView unit, const QString& text);
    // Nothing at all is written for a blank field.
    void AddYesNo(int nr, QStringView label, bool print, const QString& field);
    void AddOkNotOk(int nr, QStringView label, bool print, const QString& field);

    // A translated text of the record window ("@JA", a kind name...).
    QString Translate(QStringView keyOrText) const;
    StoredMeasurement& Measurement() { return measurement_; }
    const Translator& Texts() const { return translator_; }

private:
    void Append(int nr, QStringView label, bool print, QString value, std::optional<int> decimals,
                std::optional<QString> unit);

    StoredMeasurement& measurement_;
    const Translator& translator_;
};

}  // namespace quarin::records
