/*
 * Pins down, column by column, the fixed-width texts built for customer records, inspector records
 * and the clock command, and checks that replies read back into the same fields. The customer
 * tests start from one shared entry, build it in one of three formats and compare whole parts or
 * slices cut out with mid(), so the offsets in the expectations are the layout itself. A width
 * changed in a layout shifts the fields behind it and has to be changed here as well. The
 * read-back tests swap or drop the five-character prefix before they hand the text to the reader.
 */
#include <gtest/gtest.h>

#include "link/customer_record_layout.h"
#include "link/inspector_record_layout.h"
#include "link/instrument_writes.h"

namespace quarin {
namespace {

// These texts are no longer than their fields, so padding shows up in the expectations and nothing
// is cut; tests that need a long or odd value overwrite just the fields concerned. An umlaut
// counts as one character, because widths are measured in QString characters and not in encoded
// bytes.
records::MeasurementCopies Entry() {
    records::MeasurementCopies c;
    c.KndNr = QStringLiteral("1000123");
    c.KName = QStringLiteral("Andrea Köhler");
    c.KStrasse = QStringLiteral("Birkenweg 7");
    c.KPLZ = QStringLiteral("70565");
    c.KOrt = QStringLiteral("Stuttgart");
    c.KTel = QStringLiteral("0711 123456");
    c.ANr = QStringLiteral("01");
    c.AName = QStringLiteral("Heizraum");
    c.AStrasse = QStringLiteral("Birkenweg 7a");
    c.APLZ = QStringLiteral("70565");
    c.AOrt = QStringLiteral("Stuttgart-Vaihingen");
    c.Aufstellort = QStringLiteral("Keller");
    c.KsHersteller = QStringLiteral("Vaillant");
    c.KsTypJahr = QStringLiteral("ecoTEC plus / 2016");
    c.KsLeistung = QStringLiteral("20");
    c.BrHersteller = QStringLiteral("Weishaupt");
    c.BrTypJahr = QStringLiteral("WL5 / 2016");
    c.BrBauart = QStringLiteral("Gebläse");
    c.Brennstoff = QStringLiteral("Erdgas H");
    c.AArt = QStringLiteral("Brennwertgerät");
    return c;
}

QString Blanks(int n) {
    return QString(n, u' ');
}

TEST(CustomerRecordLayoutTest, FourPartsWithShortInstallationNumbers) {
    const QStringList r = BuildCustomerRecords(Entry(), CustomerRecordFormat::ExtendedShort);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0], QStringLiteral("1  0\\1000123") + Blanks(9) + QStringLiteral("Andrea Köhler") +
                        Blanks(17) + QStringLiteral("Birkenweg 7") + Blanks(19) +
                        QStringLiteral("70565Stuttgart") + Blanks(16) +
                        QStringLiteral("0711 123456    "));
    // part prefix 5 + 16 + 30 + 30 + 5 + 25 + 15
    EXPECT_EQ(r[0].size(), 126);
    // Prefix, number, name, street, postal code, town and boiler location add up to 128; the
    // location is the last 25 columns, from 103 on.
    EXPECT_EQ(r[1].size(), 5 + 8 + 30 + 30 + 5 + 25 + 25);
    EXPECT_TRUE(r[1].startsWith(QStringLiteral("2  0\\01      Heizraum")));
    EXPECT_EQ(r[1].mid(5 + 8 + 30 + 30 + 5 + 25), QStringLiteral("Keller") + Blanks(19));
    // Compared whole: 5 + 30 + 30 + 10 + 30 = 105 characters. The blanks at the end belong to the
    // record, so trimming it would break the layout.
    EXPECT_EQ(r[2], QStringLiteral("3  0\\Vaillant") + Blanks(22) +
                        QStringLiteral("ecoTEC plus / 2016") + Blanks(12) +
                        QStringLiteral("20        Weishaupt") + Blanks(21));
    EXPECT_EQ(r[3].size(), 5 + 4 * 30);
    // The four fields of 30 start at columns 5, 35, 65 and 95.
    EXPECT_EQ(r[3].mid(5, 30), QStringLiteral("WL5 / 2016") + Blanks(20));
    EXPECT_EQ(r[3].mid(35, 30), QStringLiteral("Gebläse") + Blanks(23));
    EXPECT_EQ(r[3].mid(95, 30), QStringLiteral("Brennwertgerät") + Blanks(16));
}

