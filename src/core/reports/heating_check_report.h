#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "records/heating_check_row.h"
#include "records/stored_measurement.h"

namespace quarin::reports {

class PageDocument;

// The customer's address as the customers window has it selected.
struct HeatingCheckOwner {
    QString Name1, Name2, Strasse, Plz, Ort;
};

// The installation selected in the customers window: the operator's address
// and the building and boiler data the kind-15 form prints.
struct HeatingCheckSite {
    QString Name, Name2, Strasse, Plz, Ort;
    std::int64_t GebBaujahr = 0;
    QString GebWSchutz;
    double GebGeschosshoehe = 0;
    std::int64_t GebGeschosszahl = 0;
    QString GebArt;
    double GebHeizflaeche = 0;
    std::int64_t GebWohneinheiten = 0;
    QString KsHersteller, KsTypJahr, Brennstoff, KsLeistung;
    QString KsFsArt, KSBetriebsweise, AnlagenArt;
};

// Present when the report is made from the customers window; the
// measurement list has neither, and the form leaves those boxes empty.
struct HeatingCheckParties {
    HeatingCheckOwner owner;
    HeatingCheckSite site;
};

// The kind-15 inspection report (simplified procedure): two pages.
QStringList HeatingCheckScript15(const records::HeatingCheckRow& check,
                                 const std::optional<HeatingCheckParties>& parties);

// The kind-415 inspection report of the DIN heating-inspection standard 15378: four pages. Its
// lines "ML005" and "MT005" stand for the left and top margin of 5 mm, which the script language
// cannot set: run the lines through RunHeatingCheckScript.
QStringList HeatingCheckScript415(const QDateTime& zeit,
                                  const std::vector<records::ValueRow>& values);

// Runs form lines on the document, setting the margins their "ML"/"MT"
// lines ask for; every other line goes to the script interpreter.
void RunHeatingCheckScript(PageDocument& document, const QStringList& lines);

// Whether a kind prints through the heating-check forms instead of a template.
bool IsHeatingCheckKind(int messart);

// Replaces the document with the form of the measurement's kind (15 or 415);
// false, with the document untouched, for any other kind. A kind-15
// measurement without its `Hcheck` row prints the form with empty results.
bool HeatingCheckReport(PageDocument& document, const records::StoredMeasurement& measurement,
                        const std::optional<HeatingCheckParties>& parties = std::nullopt);

}  // namespace quarin::reports
