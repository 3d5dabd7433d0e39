/*
 * Builds the two-page form as a list of script lines; nothing is painted here. Each helper appends
 * to the same ScriptLines, whose position, font and fill colour carry over from one helper to the
 * next, so their order matters and a helper that changes the font or colour affects what follows.
 * Page 1 is placed mostly at fixed millimetre positions, while the groups on page 2 flow downwards
 * from a starting point. Points and sums come ready-made from the stored score and are not
 * recalculated, and missing parties leave their boxes drawn but empty.
 */
#include <array>

#include "base/fixed_point.h"
#include "records/heating_check_choices.h"
#include "records/heating_check_points.h"
#include "reports/heating_check_report.h"
#include "reports/script_lines.h"

// The kind-15 inspection report ("Inspektionsbericht zum Heizungs-Check"),
// laid out as the paper form of the simplified procedure: page 1 the
// addresses, building, boiler and the points on a colour scale, page 2 the
// points of every criterion.
namespace quarin::reports {
namespace {

using records::HeatingCheckChoice;
using records::HeatingCheckRow;
using records::HeatingCheckScore;

constexpr std::int32_t kLightGrey = 14145495;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kBlack = 0;
constexpr int kRecommendationLines = 4;

// A row of labelled boxes: a 4 mm label box above an 8 mm value box per
// column; the values in 10 pt bold with one leading blank.
struct Column {
    int x;
    int width;
    QString label;
    QString value;
};

// Draws all label boxes first, then the value boxes under them, which are drawn even when
// withValues is false. A row is 12 mm high in total, so callers place the next one at least 12 mm
// lower: 89 is followed by 102. The font is back at 8 pt on return.
void BoxRow(ScriptLines& s, int y, const std::vector<Column>& columns, bool withValues) {
    s.Font(8);
    for (const Column& c : columns) {
        s.Box(c.x, y, c.width, 4);
        s.TextAt(c.x, y, c.label);
    }
    for (const Column& c : columns) {
        s.Box(c.x, y + 4, c.width, 8);
        if (withValues) {
            s.Font(10, true);
            s.TextAt(c.x, y + 5, QStringLiteral(" ") + c.value);
            s.Font(8);
        }
    }
}

QString Whole(std::int64_t n) {
    return QString::number(n);
}

// Address lines in 10 pt bold, each on a line of its own below the box title.
void AddressLines(ScriptLines& s, int x, const QStringList& lines) {
    // The first NewLine leaves the title's line, so the caller must have just written the title.
    // An empty entry, such as a missing second name, still takes up a line. The font stays at 10
    // pt bold afterwards.
    s.Font(10, true);
    for (const QString& line : lines) {
        s.NewLine();
        s.MoveX(x);
        s.Text(line);
    }
}

void Header(ScriptLines& s, const HeatingCheckRow& check,
            const std::optional<HeatingCheckParties>& parties) {
    s.Font(8);
    s.Box(0, 0, 70, 33);
    s.TextAt(1, 1, QStringLiteral("Adressfeld"));
    s.Box(72, 0, 95, 9);
    s.TextAt(74, 1, QStringLiteral("Tag der Inspektion:  "));
    s.Font(10, true);
    // An invalid date prints as empty text, leaving the label with a blank beside it for filling
    // in by hand.
    s.Text(check.datum.isValid() ? check.datum.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    s.Font(8);
    s.Box(72, 12, 95, 9);
    s.TextAt(74, 13, QStringLiteral("Inspektion von Heizungsanlagen nach DIN EN 15378 NA"));
    s.NewLine();
    s.MoveX(74);
    s.Font(6);
    s.Text(QStringLiteral("Vereinfachtes Verfahren"));
    s.Font(8);
    s.Box(72, 24, 95, 9);

    s.Box(0, 36, 70, 33);
    s.TextAt(1, 37, QStringLiteral("Anschrift des Eigentümers/Verwalters"));
    if (parties) {
        const HeatingCheckOwner& o = parties->owner;
        AddressLines(s, 1, {o.Name1, o.Name2, o.Strasse, o.Plz + u' ' + o.Ort});
        // AddressLines left the bold 10 pt font on, and the next box title needs 8 pt again.
        s.Font(8);
    }
    s.Box(72, 36, 95, 33);
    s.TextAt(74, 37, QStringLiteral("Betreiber / Aufstellungsort der Anlage"));
    if (parties) {
        const HeatingCheckSite& a = parties->site;
        AddressLines(s, 74, {a.Name, a.Name2, a.Strasse, a.Plz + u' ' + a.Ort});
    }

    s.MoveTo(0, 75);
    s.Font(18, true);
    s.Text(QStringLiteral("Inspektionsbericht  "));
    s.MoveDown(2);
    s.Font(12);
    s.Text(QStringLiteral("zum Heizungs-Check"));
}

void Building(ScriptLines& s, const HeatingCheckScore& score,
              const std::optional<HeatingCheckParties>& parties) {
    const HeatingCheckSite a = parties ? parties->site : HeatingCheckSite{};
    // Without parties the site is a default one whose numbers are 0. This flag keeps those from
    // being printed as if they were real data, such as a building year of 0.
    const bool values = parties.has_value();
    // From here to the colour scale every box is filled light grey.
    s.MoveTo(0, 83);
    s.Colour(kLightGrey);
    s.Font(8, true);
    s.TextAt(1, 84, QStringLiteral("Angaben zum Wohngebäude:"));
    // In each row of boxes a column starts where the one before it ends, 0 + 24 = 24, 24 + 45 = 69
    // and so on up to 167, the full width of the form. Changing a width means moving every column
    // to its right.
    BoxRow(s, 89,
           {{0, 24, QStringLiteral("Baujahr"), Whole(a.GebBaujahr)},
            {24, 45, QStringLiteral("Wärmeschutzstandard"), a.GebWSchutz},
            {69, 28, QStringLiteral("Geschosshöhe"),
             FormatFixed(a.GebGeschosshoehe, 1) + QStringLiteral(" m")},
            {97, 28, QStringLiteral("Geschosszahl"), Whole(a.GebGeschosszahl)},
            {125, 42, QStringLiteral("Gebäudeart"), a.GebArt}},
           values);
    BoxRow(s, 102,
           {{0, 69, QStringLiteral("Beheizte Gebäudefläche in m2"),
             FormatFixed(a.GebHeizflaeche, 1) + QStringLiteral(" m²")},
            {69, 98, QStringLiteral("Anzahl der Wohneinheiten"), Whole(a.GebWohneinheiten)}},
           values);

    s.Font(8, true);
    s.TextAt(1, 119, QStringLiteral("Wärmeerzeuger:"));
    BoxRow(s, 124,
           {{0, 70, QStringLiteral("Hersteller"), a.KsHersteller},
            {70, 29, QStringLiteral("Typ/Errichtung"), a.KsTypJahr},
            {99, 29, QStringLiteral("Brennstoff"), a.Brennstoff},
            {128, 39, QStringLiteral("Nennwärmeleistung"), a.KsLeistung}},
           values);
    BoxRow(s, 137,
           {{0, 50, QStringLiteral("Feuerstättenart"), a.KsFsArt},
            {50, 49, QStringLiteral("Betriebsweise"), a.KSBetriebsweise},
            {99, 68, QStringLiteral("Art der Anlage"), a.AnlagenArt}},
           values);

    s.Font(8, true);
    s.TextAt(1, 154, QStringLiteral("Bewertung der Heizungsanlage (Punkte):"));
    // The points belong to the measurement and not to the parties, so this row prints its values
    // in either case.
    BoxRow(s, 159,
           {{0, 41, QStringLiteral("1.Wärmeerzeugung"), Whole(score.psumme1)},
            {41, 41, QStringLiteral("2.Wärmeverteilung"), Whole(score.psumme2)},
            {82, 41, QStringLiteral("3.Wärmeübergabe"), Whole(score.psumme3)},
            {123, 44, QStringLiteral("Gesamt"), Whole(score.psumme)}},
           true);
}

// Green through yellow to red, 40 boxes of 4 mm, and the total marked on it.
void ColourScale(ScriptLines& s, int total) {
    s.Font(10, true);
    s.TextAt(0, 174, QStringLiteral("Heizungsanlagenbewertung"));
    s.Font(8);
    s.TextAt(0, 178, QStringLiteral("optimale Anlage"));
    s.TextAt(70, 178, QStringLiteral("Sie sollten aktiv werden"));
    s.TextAt(137, 178, QStringLiteral("ineffiziente Anlage"));
    s.Box(0, 182, 167, 20);
    s.ColourRamp({3, 183, 4, 40, 0, 200, 200}, QStringLiteral("RF004018"));
    // The ramp is drawn first, then a white strip from 189 to 195 is laid over its middle to keep
    // the numbers readable. Drawn the other way round, the ramp would cover them.
    s.Colour(kWhite);
    s.FilledBox(1, 189, 165, 6);
    s.Font(10, true);
    constexpr std::array<std::pair<int, const char16_t*>, 5> kLabels{
        {{3, u"0"}, {42, u"25"}, {82, u"50"}, {122, u"75"}, {157, u"100"}}};
    for (const auto& [x, label] : kLabels)
        s.TextAt(x, 189, QString::fromUtf16(label));
    // 1.65 mm per point, 3 mm left of the point; the position is exact in
    // hundredths, so the half-way cases round as the form always has.
    const int x = records::RoundHalfEven((total * 165 - 300) / 100.0);
    // A total of 50 gives 79.5 and goes to 80, while 30 gives 46.5 and goes to 46, since ties go
    // to the even millimetre. The marker comes after ramp, strip and labels so that it lies on top
    // of them.
    s.MoveTo(x, 183);
    s.Colour(kBlack);
    s.Add(QStringLiteral("RF003018"));
    // Ends the black of the marker; otherwise the boxes that follow would be filled with it.
    s.Colour(kWhite);
}

void Recommendation(ScriptLines& s, const QString& empfehlung) {
    s.Font(8);
    s.TextAt(0, 207, QStringLiteral("Empfehlung für den Betreiber / Eigentümer"));
    s.Box(0, 211, 167, 24);
    QString text = empfehlung;
    // Pairs are replaced before single carriage returns. In the other order "\r\n" would turn into
    // two line feeds and put a blank line after every line of text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    s.Font(10, true);
    // The box has room for four lines, and blank ones count too; further lines are dropped without
    // notice.
    for (int i = 0; i < lines.size() && i < kRecommendationLines; ++i) {
        if (i == 0) {
            s.MoveTo(1, 211);
        } else {
            s.NewLine();
            s.MoveX(1);
        }
        s.Text(lines[i]);
    }
    s.Font(8);
    s.TextAt(0, 251, QStringLiteral("Datum"));
    s.MoveX(30);
    s.Text(QStringLiteral("Unterschrift"));
}

// Page 2: one line per criterion with its possible points, result and points.
struct Criterion {
    QString label;
    QString possible;
    QString result;
    int points;
};

QString Percent(double value) {
    return FormatFixed(value, 1) + u'%';
}

QString Choice(HeatingCheckChoice criterion, int index) {
    // An index outside 0 to 5 is pulled to the nearer end, so -1 reads as 0 and 9 as 5. Only the
    // text is affected; the points beside it are printed as stored.
    return records::HeatingCheckChoiceText(criterion, std::clamp(index, 0, 5));
}

// Starts at the current height and ends on the subtotal line without a line feed, so the caller
// sets the gap to the next group. Both maximum and sum are printed as given: neither is worked out
// from the criteria, so a changed criterion needs its maximum text checked by hand.
void Group(ScriptLines& s, const QString& number, const QString& name,
           const std::vector<Criterion>& criteria, const QString& maximum, int sum) {
    s.Font(10, true);
    s.MoveX(1);
    s.Text(number);
    s.MoveX(5);
    s.Text(name);
    s.NewLine(2);
    for (const Criterion& c : criteria) {
        s.MoveX(5);
        s.Font(10);
        s.Left(60, c.label);
        s.Left(30, c.possible);
        s.Font(10, true);
        s.Left(50, c.result);
        s.Right(20, QString::number(c.points));
        s.NewLine();
    }
    s.NewLine();
    s.MoveX(5);
    s.Font(10);
    s.Left(60, QStringLiteral("Zwischensumme"));
    // 80 covers the 30 and 50 wide columns of the rows above, which keeps the subtotal
    // right-aligned under the points.
    s.Left(80, maximum);
    s.Font(10, true);
    s.Right(20, QString::number(sum));
}

void CriteriaPage(ScriptLines& s, const HeatingCheckScore& r) {
    using enum HeatingCheckChoice;
    s.PageBreak();
    s.Font(10, true);
    s.TextAt(5, 1, QStringLiteral("Anwendung Wohngebäude"));
    s.MoveTo(5, 10);
    s.Font(8, true);
    s.Left(60, QStringLiteral("Heizungsanlagenbewertung"));
    s.Left(30, QStringLiteral("Mögl.Punkte"));
    s.Left(50, QStringLiteral("Bewertung"));
    s.Text(QStringLiteral("Punkte"));
    s.Font(8);
    const std::array<std::pair<const char16_t*, const char16_t*>, 3> kSubHeading{
        {{u"für Verbesserungs-", u"für Verbesserungs-"},
         {u"potenzial", u"potenzial"},
         {u"", u"(0 Punkte = optimal)"}}};
    for (const auto& [possible, points] : kSubHeading) {
        s.NewLine();
        // 65 is the indent of 5 plus the label column of 60, because these lines begin at the left
        // edge while the heading line began at x 5.
        s.Left(65, QString());
        s.Left(30, QString::fromUtf16(possible));
        s.Left(50, QString());
        s.Text(QString::fromUtf16(points));
    }

    s.MoveTo(0, 31);
    Group(s, QStringLiteral("1."), QStringLiteral("Wärmeerzeuger"),
          {{QStringLiteral("Abgasverlust nach 1.BImSchV"), QStringLiteral("0 bis 15"),
            Percent(r.resqa), r.pqa},
           {QStringLiteral("Oberflächenverluste"), QStringLiteral("0 bis 8"), Percent(r.resof),
            r.pof},
           {QStringLiteral("Ventilationsverluste"), QStringLiteral("0 bis 8"), Percent(r.resvl),
            r.pvl},
           {QStringLiteral("Brennwertnutzung ja/nein"), QStringLiteral("0 / 5"),
            Choice(Brennwert, r.resbrennwert), r.pbrennwert},
           {QStringLiteral("Kessel überdimensioniert ja/nein"), QStringLiteral("0 / 5"),
            Choice(Kesseldim, r.reskessldim), r.pkesseldim},
           {QStringLiteral("Kessel Regelung"), QStringLiteral("0 bis 10"),
            Choice(Kesselregelung, r.reskesselregelung), r.pkesselregelung}},
          QStringLiteral("max. 48"), r.psumme1);
    s.NewLine(3);
    s.MoveDown(1);
    Group(
        s, QStringLiteral("2."), QStringLiteral("Wärmeverteilung"),
        {{QStringLiteral("Hydraulischer Abgleich"), QStringLiteral("0 / 3 / 7"),
          Choice(Hydrab, r.resphdrab), r.phydrab},
         {QStringLiteral("Pumpe"), QStringLiteral("0 bis 10"), Choice(Pumpe, r.respumpe), r.ppumpe},
         {QStringLiteral("Rohrdämmung"), QStringLiteral("0 bis 20"),
          Choice(Rohrdaemm, r.resrohrdaemm), r.prohrdaemm}},
        QStringLiteral("max. 37"), r.psumme2);
    s.NewLine(3);
    s.MoveDown(1);
    Group(s, QStringLiteral("3."), QStringLiteral("Wärmeübergabe"),
          {{QStringLiteral("Heizkörperregelung"), QStringLiteral("0 bis 15"),
            Choice(Heizventil, r.resheizventil), r.pheizventil},
           {QStringLiteral("Fussbodenheizung"), QStringLiteral("0 bis 15"),
            Choice(Fussb, r.resfussb), r.pfussb}},
          QStringLiteral("max. 15"), r.psumme3);
    // The position still depends on how many criteria the three groups printed, so an added
    // criterion pushes this total down. The "max. 100" below is the sum of the group maxima, 48 +
    // 37 + 15.
    s.NewLine(4);
    s.MoveDown(1);
    s.Font(10, true);
    s.MoveX(5);
    s.Left(60, QStringLiteral("Gesamtpunkte"));
    s.Left(80, QStringLiteral("max. 100"));
    s.Right(20, QString::number(r.psumme));
}

}  // namespace

QStringList HeatingCheckScript15(const HeatingCheckRow& check,
                                 const std::optional<HeatingCheckParties>& parties) {
    ScriptLines s;
    s.Title(QStringLiteral("Heizungscheck"));
    // Header to Recommendation fill page 1. ColourScale has to follow Building, as it switches the
    // grey fill back to white, and CriteriaPage comes last because it begins with the page break.
    Header(s, check, parties);
    Building(s, check.score, parties);
    ColourScale(s, check.score.psumme);
    Recommendation(s, check.empfehlung);
    CriteriaPage(s, check.score);
    return s.Lines();
}

}  // namespace quarin::reports
