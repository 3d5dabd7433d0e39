/*
 * Checks two printed heating-check forms, kinds 15 and 415, first as lists of script lines and
 * then as laid-out pages. Fixture functions build one filled check, its addresses and one list of
 * measured values; the script functions turn these into short commands, and the tests look for
 * exact consecutive runs of them. Some tests carry on through the page document to see where boxes
 * land, how they are filled, how many pages result and whether a PDF is written. The last part
 * uses a fresh database per test to check how owner and installation are gathered for the kind-15
 * form.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <tuple>

#include "db/connection.h"
#include "db/table.h"
#include "layout_fixture.h"
#include "reports/heating_check_parties.h"
#include "reports/heating_check_report.h"
#include "reports/page_output.h"
#include "support/main_database.h"

// The heating-check forms: runs of their script lines worked out by hand
// from the paper forms, and the document they lay out.
namespace quarin::reports {
namespace {

using records::HeatingCheckRow;
using records::StoredMeasurement;
using records::ValueRow;

// True when `run` appears in `lines` as consecutive lines.
::testing::AssertionResult HasRun(const QStringList& lines, const QStringList& run) {
    // The bound is on the end of the run, so a run longer than the list never enters the loop and
    // counts as missing. Each command is compared whole: "TL050" does not match "TL050-", and
    // blanks count too.
    for (qsizetype start = 0; start + run.size() <= lines.size(); ++start) {
        if (lines.mid(start, run.size()) == run)
            return ::testing::AssertionSuccess();
    }
    // Names only the first and last command of the run; value() gives an empty string instead of
    // failing when the index is out of range.
    return ::testing::AssertionFailure()
           << "missing run starting with \"" << run.value(0).toStdString() << "\" ... \""
           << run.value(run.size() - 1).toStdString() << "\"";
}

// Empty parts and blanks are kept, so "T+" and "T+ " stay different commands. The bar is the
// separator and cannot occur in an expected text. The UTF-8 decoding is needed for the umlauts.
QStringList Split(const char* text) {
    return QString::fromUtf8(text).split(u'|');
}

// The kind-15 check of the golden case: 32 + 8 + 15 = 55 points.
HeatingCheckRow Check() {
    HeatingCheckRow row;
    row.datum = QDate(2026, 3, 14);
    // A reference, so the assignments below fill the row that is returned.
    auto& s = row.score;
    // The res values are what was found, the p values further down the points given for it. The
    // 7.0 here and its 8 points come out on the criteria page as "7,0%" and "8".
    s.resqa = 7.0;
    s.resof = 2.5;
    s.resvl = 4.5;
    // Among these are choice numbers that print as words, not amounts: 1 for the boiler control
    // gives "ohne", 3 for the pump "geregelt, zu hoch", 3 for the pipes "nach EnEV".
    s.resbrennwert = 1;
    s.reskessldim = 2;
    s.reskesselregelung = 1;
    s.resphdrab = 2;
    s.respumpe = 3;
    s.resrohrdaemm = 3;
    s.resheizventil = 1;
    s.resfussb = 1;
    s.zregelung = s.zheizventil = true;
    s.pqa = 8;
    s.pof = 4;
    s.pvl = 5;
    s.pbrennwert = 5;
    s.pkesseldim = 0;
    s.pkesselregelung = 10;
    s.phydrab = 3;
    s.ppumpe = 5;
    s.prohrdaemm = 0;
    s.pheizventil = 15;
    s.pfussb = 15;
    // The sums are entered by hand and must be kept in step with the points above: 8 + 4 + 5 + 5 +
    // 0 + 10 = 32, then 3 + 5 + 0 = 8.
    s.psumme1 = 32;
    s.psumme2 = 8;
    // Not 30, although both entries of this group have 15 points: the group's subtotal line reads
    // "max. 15".
    s.psumme3 = 15;
    s.psumme = 55;
    return row;
}

HeatingCheckParties Parties() {
    HeatingCheckParties p;
    // Filled by position, so the order of the strings matters. The form prints them as four lines,
    // with postcode and town joined to "79100 Freiburg".
    p.owner = {QStringLiteral("Meier Haustechnik"), QStringLiteral("z. Hd. Frau Meier"),
               QStringLiteral("Ringstraße 4"), QStringLiteral("79100"), QStringLiteral("Freiburg")};
    HeatingCheckSite& a = p.site;
    // No second name line is set for the site, which is why the expected address has an empty "T+"
    // between the name and the street.
    a.Name = QStringLiteral("Mehrfamilienhaus");
    a.Strasse = QStringLiteral("Talweg 2");
    a.Plz = QStringLiteral("79100");
    a.Ort = QStringLiteral("Freiburg");
    a.GebBaujahr = 1978;
    a.GebWSchutz = QStringLiteral("WSchV 77");
    // Numbers are kept plain here; the form adds decimal comma and unit, giving "2,6 m" and, for
    // the heated area, "412,5 m²".
    a.GebGeschosshoehe = 2.6;
    a.GebGeschosszahl = 3;
    a.GebArt = QStringLiteral("MFH");
    a.GebHeizflaeche = 412.5;
    a.GebWohneinheiten = 6;
    a.KsHersteller = QStringLiteral("Vießmann");
    a.KsTypJahr = QStringLiteral("Vitola 1998");
    a.Brennstoff = QStringLiteral("Heizöl EL");
    a.KsLeistung = QStringLiteral("24 kW");
    a.KsFsArt = QStringLiteral("Kessel");
    a.KSBetriebsweise = QStringLiteral("raumluftabhängig");
    a.AnlagenArt = QStringLiteral("Zentralheizung");
    return p;
}

TEST(HeatingCheckForm15, HeaderAddressesAndBuildingFromTheCustomersWindow) {
    const QStringList lines = HeatingCheckScript15(Check(), Parties());
    // A box command such as RA070033 carries width and height, 70 by 33 mm, and starts at the XX
    // and YY before it. The text then begins 1 or 2 mm further in, hence the second XX and YY
    // pair.
    EXPECT_TRUE(HasRun(lines, Split("TIHeizungscheck|ZE008|XX000|YY000|RA070033|XX001|YY001|"
                                    "T+Adressfeld|XX072|YY000|RA095009|XX074|YY001|"
                                    "T+Tag der Inspektion:  |ZE010b|T+14.03.2026|ZE008")));
    EXPECT_TRUE(HasRun(lines, Split("XX072|YY012|RA095009|XX074|YY013|"
                                    "T+Inspektion von Heizungsanlagen nach DIN EN 15378 NA|NL|"
                                    "XX074|ZE006|T+Vereinfachtes Verfahren")));
    // After each NL the XX is given again, so that the next address line starts at the same left
    // edge.
    EXPECT_TRUE(HasRun(lines, Split("XX000|YY036|RA070033|XX001|YY037|"
                                    "T+Anschrift des Eigentümers/Verwalters|ZE010b|NL|XX001|"
                                    "T+Meier Haustechnik|NL|XX001|T+z. Hd. Frau Meier|NL|XX001|"
                                    "T+Ringstraße 4|NL|XX001|T+79100 Freiburg|ZE008")));
    EXPECT_TRUE(HasRun(lines, Split("NL|XX074|T+Mehrfamilienhaus|NL|XX074|T+|NL|XX074|"
                                    "T+Talweg 2|NL|XX074|T+79100 Freiburg|XX000|YY075|ZE018b|"
                                    "T+Inspektionsbericht  |Y+002|ZE012|T+zum Heizungs-Check")));
    EXPECT_TRUE(HasRun(lines, Split("XX000|YY083|RC14145495|ZE008b|XX001|YY084|"
                                    "T+Angaben zum Wohngebäude:|ZE008|XX000|YY089|RA024004|XX000|"
                                    "YY089|T+Baujahr")));
    // Each value has its own 8 mm box 4 mm below its label box, and its text starts with a blank:
    // "T+ 1978".
    EXPECT_TRUE(HasRun(lines, Split("XX000|YY093|RA024008|ZE010b|XX000|YY094|T+ 1978|ZE008|"
                                    "XX024|YY093|RA045008|ZE010b|XX024|YY094|T+ WSchV 77|ZE008|"
                                    "XX069|YY093|RA028008|ZE010b|XX069|YY094|T+ 2,6 m|ZE008")));
    EXPECT_TRUE(HasRun(lines, Split("XX000|YY106|RA069008|ZE010b|XX000|YY107|T+ 412,5 m²")));
    EXPECT_TRUE(HasRun(lines, Split("XX128|YY128|RA039008|ZE010b|XX128|YY129|T+ 24 kW")));
    EXPECT_TRUE(HasRun(lines, Split("XX050|YY141|RA049008|ZE010b|XX050|YY142|"
                                    "T+ raumluftabhängig")));
    // The total from psumme, 8 + 32 + 15, in the last of the points boxes.
    EXPECT_TRUE(HasRun(lines, Split("XX123|YY163|RA044008|ZE010b|XX123|YY164|T+ 55|ZE008")));
}

TEST(HeatingCheckForm15, FromTheMeasurementListTheAddressAndBuildingBoxesStayEmpty) {
    // Passing nullopt stands for a check opened without customer data.
    const QStringList lines = HeatingCheckScript15(Check(), std::nullopt);
    EXPECT_TRUE(HasRun(lines, Split("XX000|YY036|RA070033|XX001|YY037|"
                                    "T+Anschrift des Eigentümers/Verwalters|XX072|YY036|RA095033|"
                                    "XX074|YY037|T+Betreiber / Aufstellungsort der Anlage|XX000|"
                                    "YY075")));
    // Two boxes follow each other directly: with no building data there is no text or font command
    // between them, not even an empty text.
    EXPECT_TRUE(HasRun(lines, Split("XX000|YY093|RA024008|XX024|YY093|RA045008")));
    // The run above only proves that one place is empty; this makes sure the year is not printed
    // anywhere else.
    EXPECT_FALSE(lines.contains(QStringLiteral("T+ 1978")));
    // The points come from the check itself and are always printed.
    EXPECT_TRUE(HasRun(lines, Split("XX000|YY163|RA041008|ZE010b|XX000|YY164|T+ 32|ZE008")));
}

TEST(HeatingCheckForm15, ColourScaleRunsFromGreenOverYellowToRedAndMarksTheTotal) {
    const QStringList lines = HeatingCheckScript15(Check(), Parties());
    // r + 256 g: (0, 200) = 51200, (10, 200) = 51210, ..., (200, 200) = 51400
    // at box 21, then g falls: (200, 190) = 48840, ..., (200, 10) = 2760.
    EXPECT_TRUE(HasRun(lines, Split("XX000|YY182|RA167020|XX003|YY183|RC51200|RF004018|XX007|"
                                    "YY183|RC51210|RF004018")));
    // The boxes are 4 mm apart from 3 mm on, so the 21st stands at 3 + 20 x 4 = 83 mm. The next
    // one is the first where green falls.
    EXPECT_TRUE(HasRun(lines, Split("XX083|YY183|RC51400|RF004018|XX087|YY183|RC48840|"
                                    "RF004018")));
    // The 40th and last box is at 3 + 39 x 4 = 159 mm. RC16777215 then sets the fill back to
    // white, or the strip behind the figures would take the last red.
    EXPECT_TRUE(HasRun(lines, Split("XX159|YY183|RC2760|RF004018|RC16777215|XX001|YY189|"
                                    "RF165006|ZE010b|XX003|YY189|T+0|XX042|YY189|T+25")));
    // 55 x 1.65 - 3 = 87.75 mm.
    EXPECT_TRUE(HasRun(lines, Split("XX157|YY189|T+100|XX088|YY183|RC0|RF003018|RC16777215")));
}

TEST(HeatingCheckForm15, MarkerAtTheEndsOfTheScale) {
    HeatingCheckRow none = Check();
    none.score.psumme = 0;
    HeatingCheckRow all = Check();
    all.score.psumme = 100;
    const QStringList zero = HeatingCheckScript15(none, std::nullopt);
    // At 100 points the marker stands at 100 x 1.65 - 3 = 162 mm.
    const QStringList full = HeatingCheckScript15(all, std::nullopt);
    // -3 mm zero-filled to three characters reads back as 0.
    EXPECT_TRUE(HasRun(zero, Split("XX0-3|YY183|RC0|RF003018")));
    // The upper end fills all three digits, so no sign or padding is involved here.
    EXPECT_TRUE(HasRun(full, Split("XX162|YY183|RC0|RF003018")));

    // The expected positions are on the page and include the 15 mm left margin: 15 + 0 and 15 +
    // 162 = 177.
    for (const auto& [lines, x] : {std::pair{zero, 15.0}, std::pair{full, 177.0}}) {
        PageDocument doc;
        RunHeatingCheckScript(doc, lines);
        bool found = false;
        for (const BoxRecord& box : test::RecordsOfKind<BoxRecord>(doc, 0)) {
            // Only the marker is 3 mm wide and 18 mm high; the coloured boxes of the scale are 4
            // mm wide, so the size is enough to pick it out.
            if (box.width == 3 && box.height == 18) {
                EXPECT_DOUBLE_EQ(box.x, x);
                EXPECT_EQ(box.fillColour, 0);
                found = true;
            }
        }
        // Without this check a page that has no marker at all would pass, since the loop would
        // compare nothing.
        EXPECT_TRUE(found);
    }
}

TEST(HeatingCheckForm15, RecommendationKeepsItsFirstFourLines) {
    HeatingCheckRow check = Check();
    // Both kinds of line end are mixed on purpose. A carriage return left at the end of a line
    // would make "T+Z1" differ from the expected command.
    check.empfehlung = QStringLiteral("Z1\r\nZ2\r\nZ3\nZ4\r\nZ5\r\nZ6");
    const QStringList lines = HeatingCheckScript15(check, std::nullopt);
    // The run goes on to the signature line and the page break, so it also shows that nothing is
    // printed between the fourth line and the end of the page.
    EXPECT_TRUE(HasRun(lines, Split("ZE008|XX000|YY207|T+Empfehlung für den Betreiber / "
                                    "Eigentümer|XX000|YY211|RA167024|ZE010b|XX001|YY211|T+Z1|NL|"
                                    "XX001|T+Z2|NL|XX001|T+Z3|NL|XX001|T+Z4|ZE008|XX000|YY251|"
                                    "T+Datum|XX030|T+Unterschrift|PG")));
    EXPECT_FALSE(lines.contains(QStringLiteral("T+Z5")));
}

TEST(HeatingCheckForm15, CriteriaPageListsResultsAndPoints) {
    const QStringList lines = HeatingCheckScript15(Check(), Parties());
    // In the TL and TR commands the three digits after the letters are the column width, and the
    // rest is the text. "TL0507,0%" is "7,0%" in a 50 mm column and "TR0208" the points "8" in 20
    // mm; a text starting with a digit is easily misread.
    EXPECT_TRUE(HasRun(lines, Split("PG|ZE010b|XX005|YY001|T+Anwendung Wohngebäude|XX005|YY010|"
                                    "ZE008b|TL060Heizungsanlagenbewertung|TL030Mögl.Punkte|"
                                    "TL050Bewertung|T+Punkte|ZE008|NL|TL065|"
                                    "TL030für Verbesserungs-|TL050|T+für Verbesserungs-|NL|TL065|"
                                    "TL030potenzial|TL050|T+potenzial|NL|TL065|TL030|TL050|"
                                    "T+(0 Punkte = optimal)|XX000|YY031|ZE010b|XX001|T+1.|XX005|"
                                    "T+Wärmeerzeuger|NL|NL|XX005|ZE010|"
                                    "TL060Abgasverlust nach 1.BImSchV|TL0300 bis 15|ZE010b|"
                                    "TL0507,0%|TR0208|NL|XX005|ZE010|TL060Oberflächenverluste|"
                                    "TL0300 bis 8|ZE010b|TL0502,5%|TR0204|NL")));
    // Covers the change from the first group to the second, with the subtotal 32 between them.
    EXPECT_TRUE(HasRun(lines, Split("TL060Kessel Regelung|TL0300 bis 10|ZE010b|TL050ohne|"
                                    "TR02010|NL|NL|XX005|ZE010|TL060Zwischensumme|TL080max. 48|"
                                    "ZE010b|TR02032|NL|NL|NL|Y+001|ZE010b|XX001|T+2.|XX005|"
                                    "T+Wärmeverteilung")));
    EXPECT_TRUE(HasRun(lines, Split("TL060Pumpe|TL0300 bis 10|ZE010b|TL050geregelt, zu hoch|"
                                    "TR0205|NL|XX005|ZE010|TL060Rohrdämmung|TL0300 bis 20|ZE010b|"
                                    "TL050nach EnEV|TR0200")));
    // The floor heating's 15 points, the subtotal 15 and the total 55 in one run, so a change to
    // how the third group is summed shows up here.
    EXPECT_TRUE(HasRun(lines, Split("TL060Fussbodenheizung|TL0300 bis 15|ZE010b|"
                                    "TL050Handventil|TR02015|NL|NL|XX005|ZE010|"
                                    "TL060Zwischensumme|TL080max. 15|ZE010b|TR02015|NL|NL|NL|NL|"
                                    "Y+001|ZE010b|XX005|TL060Gesamtpunkte|TL080max. 100|"
                                    "TR02055")));
    // The total ends the script: a page break after it would add an empty third page.
    EXPECT_EQ(lines.back(), QStringLiteral("TR02055"));
}

TEST(HeatingCheckForm15, ChoiceIndexWithoutAnAnswerPrintsNothing) {
    HeatingCheckRow check = Check();
    // An answer number out of range must not read past the list of words. The points column is
    // untouched by this; only the word changes.
    check.score.resbrennwert = 7;    // limited to 5, which has no text either
    check.score.resheizventil = -2;  // limited to 0: "-"
    const QStringList lines = HeatingCheckScript15(check, std::nullopt);
    // The run ends with a bare "TL050": the column is still put out with empty text, so that the
    // points after it keep their place.
    EXPECT_TRUE(HasRun(lines, Split("TL060Brennwertnutzung ja/nein|TL0300 / 5|ZE010b|TL050")));
    EXPECT_TRUE(HasRun(lines, Split("TL060Heizkörperregelung|TL0300 bis 15|ZE010b|TL050-")));
}

TEST(HeatingCheckForm15, GreyBoxesInTheMiddleWhiteAtTheTopAndForTheRecommendation) {
    PageDocument doc;
    StoredMeasurement m;
    // The kind selects the form, and hcheck holds the data it prints.
    m.row.Messart = 15;
    m.hcheck = Check();
    ASSERT_TRUE(HeatingCheckReport(doc, m, Parties()));
    ASSERT_EQ(doc.PageCount(), 2);
    int grey = 0;
    for (const BoxRecord& box : test::RecordsOfKind<BoxRecord>(doc, 0)) {
        // Default margins: 15 mm left, 20 mm top.
        const double y = box.y - 20;
        // The address boxes start at 0 and 36 mm and the recommendation box at 211 mm, so they
        // fall in the white bands. Boxes from 182 up to 207 mm belong to the colour scale and are
        // left out, as they carry their own fills.
        if (y < 80 || y >= 207) {
            EXPECT_EQ(box.fillColour, 0xFFFFFF) << "box at y " << y;
        } else if (y < 182 && box.width != 3) {
            // The same number as in the script's RC14145495, so the colour must reach the box
            // record unchanged.
            EXPECT_EQ(box.fillColour, 14145495) << "box at y " << y;
            ++grey;
        }
    }
    // 5 + 2 + 4 + 3 + 4 label and value box pairs, and the scale's frame.
    EXPECT_EQ(grey, 2 * 18);
}

// The kind-415 measurement of the golden case (natural gas, points 0, 3, 2).
StoredMeasurement Din(const QString& solid, const QString& manual, const QString& qaPoints) {
    StoredMeasurement m;
    m.row.Messart = 415;
    m.row.Zeit = QDateTime(QDate(2026, 3, 14), QTime(10, 15));
    // Adds a row by its number. The text between number and value stays empty in every row, so
    // nothing the form prints can come from it.
    auto add = [&m](int nr, const QString& wert, const QString& unit = QString()) {
        m.values.push_back({nr, QString(), wert, 0, unit, true});
    };
    add(1, QStringLiteral("Erdgas L"));
    add(2, QStringLiteral("4,8"), QStringLiteral("%"));
    // Handed in as text, because the tests also use "---", which is not a number.
    add(3, qaPoints);
    add(4, QStringLiteral("2,2"), QStringLiteral("%"));
    add(5, QStringLiteral("3"));
    add(6, QStringLiteral("1,20"), QStringLiteral("%"));
    add(7, QStringLiteral("2"));
    add(8, QStringLiteral("18"), QStringLiteral("KW"));
    // Rows 9 and 10 are the yes-or-no answers the form depends on: solid fuel, and flue gas loss
    // entered by hand.
    add(9, solid);
    add(10, manual);
    return m;
}

TEST(HeatingCheckForm415, FirstPageHeaderWithDateAndBoiler) {
    const StoredMeasurement m =
        Din(QStringLiteral("nein"), QStringLiteral("nein"), QStringLiteral("0"));
    const QStringList lines = HeatingCheckScript415(m.row.Zeit, m.values);
    EXPECT_TRUE(HasRun(lines, Split("TIHeizungscheck|ML005|MT005|ZE010|XX000|YY000|RA090030|"
                                    "XX001|YY001|T+Aussteller:")));
    EXPECT_TRUE(HasRun(lines, Split("XX091|YY001|T+Tag der Inspektion:|ZE012b|XX116|YY005|"
                                    "T+14.03.2026|ZE010")));
    // Row 1 gives the fuel, and row 8 value and unit joined by a blank.
    EXPECT_TRUE(HasRun(lines, Split("ZE011b|XX105|YY110|T+Erdgas L|XX159|YY110|T+18 KW")));
    // XY and LL take x and y as four digits each, in tenths of a millimetre. The box runs from 104
    // to 134 mm; the first line halves it at 119 mm over the full 202 mm, the second stands
    // upright at 51 mm.
    EXPECT_TRUE(HasRun(lines, Split("XX000|YY104|RA202030|XY00001190|LL20201190|XY05101040|"
                                    "LL05101340")));
    // 18 boxes with r from 80 to 250 at g 200, then g from 190 down to 20.
    EXPECT_TRUE(HasRun(lines, Split("ZE007|XX010|YY224|RC51280|RF005018")));
    // Boxes are 5 mm apart from 10 mm on, so the 18th is at 10 + 17 x 5 = 95 mm with 250 + 256 x
    // 200 = 51450. The next has green 190: 250 + 48640 = 48890.
    EXPECT_TRUE(HasRun(lines, Split("XX095|YY224|RC51450|RF005018|XX100|YY224|RC48890|"
                                    "RF005018")));
    // The last colour is 250 + 256 x 20 = 5370 at 185 mm. White is set again before the strip with
    // the letters is drawn.
    EXPECT_TRUE(HasRun(lines, Split("XX185|YY224|RC5370|RF005018|RC16777215|XX006|YY230|"
                                    "RF185006|ZE010b|XX027|YY231|T+A")));
    EXPECT_TRUE(HasRun(lines, Split("XX048|YY245|T+<|XY05002472|LL06502472|XX078|YY245|"
                                    "T+Sie sollten aktiv werden|XX137|YY245|T+>|XY12002472|"
                                    "LL13702472")));
}

TEST(HeatingCheckForm415, CatalogueRowsDrawTheirCells) {
    const StoredMeasurement m =
        Din(QStringLiteral("nein"), QStringLiteral("nein"), QStringLiteral("0"));
    // The page 2 rows checked below start at 15 + 5 x (row - 1) mm, with text 1 mm lower: row 7 at
    // 45 mm, row 9 at 55 mm, row 53 at 275 mm. A row draws the rule above it but none below, so
    // the table needs a closing rule at 280 mm.
    const QStringList lines = HeatingCheckScript415(m.row.Zeit, m.values);
    // Page 2 row 1: a group heading, band 15 to 20 mm.
    EXPECT_TRUE(HasRun(lines, Split("ZE010b|XY00000150|LL00000200|XX001|YY016|T+1.|XY00000150|"
                                    "LL20200150|XY00800150|LL00800200|XX009|YY016|"
                                    "T+Wärmeerzeuger|XY11200150|LL11200200|XY20200150|"
                                    "LL20200200|ZE010")));
    // Row 7 continues row 6: no rule above, its points raised to 43 mm.
    EXPECT_TRUE(HasRun(lines, Split("ZE010|XY00000450|LL00000500|XY00800450|LL00800500|XX009|"
                                    "YY046|T+Kessellabels(a., b, und c. entfallen)|XY11200450|"
                                    "LL11200500|XX112|YY043|TC0450/8/15/25|XY15700450|"
                                    "LL15700500|XY20200450|LL20200500")));
    // Row 9 is a sub-item: the rule above starts at 8 mm; a blank counts.
    EXPECT_TRUE(HasRun(lines, Split("ZE010|XY00000550|LL00000600|XY00800550|LL20200550|"
                                    "XY00800550|LL00800600|XX009|YY056|"
                                    "T+nein: Einsparpotenzial durch BW-Nutzung bei|XY11200550|"
                                    "LL11200600|XX112|YY056|TC045 |XY15700550|LL15700600")));
    // Row 53, the subtotal, then the bottom rule, the found points of
    // item 1.1 and the crossed-out cells of item 1.4.
    EXPECT_TRUE(HasRun(lines, Split("ZE010b|XY00002750|LL00002800|XY00002750|LL20202750|"
                                    "XY00802750|LL00802800|XX112|YY276|TC045Zwischensumme|"
                                    "XY15702750|LL15702800|XY20202750|LL20202800|ZE010|"
                                    "XY00002800|LL20202800|ZE010b|XX157|YY026|TC0450|XX157|"
                                    "YY031|TC0453|XX157|YY036|TC0452|XY15701600|LL20201300|"
                                    "XY20201600|LL15701300|PG|ZE010b|XX000|YY000|RA202015")));
    // Page 3: 6 mm rows from 15 mm, points in 40 mm from 113 mm.
    EXPECT_TRUE(HasRun(lines, Split("XX035|YY006|T+Anlagenbewertung")));
    // The second row's text is at 15 + 6 + 1 = 22 mm, as the next check expects.
    EXPECT_TRUE(HasRun(lines, Split("ZE010b|XY00000150|LL00000210|XX001|YY016|T+3.")));
    EXPECT_TRUE(HasRun(lines, Split("XX113|YY022|TC040max. 7 Punkte")));
    // The closing rule: 43 rows of 6 mm from 15 mm end at 273 mm.
    EXPECT_TRUE(HasRun(lines, Split("ZE010|XY00002730|LL20202730|PG|ZE010b|XX000|YY000|"
                                    "RA202010|XX001|YY001|T+Modernisierungsempfehlungen")));
    EXPECT_FALSE(lines.contains(QStringLiteral("T+* Abgasverlust wurde manuell eingegeben.")));
}

TEST(HeatingCheckForm415, SolidFuelPointsStandInItemOnePointFour) {
    const StoredMeasurement m =
        Din(QStringLiteral("ja"), QStringLiteral("ja"), QStringLiteral("3"));
    const QStringList lines = HeatingCheckScript415(m.row.Zeit, m.values);
    // With solid fuel the points go to 141 and 146 mm, the place crossed out for other fuels, and
    // the two diagonals move to item 1.1, from 20 to 90 mm. The star comes from row 10 being "ja".
    EXPECT_TRUE(HasRun(lines, Split("ZE010b|XX157|YY141|TC0453*|XX157|YY146|TC0453|XY15700900|"
                                    "LL20200200|XY15700200|LL20200900|PG")));
    // The points must not also appear in their usual place.
    EXPECT_FALSE(HasRun(lines, Split("XX157|YY026")));
    // Taken from the end of the list, so the note must be the very last thing on the last page.
    EXPECT_EQ(lines.mid(lines.size() - 3),
              Split("XX001|YY275|T+* Abgasverlust wurde manuell eingegeben."));
}

TEST(HeatingCheckForm415, HandEnteredLossWithoutPointsGetsNoStarButTheNote) {
    const StoredMeasurement m =
        Din(QStringLiteral("nein"), QStringLiteral("ja"), QStringLiteral("---"));
    const QStringList lines = HeatingCheckScript415(m.row.Zeit, m.values);
    // The points text is printed as it came, without a star, while the note below depends on row
    // 10 alone.
    EXPECT_TRUE(HasRun(lines, Split("ZE010b|XX157|YY026|TC045---|XX157|YY031|TC0453")));
    EXPECT_EQ(lines.back(), QStringLiteral("T+* Abgasverlust wurde manuell eingegeben."));
}

TEST(HeatingCheckForm415, AlwaysFourPagesWithFiveMillimetreMargins) {
    StoredMeasurement m;
    m.row.Messart = 415;
    PageDocument doc;
    ASSERT_TRUE(HeatingCheckReport(doc, m));
    EXPECT_EQ(doc.PageCount(), 4);
    EXPECT_EQ(doc.Title(), QStringLiteral("Heizungscheck"));
    // Left and top come from ML005 and MT005 at the start of the script.
    EXPECT_DOUBLE_EQ(doc.LeftMargin(), 5);
    EXPECT_DOUBLE_EQ(doc.TopMargin(), 5);
    EXPECT_DOUBLE_EQ(doc.RightMargin(), 15);
    // Without a time the date is blank; missing rows print empty.
    const QStringList lines = HeatingCheckScript415(m.row.Zeit, m.values);
    // Ten blanks, as many as "14.03.2026" has characters.
    EXPECT_TRUE(HasRun(lines, Split("XX116|YY005|T+          |ZE010")));
    // The blank between value and unit remains even when both are empty.
    EXPECT_TRUE(HasRun(lines, Split("XX105|YY110|T+|XX159|YY110|T+ ")));
}

TEST(HeatingCheckReport, OtherKindsLeaveTheDocumentAlone) {
    PageDocument doc;
    // A title set beforehand shows whether the report touches the document: starting one of its
    // own would replace it.
    doc.BeginDocument(QStringLiteral("vorher"));
    StoredMeasurement m;
    m.row.Messart = 402;
    EXPECT_FALSE(HeatingCheckReport(doc, m));
    EXPECT_EQ(doc.Title(), QStringLiteral("vorher"));
    EXPECT_TRUE(IsHeatingCheckKind(15));
    EXPECT_TRUE(IsHeatingCheckKind(415));
    // 115 ends in the same digits as 15, so a test of the last two digits alone would fail here.
    EXPECT_FALSE(IsHeatingCheckKind(115));
}

TEST(HeatingCheckReport, BothFormsWriteAPdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // QUARIN_KEEP_FORMS=folder keeps the files for a look at them.
    const QString keep = qEnvironmentVariable("QUARIN_KEEP_FORMS");
    // The temporary folder is removed with its files when the test ends; a folder named in the
    // variable is left as it is and must already exist.
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    StoredMeasurement check;
    check.row.Messart = 15;
    check.hcheck = Check();
    check.hcheck->empfehlung = QStringLiteral("Pumpe tauschen\nHydraulischer Abgleich");
    const StoredMeasurement din =
        Din(QStringLiteral("nein"), QStringLiteral("ja"), QStringLiteral("0"));
    for (const auto& [m, name] : {std::pair{check, QStringLiteral("heizungscheck_15.pdf")},
                                  std::pair{din, QStringLiteral("heizungscheck_415.pdf")}}) {
        PageDocument doc;
        // Both kinds get the addresses, although the kind-415 script is built from the time and
        // the values only.
        ASSERT_TRUE(HeatingCheckReport(doc, m, Parties()));
        const QString file = QDir(folder).filePath(name);
        ASSERT_TRUE(WritePdf(doc, file, 150));
        // The size of a file that does not exist is 0, so this also catches a PDF that was never
        // written.
        EXPECT_GT(QFileInfo(file).size(), 1000);
    }
}

}  // namespace
}  // namespace quarin::reports

namespace quarin::reports {
namespace {

// A fresh main database in a temporary folder, for rows of the customers window.
class HeatingCheckPartiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a database.
        ASSERT_TRUE(dir_.isValid());
        const QString path = dir_.filePath(QStringLiteral("QUARIN18.ABS"));
        main = quarin::test::NewMainDatabase(path);
    }

    // Declared before the connection, so it is destroyed after it: the database is closed before
    // its folder is deleted.
    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> main;
};

TEST_F(HeatingCheckPartiesTest, TakesOwnerSiteAndBuildingFromTheSelectedRows) {
    db::Table kunden(*main, u"Kunden");
    // These records are never appended to their tables; the parties are read straight from the
    // records handed in.
    db::Record kunde = kunden.NewRecord();
    kunde.Set(u"Name1", db::Value(QStringLiteral("Meier Haustechnik")));
    kunde.Set(u"Ort", db::Value(QStringLiteral("Freiburg")));
    db::Table anlagen(*main, u"Anlagen");
    db::Record anlage = anlagen.NewRecord();
    anlage.Set(u"Name", db::Value(QStringLiteral("Mehrfamilienhaus")));
    anlage.Set(u"GebBaujahr", db::Value(1978));
    anlage.Set(u"GebGeschosshoehe", db::Value(2.6));
    anlage.Set(u"KSBetriebsweise", db::Value(QStringLiteral("raumluftabhängig")));

    const HeatingCheckParties p = HeatingCheckPartiesOf(kunde, anlage);
    EXPECT_EQ(p.owner.Name1, QStringLiteral("Meier Haustechnik"));
    EXPECT_EQ(p.owner.Ort, QStringLiteral("Freiburg"));
    EXPECT_EQ(p.site.Name, QStringLiteral("Mehrfamilienhaus"));
    EXPECT_EQ(p.site.GebBaujahr, 1978);
    EXPECT_DOUBLE_EQ(p.site.GebGeschosshoehe, 2.6);
    // Never set on the record, so the number reads as 0.
    EXPECT_EQ(p.site.GebWohneinheiten, 0);
    EXPECT_EQ(p.site.KSBetriebsweise, QStringLiteral("raumluftabhängig"));
}

// The customers window shows a measurement under its installation: the form
// takes that installation and its owner, whatever else is stored.
TEST_F(HeatingCheckPartiesTest, LoadsTheMeasurementsInstallationAndItsOwner) {
    db::Table kunden(*main, u"Kunden");
    // The wanted owner is the second row, so code that simply takes the first customer gives the
    // wrong name.
    for (const auto& [kid, name] : {std::pair{4, u"Bäckerei Weiss"}, std::pair{5, u"Meier"}}) {
        db::Record kunde = kunden.NewRecord();
        kunde.Set(u"KID", db::Value(kid));
        kunde.Set(u"Name1", db::Value(name));
        kunden.Append(kunde);
    }
    db::Table anlagen(*main, u"Anlagen");
    // Installation 50 belongs to customer 5. Installation 51 has customer number 0, which matches
    // neither stored customer.
    for (const auto& [aid, kid, name] :
         {std::tuple{50, 5, u"Mehrfamilienhaus"}, std::tuple{51, 0, u"Lager"}}) {
        db::Record anlage = anlagen.NewRecord();
        anlage.Set(u"AID", db::Value(aid));
        anlage.Set(u"KID", db::Value(kid));
        anlage.Set(u"Name", db::Value(name));
        anlage.Set(u"GebBaujahr", db::Value(1978));
        anlagen.Append(anlage);
    }

    const HeatingCheckParties owned = LoadHeatingCheckParties(*main, 50);
    EXPECT_EQ(owned.owner.Name1, QStringLiteral("Meier"));
    EXPECT_EQ(owned.site.Name, QStringLiteral("Mehrfamilienhaus"));
    EXPECT_EQ(owned.site.GebBaujahr, 1978);
    // An installation without owner, and one that is gone, print empty.
    const HeatingCheckParties unowned = LoadHeatingCheckParties(*main, 51);
    EXPECT_EQ(unowned.owner.Name1, QString());
    EXPECT_EQ(unowned.site.Name, QStringLiteral("Lager"));
    // No installation 77 is stored; the result is an empty set of parties, with 0 for the year,
    // not a failure.
    const HeatingCheckParties gone = LoadHeatingCheckParties(*main, 77);
    EXPECT_EQ(gone.owner.Name1, QString());
    EXPECT_EQ(gone.site.Name, QString());
    EXPECT_EQ(gone.site.GebBaujahr, 0);
}

}  // namespace
}  // namespace quarin::reports
