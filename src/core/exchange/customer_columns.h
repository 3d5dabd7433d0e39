/*
 * Fixes the column layout for exchanging customers and installations as CSV: two tables of field
 * names laid end to end, with constants for the key columns and the total. Numbers below 11 pick
 * from the customer table; from 11 on, the number less 11 picks from the installation table.
 * CsvColumnAt turns a number into a CsvColumn, and CsvHeaderText turns that into header text. The
 * order of the names is part of the file format, since moving one changes what a column means in
 * files without a header.
 */
#pragma once

#include <QString>
#include <array>

namespace quarin::exchange {

// The customer and installation fields exchanged as CSV, in column order:
// the export writes them so, a header-less import reads them so, and a
// header names them "K." + customer field and "A." + installation field.
inline constexpr std::array<const char16_t*, 11> kCustomerCsvFields{
    u"Kundennr", u"Anrede", u"Name1", u"Name2", u"Strasse", u"Plz",
    u"Ort",      u"Tel",    u"Fax",   u"Mobil", u"Email"};

// Several names, such as "Ort" and "Email", are in the customer table too, so a name identifies a
// column only together with its table. The order differs as well: here "Mobil" comes before "Fax"
// (columns 18 and 19), for customers after it. "AnlagenArt" (column 21) and "Anlageart" (column
// 34) are two separate fields. The array size must grow with the list: too many names do not
// compile, too few leave null pointers at the end.
inline constexpr std::array<const char16_t*, 39> kInstallationCsvFields{u"Anlagennr",
                                                                        u"Name",
                                                                        u"Name2",
                                                                        u"Strasse",
                                                                        u"Plz",
                                                                        u"Ort",
                                                                        u"Tel",
                                                                        u"Mobil",
                                                                        u"Fax",
                                                                        u"Email",
                                                                        u"AnlagenArt",
                                                                        u"Brennstoff",
                                                                        u"Brennstoffleitung",
                                                                        u"Tankvolumen",
                                                                        u"Zaehlernr",
                                                                        u"KsBauart",
                                                                        u"KsHersteller",
                                                                        u"KsTypJahr",
                                                                        u"KsSernr",
                                                                        u"KsLeistung",
                                                                        u"Aufstellort",
                                                                        u"KsFsArt",
                                                                        u"KSBetriebsweise",
                                                                        u"Anlageart",
                                                                        u"BrBauart",
                                                                        u"BrHersteller",
                                                                        u"BrTypJahr",
                                                                        u"BrSernr",
                                                                        u"BrDuese",
                                                                        u"AbgasBauart",
                                                                        u"AbgasZugbegrenzer",
                                                                        u"Brsteuergeraet",
                                                                        u"GebBaujahr",
                                                                        u"GebWSchutz",
                                                                        u"GebGeschosshoehe",
                                                                        u"GebGeschosszahl",
                                                                        u"GebArt",
                                                                        u"GebHeizflaeche",
                                                                        u"GebWohneinheiten"};

// Position of "Kundennr", the first customer field.
inline constexpr int kCustomerKeyColumn = 0;
// Position of "Anlagennr": the 11 customer fields fill columns 0 to 10. A field added to the
// customer table moves this number too.
inline constexpr int kInstallationKeyColumn = 11;
// The sum of both tables, 11 + 39, so valid columns run from 0 to 49. It has to change with either
// table.
inline constexpr int kCsvColumnCount = 50;

// A column of the exchange: the table it belongs to and the field.
struct CsvColumn {
    // False for the customer table ("K."), true for the installation table ("A.").
    bool installation = false;
    // The bare name, without the prefix that CsvHeaderText puts in front.
    QString field;
};

// Column `index` of a header-less file.
CsvColumn CsvColumnAt(int index);
// The header text of a column ("K.Name1", "A.Ort").
QString CsvHeaderText(const CsvColumn& column);

}  // namespace quarin::exchange
