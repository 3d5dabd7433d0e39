/*
 * Builds an SQLite file in a predecessor program's table layout and fills it through one generic
 * insert. The constructor creates the tables at once, so the row helpers can be called in any
 * order afterwards. Customer, Measurement and Value supply column lists and fixed filler texts and
 * hand them to Insert, which writes through the shared connection. The tables declare no keys or
 * constraints, so ids and customer numbers are stored as given, duplicates and dangling references
 * included.
 */
#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace quarin::test {

// Builds the database of a predecessor tool (RqTools or TD6Tools) with plain
// SQL: its tables as those tools had them, rows added column by column.
class PredecessorToolFixture {
public:
    // The path must name a new or empty database: the CREATE TABLE statements have no IF NOT
    // EXISTS, so existing tables make exec throw.
    PredecessorToolFixture(const QString& path, bool withHeatingChecks)
        : db_(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {
        db_.exec(
            "CREATE TABLE Anlagen (KndNr VARCHAR(20), AName VARCHAR(40), AStrasse VARCHAR(40), "
            "APLZ VARCHAR(10), AOrt VARCHAR(40), ATel VARCHAR(20), KName VARCHAR(40), "
            "KStrasse VARCHAR(40), KPLZ VARCHAR(10), KOrt VARCHAR(40), KTel VARCHAR(20), "
            "KFax VARCHAR(20), KEmail VARCHAR(40), KMobil VARCHAR(20), AnlagenArt VARCHAR(120), "
            "LetzteMessung DATETIME, NaechsteMessung DATE, Notizen TEXT, Mark BOOLEAN)");
        // Both tables get the same columns, which lets Measurement write to either one by name.
        for (const char* table : {"messung", "archiv"}) {
            db_.exec(std::string("CREATE TABLE ") + table +
                     " (Typ SMALLINT, Bezeichnung VARCHAR(30), ID INTEGER, Zeit DATETIME, "
                     "SerNr VARCHAR(20), Pruefer VARCHAR(60), Name VARCHAR(40), "
                     "Strasse VARCHAR(40), PlzOrt VARCHAR(40), Aufgabe TEXT, Kommentar TEXT, "
                     "KndNr VARCHAR(20), Messnr VARCHAR(20))");
        }
        db_.exec(
            "CREATE TABLE messwert (MasterID INTEGER, Nr SMALLINT, Bezeichnung VARCHAR(30), "
            "Wert VARCHAR(20), Einheit VARCHAR(20), Wertstr VARCHAR(30), Dez SMALLINT)");
        if (withHeatingChecks) {
            db_.exec(
                "CREATE TABLE Hcheck (id INTEGER, adr1name1 VARCHAR(50), adr1ort VARCHAR(50), "
                "datum DATE, gebbaujahr INTEGER, psumme INTEGER, empfehlung TEXT, "
                "resqa FLOAT, zregelung BOOLEAN, Gen VARCHAR(10))");
        }
    }

    // INSERT INTO table (columns) VALUES (values), every value bound as text.
    void Insert(const char* table, const QStringList& columns, const QStringList& values) {
        // One placeholder per value, so three values give "?,?,?". Columns and values must be
        // equally long, or SQLite refuses the statement when it is prepared and the constructor
        // throws.
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        SQLite::Statement insert(
            db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(QString::fromLatin1(table), columns.join(u','), marks.join(u','))
                     .toStdString());
        // SQLite counts parameters from 1, hence i + 1. An empty or null QString is stored as
        // empty text, not as NULL. Column affinity still applies: "7" in an INTEGER column becomes
        // the number 7.
        for (qsizetype i = 0; i < values.size(); ++i)
            insert.bind(static_cast<int>(i + 1), values[i].toStdString());
        insert.exec();
    }

    void Customer(const QString& number, const QString& name,
                  const QString& installationName = {}) {
        // Columns and values pair by position, eleven each. Without an installation name both
        // AName and AOrt are stored as empty text.
        Insert("Anlagen",
               {QStringLiteral("KndNr"), QStringLiteral("KName"), QStringLiteral("KStrasse"),
                QStringLiteral("KPLZ"), QStringLiteral("KOrt"), QStringLiteral("KEmail"),
                QStringLiteral("Notizen"), QStringLiteral("AName"), QStringLiteral("AOrt"),
                QStringLiteral("AnlagenArt"), QStringLiteral("NaechsteMessung")},
               {number, name, QStringLiteral("Hauptstrasse 1"), QStringLiteral("79100"),
                QStringLiteral("Freiburg"), name.toLower() + QStringLiteral("@example.org"),
                QStringLiteral("Schlüssel beim Nachbarn"), installationName,
                installationName.isEmpty() ? QString() : QStringLiteral("Kirchzarten"),
                QStringLiteral("Gas-Brennwert"), QStringLiteral("2027-03-01")});
    }

    // The id also goes into Kommentar, so id 3 reads "Messung 3" and rows can be told apart by
    // text. Strasse, Aufgabe and Messnr are not listed and stay NULL.
    void Measurement(const char* table, int typ, int id, const QString& time, const QString& serial,
                     const QString& customerNumber) {
        Insert(table,
               {QStringLiteral("Typ"), QStringLiteral("Bezeichnung"), QStringLiteral("ID"),
                QStringLiteral("Zeit"), QStringLiteral("SerNr"), QStringLiteral("Pruefer"),
                QStringLiteral("Name"), QStringLiteral("PlzOrt"), QStringLiteral("Kommentar"),
                QStringLiteral("KndNr")},
               {QString::number(typ), QStringLiteral("Abgasmessung"), QString::number(id), time,
                serial, QStringLiteral("Huber"), QStringLiteral("Heizraum"),
                QStringLiteral("79100 Freiburg"), QStringLiteral("Messung %1").arg(id),
                customerNumber});
    }

    // Wertstr joins value and unit with a blank: "12,3" and "%" give "12,3 %". Dez is 1 whatever
    // decimals the value has.
    void Value(int masterId, int nr, const QString& label, const QString& value,
               const QString& unit) {
        Insert("messwert",
               {QStringLiteral("MasterID"), QStringLiteral("Nr"), QStringLiteral("Bezeichnung"),
                QStringLiteral("Wert"), QStringLiteral("Einheit"), QStringLiteral("Wertstr"),
                QStringLiteral("Dez")},
               {QString::number(masterId), QString::number(nr), label, value, unit,
                value + u' ' + unit, QStringLiteral("1")});
    }

    SQLite::Database& Raw() { return db_; }

private:
    SQLite::Database db_;
};

}  // namespace quarin::test