TEST(CustomerRecordLayoutTest, FourPartsWithLongInstallationNumbers) {
    records::MeasurementCopies c = Entry();
    c.ANr = QStringLiteral("2024-0815-HZG-17");  // 16 characters
    const QStringList r = BuildCustomerRecords(c, CustomerRecordFormat::ExtendedLong);
    ASSERT_EQ(r.size(), 4);
    // The number field grows from 8 to 16 columns and the 25 of the location go, so this part has
    // 111 characters instead of 128.
    EXPECT_EQ(r[1].size(), 5 + 16 + 30 + 30 + 5 + 25);
    EXPECT_EQ(r[1].mid(5, 16), QStringLiteral("2024-0815-HZG-17"));
    // No boiler location with long numbers; part 3 opens with 32 reserved blanks.
    EXPECT_FALSE(r[1].contains(QStringLiteral("Keller")));
    EXPECT_EQ(r[2].mid(0, 5 + 32), QStringLiteral("3  0\\") + Blanks(32));
    EXPECT_EQ(r[2].mid(37, 8), QStringLiteral("Vaillant"));
    // After the reserved blanks come maker, type and output. The 30 columns that the short format
    // gives to the burner's maker here are gone.
    EXPECT_EQ(r[2].size(), 5 + 32 + 30 + 30 + 10);
    // The burner's maker moves to part 4; its design is not kept.
    EXPECT_EQ(r[3].mid(5, 30), QStringLiteral("Weishaupt") + Blanks(21));
    EXPECT_EQ(r[3].mid(35, 30), QStringLiteral("WL5 / 2016") + Blanks(20));
    EXPECT_FALSE(r[3].contains(QStringLiteral("Gebläse")));
}

TEST(CustomerRecordLayoutTest, TextsAreCutToTheirFieldAndPaddedOnTheRight) {
    records::MeasurementCopies c = Entry();
    c.KndNr = QStringLiteral("12345678901234567890");
    c.KName = QStringLiteral("Sanitär- und Heizungstechnik Gebrüder Müller GmbH");
    const QStringList r = BuildCustomerRecords(c, CustomerRecordFormat::ExtendedShort);
    // The first 16 of the 20 characters are kept and the rest is dropped without a mark.
    EXPECT_EQ(r[0].mid(5, 16), QStringLiteral("1234567890123456"));
    EXPECT_EQ(r[0].mid(21, 30), QStringLiteral("Sanitär- und Heizungstechnik G"));
    // The street still starts at 5 + 16 + 30 = 51, so an overlong name does not push the next
    // field along.
    EXPECT_EQ(r[0].mid(51, 11), QStringLiteral("Birkenweg 7"));
}

// The single line has no part prefix and is 16 + 2 + 24 = 42 characters long: customer number,
// installation number, name. The installation number is filled with zeros on the left or reduced
// to its last two digits, so "123" goes out as "23", the same as installation 23.
// InstallationNumberFits is what reports that loss, since the builder still returns a record.
TEST(CustomerRecordLayoutTest, OneLineRecordKeepsTwoInstallationDigits) {
    struct Case {
        const char* anlagennr;
        const char* digits;
        bool fits;
    };
    // An empty number counts as fitting although it is written as "00"; "100" ends in the same two
    // digits but does not fit.
    const Case cases[] = {{"7", "07", true},    {"01", "01", true},   {"99", "99", true},
                          {"123", "23", false}, {"100", "00", false}, {"", "00", true}};
    for (const Case& k : cases) {
        records::MeasurementCopies c = Entry();
        c.ANr = QString::fromLatin1(k.anlagennr);
        const QStringList r = BuildCustomerRecords(c, CustomerRecordFormat::OneLine);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0], QStringLiteral("1000123") + Blanks(9) + QString::fromLatin1(k.digits) +
                            QStringLiteral("Andrea Köhler") + Blanks(11))
            << k.anlagennr;
        EXPECT_EQ(InstallationNumberFits(c.ANr, CustomerRecordFormat::OneLine), k.fits)
            << k.anlagennr;
        // The numbers above have at most three characters, well within the eight columns of the
        // short format.
        EXPECT_TRUE(InstallationNumberFits(c.ANr, CustomerRecordFormat::ExtendedShort));
    }
}

TEST(CustomerRecordLayoutTest, WhatIsBuiltReadsBackTheSame) {
    const records::MeasurementCopies sent = Entry();
    for (const CustomerRecordFormat format :
         {CustomerRecordFormat::ExtendedShort, CustomerRecordFormat::ExtendedLong}) {
        const QStringList parts = BuildCustomerRecords(sent, format);
        // Starts empty for each format, so nothing read in the first round can hide a field
        // missing in the second.
        records::MeasurementCopies back;
        for (int part = 1; part <= 4; ++part) {
            // The instrument answers with its entry number and a backslash
            // in place of the part prefix.
            const QString reply = QStringLiteral("0001\\") + parts[part - 1].mid(5);
            // Parts count from 1 while the list counts from 0. Each call adds its own part's
            // fields to the same record, so the checks wait until the fourth part is in.
            ReadCustomerPart(records::RecordText::FromText(reply), part, 6, format, back);
        }
        EXPECT_EQ(back.KndNr, sent.KndNr);
        EXPECT_EQ(back.KTel, sent.KTel);
        EXPECT_EQ(back.AOrt, sent.AOrt);
        EXPECT_EQ(back.KsLeistung, sent.KsLeistung);
        EXPECT_EQ(back.BrHersteller, sent.BrHersteller);
        EXPECT_EQ(back.AArt, sent.AArt);
        // The long format has no column for the location or the burner's design, so both stay
        // empty. A null QString compares equal to an empty one.
        EXPECT_EQ(back.Aufstellort,
                  format == CustomerRecordFormat::ExtendedShort ? sent.Aufstellort : QString());
        EXPECT_EQ(back.BrBauart,
                  format == CustomerRecordFormat::ExtendedShort ? sent.BrBauart : QString());
    }
}

