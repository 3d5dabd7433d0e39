/*
 * Pairs each copy column of a measurement with its MeasurementCopies member, so code can loop over
 * the fields instead of naming them. Reading and writing a `messung` record both go through this
 * list, so a member without a row here is silently neither saved nor loaded.
 */
#pragma once

#include <QStringView>

#include "records/stored_measurement.h"

namespace quarin::records {

// The master-data copies of a measurement in table order, so writing,
// reading and reporting use one list.
struct CopyField {
    QStringView field;
    // Used as copies.*copy.member, which picks the same field in whichever object is at hand.
    QString MeasurementCopies::*member;
};

// Column spellings stay as the table has them, KPLZ beside PrPlz. Being inline, the array is
// shared by all files that include it.
inline constexpr CopyField kCopyFields[] = {
    {u"KndNr", &MeasurementCopies::KndNr},
    {u"KName", &MeasurementCopies::KName},
    {u"KStrasse", &MeasurementCopies::KStrasse},
    {u"KPLZ", &MeasurementCopies::KPLZ},
    {u"KOrt", &MeasurementCopies::KOrt},
    {u"KTel", &MeasurementCopies::KTel},
    {u"ANr", &MeasurementCopies::ANr},
    {u"AName", &MeasurementCopies::AName},
    {u"AStrasse", &MeasurementCopies::AStrasse},
    {u"APLZ", &MeasurementCopies::APLZ},
    {u"AOrt", &MeasurementCopies::AOrt},
    {u"Aufstellort", &MeasurementCopies::Aufstellort},
    {u"KsHersteller", &MeasurementCopies::KsHersteller},
    {u"KsTypJahr", &MeasurementCopies::KsTypJahr},
    {u"KsLeistung", &MeasurementCopies::KsLeistung},
    {u"BrHersteller", &MeasurementCopies::BrHersteller},
    {u"BrTypJahr", &MeasurementCopies::BrTypJahr},
    {u"BrBauart", &MeasurementCopies::BrBauart},
    {u"Brennstoff", &MeasurementCopies::Brennstoff},
    {u"AArt", &MeasurementCopies::AArt},
    {u"PrNr", &MeasurementCopies::PrNr},
    {u"PrName", &MeasurementCopies::PrName},
    {u"PrStrasse", &MeasurementCopies::PrStrasse},
    {u"PrPlz", &MeasurementCopies::PrPlz},
    {u"PrOrt", &MeasurementCopies::PrOrt},
    {u"PrTel", &MeasurementCopies::PrTel},
};

}  // namespace quarin::records
