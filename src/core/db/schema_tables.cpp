/*
 * Builds the table definitions of the three databases from literals. Small helpers make fields and
 * indexes, one function per table puts them together, and the three functions at the end group the
 * tables by database. Each call builds new objects; SchemaTables calls the grouping functions once
 * and keeps their results. The names are both the SQL identifiers and the strings callers look up,
 * so a rename also changes what is expected of an existing file.
 */
#include "db/schema_tables.h"

// The tables of the three database files. Field order is table order; the
// widths are characters. Indexes carry their logical names; "ci" lists the
// fields an index compares without regard to letter case.
namespace quarin::db::schema_data {
namespace {

// The one helper that takes a width, because CutToWidth shortens String fields only.
FieldDef Str(const char16_t* name, int width) {
    return {QString::fromUtf16(name), FieldType::String, width};
}
// Width 0 means no limit; the helpers below differ only in the type they pass.
FieldDef Of(const char16_t* name, FieldType type) {
    return {QString::fromUtf16(name), type, 0};
}
FieldDef Small(const char16_t* name) {
    return Of(name, FieldType::SmallInt);
}
FieldDef Int(const char16_t* name) {
    return Of(name, FieldType::Integer);
}
FieldDef Flt(const char16_t* name) {
    return Of(name, FieldType::Float);
}
FieldDef Bool(const char16_t* name) {
    return Of(name, FieldType::Boolean);
}
FieldDef Date(const char16_t* name) {
    return Of(name, FieldType::Date);
}
FieldDef Stamp(const char16_t* name) {
    return Of(name, FieldType::DateTime);
}
FieldDef Memo(const char16_t* name) {
    return Of(name, FieldType::Memo);
}

// "Kundennr;Anlagennr" with the case-insensitive fields listed in `ci`.
IndexDef Ix(const char16_t* name, const char16_t* fields, const char16_t* ci = u"",
            bool primary = false) {
    IndexDef index;
    index.name = QString::fromUtf16(name);
    index.primary = primary;
    // Skipping empty parts turns the default u"" into an empty list, so that no field is marked,
    // where a plain split would give one empty name.
    const QStringList ciFields = QString::fromUtf16(ci).split(u';', Qt::SkipEmptyParts);
    for (const QString& field : QString::fromUtf16(fields).split(u';', Qt::SkipEmptyParts)) {
        // Ix(u"ID", u"KID;AID", u"KID") yields KID with ignoreCase set and AID without. A name in
        // `ci` that is missing from `fields` has no effect.
        index.fields.push_back({field, ciFields.contains(field, Qt::CaseInsensitive)});
    }
    return index;
}
// An index on the field of its own name.
IndexDef Own(const char16_t* name) {
    // Such an index compares with letter case and is not unique, as both defaults of Ix apply.
    return Ix(name, name);
}

// Fields in table order, group after group.
std::vector<FieldDef> Joined(std::initializer_list<std::vector<FieldDef>> groups) {
    // The elements of an initializer list are const, so the groups are copied and cannot be moved
    // from.
    std::vector<FieldDef> fields;
    for (const std::vector<FieldDef>& group : groups)
        fields.insert(fields.end(), group.begin(), group.end());
    return fields;
}

// The customer and installation data a measurement (and an import of
// customer data) carries as a copy, so that it still shows the address it
// was taken at after the customer moved.
std::vector<FieldDef> CustomerCopyFields() {
    // Shared by `messung` and `Kundenin`, so a change here alters both tables. The widths are
    // independent of those in `Anlagen`: KsLeistung holds 10 characters here and 20 there,
    // Brennstoff 40 here and 30 there, so a copied text can be cut at another length than its
    // source.
    return {Str(u"KndNr", 20),        Str(u"KName", 40),     Str(u"KStrasse", 40),
            Str(u"KPLZ", 10),         Str(u"KOrt", 40),      Str(u"KTel", 20),
            Str(u"ANr", 20),          Str(u"AName", 40),     Str(u"AStrasse", 40),
            Str(u"APLZ", 10),         Str(u"AOrt", 40),      Str(u"Aufstellort", 40),
            Str(u"KsHersteller", 40), Str(u"KsTypJahr", 40), Str(u"KsLeistung", 10),
            Str(u"BrHersteller", 40), Str(u"BrTypJahr", 40), Str(u"BrBauart", 40),
            Str(u"Brennstoff", 40),   Str(u"AArt", 40)};
}

TableDef Kunden() {
    // NAME and Name1 cover the same fields under two logical names. Both can exist in one file
    // because their physical names differ: ix_Kunden_NAME and ix_Kunden_Name1. Ending an index in
    // KID puts customers with equal names in a fixed order.
    return TableDef(
        QStringLiteral("Kunden"),
        {Int(u"KID"), Str(u"Kundennr", 20), Str(u"Anrede", 20), Str(u"Name1", 40),
         Str(u"Name2", 40), Str(u"Strasse", 40), Str(u"Plz", 10), Str(u"Ort", 40), Str(u"Tel", 20),
         Str(u"Fax", 20), Str(u"Mobil", 20), Str(u"Email", 80), Memo(u"Bemerkungen"),
         Str(u"Gen", 10), Str(u"Vorname", 40), Str(u"Nachname", 40), Str(u"Suchname", 40)},
        {Own(u"Kundennr"), Ix(u"ID", u"KID"), Ix(u"NAME", u"Name1;KID"),
         Ix(u"ADRESSE", u"Plz;Strasse;KID"), Ix(u"Name1", u"Name1;KID"), Ix(u"Name2", u"Name2;KID"),
         Ix(u"Strasse", u"Strasse;Name2;Name1"), Ix(u"Plz", u"Plz;Strasse"),
         Ix(u"Ort", u"Ort;Strasse"), Own(u"Tel"), Own(u"Fax"), Own(u"Mobil"), Own(u"Email")});
}

TableDef Anlagen() {
    // AnlagenArt and Anlageart are two separate fields, one letter apart; lookups forgive letter
    // case but not that letter. The ID index starts with KID and so finds all installations of one
    // customer, while the index on AID finds a single one without knowing the customer. KID is an
    // integer, for which ignoring case changes no comparison, but the flag still becomes part of
    // the index and of an ORDER BY built from it.
    return TableDef(QStringLiteral("Anlagen"),
                    {Int(u"KID"),
                     Int(u"AID"),
                     Str(u"Kundennr", 20),
                     Str(u"Anlagennr", 20),
                     Bool(u"AdrWieKunde"),
                     Bool(u"Mark"),
                     Str(u"Name", 40),
                     Str(u"Name2", 40),
                     Str(u"Strasse", 40),
                     Str(u"Plz", 10),
                     Str(u"Ort", 40),
                     Str(u"Tel", 20),
                     Str(u"Mobil", 20),
                     Str(u"Fax", 20),
                     Str(u"Email", 80),
                     Memo(u"Bemerkung"),
                     Str(u"AnlagenArt", 40),
                     Stamp(u"LetzteMessung"),
                     Date(u"NaechsteMessung"),
                     Str(u"Brennstoff", 30),
                     Str(u"BrennstoffID", 10),
                     Str(u"Brennstoffleitung", 40),
                     Flt(u"Tankvolumen"),
                     Str(u"Zaehlernr", 20),
                     Str(u"KsBauart", 40),
                     Str(u"KsHersteller", 40),
                     Str(u"KsTypJahr", 40),
                     Str(u"KsSernr", 20),
                     Str(u"KsLeistung", 20),
                     Str(u"Aufstellort", 40),
                     Str(u"KsFsArt", 50),
                     Str(u"KSBetriebsweise", 50),
                     Str(u"Anlageart", 50),
                     Str(u"BrBauart", 40),
                     Str(u"BrHersteller", 40),
                     Str(u"BrTypJahr", 40),
                     Str(u"BrSernr", 20),
                     Str(u"BrDuese", 40),
                     Str(u"AbgasBauart", 40),
                     Str(u"AbgasZugbegrenzer", 40),
                     Str(u"Brsteuergeraet", 40),
                     Int(u"Messart1"),
                     Str(u"Messart1bez", 40),
                     Date(u"Messart1Letzte"),
                     Int(u"Messart1Intervall"),
                     Int(u"Messart2"),
                     Str(u"Messart2Bez", 40),
                     Date(u"Messart2Letzte"),
                     Int(u"Messart2Intervall"),
                     Str(u"Gen", 10),
                     Int(u"GebBaujahr"),
                     Str(u"GebWSchutz", 50),
                     Flt(u"GebGeschosshoehe"),
                     Int(u"GebGeschosszahl"),
                     Str(u"GebArt", 50),
                     Flt(u"GebHeizflaeche"),
                     Int(u"GebWohneinheiten"),
                     Str(u"Anrede", 20),
                     Str(u"Nachname", 40),
                     Str(u"Suchname", 40)},
                    {Ix(u"ID", u"KID;AID", u"KID"), Ix(u"Mark", u"Kundennr;Mark", u"Kundennr"),
                     Ix(u"Kundennr", u"Kundennr;Anlagennr"), Own(u"AID"), Ix(u"NAME", u"Name;AID"),
                     Ix(u"ADRESSE", u"Plz;Strasse;AID"), Own(u"AnlagenArt"), Own(u"Name2"),
                     Own(u"Strasse"), Own(u"Plz"), Own(u"Ort"), Own(u"Tel"), Own(u"Mobil"),
                     Own(u"LetzteMessung"), Own(u"NaechsteMessung"), Own(u"Messart1bez")});
}

TableDef Messung() {
    // Three groups in a row: the measurement's own fields, the customer copy, then the remaining
    // ones from PrNr to Diag. Records address fields by position in this joined order, so a field
    // added to the copy shifts the positions of the whole last group. AnlageZeit gives the
    // measurements of one installation by time; the indexes ending in MID order rows with an equal
    // TID or TAN.
    return TableDef(
        QStringLiteral("messung"),
        Joined({{Int(u"AID"), Int(u"MID"), Int(u"Messart"), Small(u"Version"),
                 Str(u"Bezeichnung", 30), Stamp(u"Zeit"), Str(u"SerNr", 20), Memo(u"Aufgabe"),
                 Memo(u"Kommentar"), Str(u"Messnr", 20), Str(u"TID", 20), Str(u"Typname", 20),
                 Str(u"Gen", 10), Int(u"TAN"), Memo(u"tStrings")},
                CustomerCopyFields(),
                {Str(u"PrNr", 3), Str(u"PrName", 60), Str(u"PrStrasse", 40), Str(u"PrPlz", 10),
                 Str(u"PrOrt", 40), Str(u"PrTel", 20), Stamp(u"Importzeit"), Small(u"Importquelle"),
                 Str(u"Extern", 20), Memo(u"Diag")}}),
        {Ix(u"DateTime", u"Zeit"), Ix(u"AnlageZeit", u"AID;Zeit", u"AID"), Ix(u"ID", u"AID;MID"),
         Own(u"MID"), Ix(u"TID", u"TID;MID"), Own(u"Messnr"), Ix(u"TAN", u"TAN;MID")});
}

TableDef Messwert() {
    // MasterId returns the rows of one MID in Nr order, and WID finds a certain value within that
    // MID. Neither is unique, so the database itself accepts a repeated Nr.
    return TableDef(
        QStringLiteral("messwert"),
        {Int(u"MID"), Small(u"Nr"), Str(u"Bezeichnung", 60), Str(u"Wert", 20), Str(u"Einheit", 20),
         Str(u"Wertstr", 30), Small(u"Dez"), Int(u"WID"), Bool(u"Drucken")},
        {Ix(u"MasterId", u"MID;Nr"), Ix(u"WID", u"MID;WID")});
}

TableDef Hcheck() {
    std::vector<FieldDef> fields = {Int(u"MID")};
    // Adds five fields for each prefix, from adr1name1 to adr2ort, directly after MID. The names
    // are put together at run time, so the fields are written out as FieldDef; Str takes only a
    // literal-style pointer.
    for (const char16_t* prefix : {u"adr1", u"adr2"}) {
        const QString p = QString::fromUtf16(prefix);
        fields.push_back({p + QStringLiteral("name1"), FieldType::String, 50});
        fields.push_back({p + QStringLiteral("name2"), FieldType::String, 50});
        fields.push_back({p + QStringLiteral("strasse"), FieldType::String, 50});
        fields.push_back({p + QStringLiteral("plz"), FieldType::String, 10});
        fields.push_back({p + QStringLiteral("ort"), FieldType::String, 50});
    }
    // The names must be asked for exactly as spelled here: reskessldim and resphdrab do not follow
    // the pattern of pkesseldim and phydrab, and a lookup ignores only letter case.
    const std::vector<FieldDef> rest = {Date(u"datum"),
                                        Int(u"gebbaujahr"),
                                        Str(u"gebwschutz", 50),
                                        Flt(u"gebgeschosshoehe"),
                                        Int(u"gebgeschosszahl"),
                                        Str(u"gebart", 50),
                                        Flt(u"gebheizflaeche"),
                                        Int(u"gebwohneinheiten"),
                                        Str(u"wekessel", 50),
                                        Int(u"weerrichtung"),
                                        Str(u"webrennstoff", 50),
                                        Int(u"weleistung"),
                                        Str(u"wefeuerstaettenart", 50),
                                        Str(u"webetriebsweise", 50),
                                        Str(u"weanlageart", 50),
                                        Int(u"psumme1"),
                                        Int(u"psumme2"),
                                        Int(u"psumme3"),
                                        Int(u"psumme"),
                                        Memo(u"empfehlung"),
                                        Memo(u"detailempfehlung"),
                                        Int(u"pqa"),
                                        Int(u"pof"),
                                        Int(u"pvl"),
                                        Int(u"pbrennwert"),
                                        Int(u"pkesseldim"),
                                        Int(u"pkesselregelung"),
                                        Int(u"phydrab"),
                                        Int(u"ppumpe"),
                                        Int(u"prohrdaemm"),
                                        Int(u"pheizventil"),
                                        Int(u"pfussb"),
                                        Flt(u"resqa"),
                                        Flt(u"resof"),
                                        Flt(u"resvl"),
                                        Int(u"resbrennwert"),
                                        Int(u"reskessldim"),
                                        Int(u"reskesselregelung"),
                                        Int(u"resphdrab"),
                                        Int(u"respumpe"),
                                        Int(u"resrohrdaemm"),
                                        Int(u"resheizventil"),
                                        Int(u"resfussb"),
                                        Bool(u"zheizventil"),
                                        Bool(u"zregelung"),
                                        Str(u"Gen", 10)};
    fields.insert(fields.end(), rest.begin(), rest.end());
    // The unique index allows one row for each MID, so a second insert for the same measurement
    // fails.
    return TableDef(QStringLiteral("Hcheck"), std::move(fields), {Ix(u"MID", u"MID", u"", true)});
}

TableDef Pruefer() {
    // Nr is a text, so an order by it puts "10" before "9". The index All also begins with Nr and
    // sorts by the other fields only where that is equal.
    return TableDef(
        QStringLiteral("Pruefer"),
        {Str(u"Nr", 10), Str(u"Name", 40), Str(u"Strasse", 40), Str(u"PLZ", 10), Str(u"Ort", 40),
         Str(u"Tel", 20), Str(u"Email", 60), Str(u"Mobil", 20), Str(u"Fax", 20), Bool(u"Mark"),
         Int(u"Pin")},
        {Own(u"Nr"), Own(u"Name"), Own(u"Strasse"), Own(u"PLZ"), Own(u"Ort"), Own(u"Tel"),
         Own(u"Email"), Own(u"Mobil"), Own(u"Fax"), Ix(u"All", u"Nr;Name;Strasse;PLZ;Ort")});
}

TableDef Firma() {
    // Has no index, so FindIndex returns nullptr for whatever name is asked for.
    return TableDef(QStringLiteral("firma"),
                    {Str(u"Name1", 50), Str(u"Name2", 50), Str(u"Strasse", 50), Str(u"Plz", 20),
                     Str(u"Ort", 50), Str(u"Vorname", 50), Str(u"Nachname", 50), Str(u"Tel", 20),
                     Str(u"Fax", 20), Str(u"Email", 100), Str(u"LogoFile", 255), Bool(u"Drucken")},
                    {});
}

// Texts are cut to their width before they are written. If Passwort were narrower than the
// protected form, the end of the hash would be lost and the right password would no longer match.
TableDef Anmeldung() {
    // `Passwort` holds the protected form "$pbkdf2-sha256$<n>$<salt>$<hash>",
    // about 90 characters; 128 leaves room for a stronger parameter set.
    return TableDef(
        QStringLiteral("Anmeldung"),
        {Str(u"Name", 30), Str(u"Passwort", 128), Str(u"Rechte", 60), Str(u"Vorname", 40),
         Str(u"Nachname", 40), Str(u"Email", 120), Str(u"Tel", 20), Str(u"Mobil", 20)},
        {Own(u"Name")});
}

TableDef ChecklistMain() {
    // The index on Sortnr lets the entries be listed by that number, independent of their ID.
    return TableDef(QStringLiteral("chklst_main"),
                    {Small(u"ID"), Str(u"Bezeichnung", 30), Small(u"Sortnr")}, {Own(u"Sortnr")});
}

TableDef ChecklistItem() {
    // ID comes first in the index and Sortnr second, so rows that share an ID are read together
    // and in Sortnr order; the ID alone does not identify a row.
    return TableDef(QStringLiteral("chklst_item"),
                    {Small(u"ID"), Small(u"Sortnr"), Str(u"Bezeichnung", 30), Small(u"Laenge"),
                     Str(u"Text2", 30)},
                    {Ix(u"Sortnr", u"ID;Sortnr")});
}

TableDef Kundenin() {
    // The customer copy sits between ID and Status, with the same names and widths as in
    // `messung`, so values can be carried over field by field without being cut again.
    return TableDef(
        QStringLiteral("Kundenin"),
        Joined({{Int(u"ID")},
                CustomerCopyFields(),
                {Int(u"Status"), Str(u"Statustext", 20), Int(u"MID"), Str(u"Flags", 20)}}),
        {Own(u"ID")});
}

TableDef MessIn() {
    // `Update` is an SQL keyword and works as a column name only because QuoteIdentifier puts it
    // in quotes.
    return TableDef(QStringLiteral("MessIn"), {Int(u"ID"), Int(u"MID"), Int(u"Update")},
                    {Own(u"ID")});
}

// Our own: each measurement's record and blocks as received, so a later
// version can decode what an earlier one had no decoder for.
TableDef RawRecord() {
    // LaterTables names this table too, which is how a database without it is still accepted.
    // Received data goes into Memo fields because those are never cut to a width; a shortened
    // block could not be decoded later.
    return TableDef(
        QStringLiteral("RawRecord"),
        {Int(u"MID"), Memo(u"Record"), Memo(u"Body"), Int(u"FirstBlock"), Int(u"BlockCount"),
         Memo(u"Blocks"), Memo(u"Fuels"), Memo(u"Checklists"), Bool(u"Decoded")},
        {Own(u"MID")});
}

TableDef DbLog() {
    // Objekt and Wert hold 30 characters each, and a longer key is cut the same way for writing
    // and for lookup.
    return TableDef(QStringLiteral("dbLog"), {Str(u"Objekt", 30), Date(u"Datum"), Str(u"Wert", 30)},
                    {Own(u"Objekt")});
}

// Both are looked up by `Name` on every setting read and every id handed out.
TableDef Id() {
    // Name holds 20 characters. Two longer names that agree in their first 20 would be cut to the
    // same key and share one counter.
    return TableDef(QStringLiteral("Id"), {Str(u"Name", 20), Int(u"Wert")}, {Own(u"Name")});
}
TableDef Ini() {
    // Setting names have 30 characters and values 120; anything longer is cut, so a long value
    // needs a Memo field in another table.
    return TableDef(QStringLiteral("Ini"), {Str(u"Name", 30), Str(u"Wert", 120)}, {Own(u"Name")});
}

TableDef MainPrintmain() {
    // The system database has a table of the same name with more fields. The DatabaseKind given to
    // FindTable decides which definition applies, so a field found in one may be unknown in the
    // other.
    return TableDef(QStringLiteral("printmain"),
                    {Str(u"ID", 20), Str(u"Titel", 80), Memo(u"text"), Stamp(u"Aenderung")},
                    {Own(u"ID")});
}

TableDef SystemPrintmain() {
    // Begins with the same four fields as the main database's `printmain`, so their positions
    // agree; Messart, Version and Geraet follow and exist only here.
    return TableDef(QStringLiteral("printmain"),
                    {Str(u"ID", 20), Str(u"Titel", 80), Memo(u"text"), Stamp(u"Aenderung"),
                     Int(u"Messart"), Int(u"Version"), Str(u"Geraet", 30)},
                    {Own(u"ID")});
}

TableDef Window() {
    // One caption for each pair of Group and WindowId. The pair is compared with letter case, so
    // two ids that differ only in case can stand side by side.
    return TableDef(QStringLiteral("window"),
                    {Str(u"Group", 20), Str(u"WindowId", 60), Str(u"caption", 128)},
                    {Ix(u"IndexName", u"Group;WindowId", u"", true)});
}

TableDef Component() {
    // Here the unique pair ignores letter case: windowID "Main" with ID "ok" clashes with "main"
    // and "OK". Each language is a column of the same row, so a further language means a new
    // column and not new rows. The index on DE finds a row by its text in that column, again
    // without regard to case.
    return TableDef(QStringLiteral("Component"),
                    {Str(u"windowID", 60), Str(u"ID", 120), Str(u"DE", 200), Str(u"EN", 200),
                     Str(u"IT", 200), Str(u"SP", 200), Str(u"FR", 200), Str(u"IC", 200)},
                    {Ix(u"ID", u"windowID;ID", u"windowID;ID", true), Ix(u"DE", u"DE", u"DE")});
}

}  // namespace

std::vector<TableDef> MainTables() {
    // SchemaTables hands the tables out in this order. FindTable takes the first name that matches
    // without regard to case, so two tables of one list must not differ in case alone.
    return {Kunden(), Anlagen(),   Messung(),       Messwert(),      Hcheck(),   Pruefer(),
            Firma(),  Anmeldung(), ChecklistMain(), ChecklistItem(), Kundenin(), MessIn(),
            DbLog(),  Id(),        Ini(),           MainPrintmain(), RawRecord()};
}

std::vector<TableDef> SystemTables() {
    return {SystemPrintmain()};
}

std::vector<TableDef> LanguageTables() {
    // Both tables use unique indexes, so filling them with a repeated key fails instead of adding
    // a second text.
    return {Window(), Component()};
}

}  // namespace quarin::db::schema_data