TEST(InspectorRecordLayoutTest, RecordOfFixedWidthWithRightAlignedPin) {
    InspectorRecord p{QStringLiteral("7"),
                      QStringLiteral("Jonas Weber"),
                      QStringLiteral("Hauptstraße 12"),
                      QStringLiteral("70173"),
                      QStringLiteral("Stuttgart"),
                      QStringLiteral("0711 2233445"),
                      5};
    const QString record = BuildInspectorRecord(p);
    // 5 + 3 + 30 + 30 + 5 + 25 + 15 + 4 = 117. Texts are padded on the right; the pin alone is
    // padded on the left.
    EXPECT_EQ(record.size(), 117);
    EXPECT_EQ(record, QStringLiteral("   0\\7  Jonas Weber") + Blanks(19) +
                          QStringLiteral("Hauptstraße 12") + Blanks(16) +
                          QStringLiteral("70173Stuttgart") + Blanks(16) +
                          QStringLiteral("0711 2233445   ") + QStringLiteral("   5"));
    // A missing pin is written as a right-aligned 0, not as four blanks: three blanks fill up the
    // phone number and three more precede the digit.
    p.pin.reset();
    EXPECT_TRUE(BuildInspectorRecord(p).endsWith(QStringLiteral("0711 2233445      0")));
    p.pin = 4711;
    EXPECT_TRUE(BuildInspectorRecord(p).endsWith(QStringLiteral("4711")));
    // Number and name are both too long now, yet the total stays at 117 because each is cut to its
    // own width.
    p.number = QStringLiteral("12345");
    p.name = QString(40, u'x');
    const QString cut = BuildInspectorRecord(p);
    EXPECT_EQ(cut.size(), 117);
    EXPECT_EQ(cut.mid(5, 3), QStringLiteral("123"));
    EXPECT_EQ(cut.mid(8, 30), QString(30, u'x'));
}

TEST(InspectorRecordLayoutTest, ReplyReadsIntoTheSameFields) {
    const InspectorRecord sent{QStringLiteral("12"),
                               QStringLiteral("Jonas Weber"),
                               QStringLiteral("Hauptstraße 12"),
                               QStringLiteral("70173"),
                               QStringLiteral("Stuttgart"),
                               QStringLiteral("0711 2233445"),
                               815};
    const InspectorRecord back =
        ReadInspectorRecord(records::RecordText::FromText(BuildInspectorRecord(sent).mid(5)));
    EXPECT_EQ(back, sent);
    // The text ends inside the name field. Columns past the end are no error, and the pin stays
    // unset instead of turning into 0.
    const InspectorRecord noPin =
        ReadInspectorRecord(records::RecordText::FromText(QStringLiteral("3  Eva Brandt")));
    EXPECT_EQ(noPin.number, QStringLiteral("3"));
    EXPECT_EQ(noPin.name, QStringLiteral("Eva Brandt"));
    EXPECT_FALSE(noPin.pin.has_value());
}

// W148 is followed by year, month, day, hour, minute and second, two digits each: 9 March 2026,
// 08:05:03 becomes 26 03 09 08 05 03. Two year digits can name only one century, so years outside
// 2000 to 2099 give an empty string, as does an invalid QDateTime. A caller has to treat the empty
// result as no command.
TEST(ClockCommandTest, TwoDigitGroupsFromYearToSecond) {
    EXPECT_EQ(ClockCommand(QDateTime(QDate(2026, 3, 9), QTime(8, 5, 3))),
              QStringLiteral("W148260309080503"));
    EXPECT_EQ(ClockCommand(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0))),
              QStringLiteral("W148000101000000"));
    EXPECT_EQ(ClockCommand(QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))),
              QStringLiteral("W148991231235959"));
    EXPECT_EQ(ClockCommand(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))), QString());
    EXPECT_EQ(ClockCommand(QDateTime(QDate(2100, 1, 1), QTime(0, 0, 0))), QString());
    EXPECT_EQ(ClockCommand(QDateTime()), QString());
}

}  // namespace
}  // namespace quarin
