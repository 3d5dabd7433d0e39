/*
 * Holds the printed wording of the evaluation catalogue as two constant tables, one for each form
 * page, and hands them out as read-only spans. The layout is data: the mark of a row tells a bold
 * heading from a continuation, and a null cell differs from a blank one, since only the blank
 * counts as present. The point ranges are plain text such as "0/3 bzw. 0 bis 5"; nothing here
 * parses them or adds them up. Rows carry no key and are known only by their position, so
 * inserting or removing one shifts the index of every row after it.
 */
#include "reports/heating_check_catalogue.h"

// The catalogue's texts are printed as the form has always shown them,
// spelling slips included: inspectors compare the printout with the paper
// form.
namespace quarin::reports {
namespace {

// Mark, number, text, possible points.
constexpr CatalogueRow kPage2[] = {
    {u"b", u"1.", u"Wärmeerzeuger", nullptr},
    {nullptr, u"1.1", u"Öl-/Gas-Kessel", u"max. 40 Punkte"},
    {nullptr, u"a.", u"Abgasverlust nach 1. BlmSchV", u"0 bis 15"},
    {nullptr, u"b.", u"Oberflächenverluste", u"0 bis 5"},
    {nullptr, u"c.", u"Ventilationsverluste", u"0 bis 5"},
    {nullptr, nullptr, u"Alternative Bewertung mit Effizienzklasse des", u" "},
    {u"v", nullptr, u"Kessellabels(a., b, und c. entfallen)", u"0/8/15/25"},
    {nullptr, u"d.", u"Brennwert(BW) - Nutzung ja", u"0/3 bzw. 0 bis 5"},
    {nullptr, u"/", u"nein: Einsparpotenzial durch BW-Nutzung bei", u" "},
    {u"v", u"/", u"Systemtemperaturen 90°C/70°C", u"5"},
    {nullptr, u"/", u"nein: Einsparpotenzial durch BW-Nutzung bei", u" "},
    {u"v", u"/", u"Systemtemperaturen 70°C/55°C", u"8"},
    {nullptr, u"/", u"nein: Einsparpotenzial durch BW-Nutzung bei", u" "},
    {u"v", u"/", u"Systemtemperaturen <=55°C/45°C", u"10"},
    {nullptr, u"e.", u"Kessel überdimensioniert nein/ja", u"0/5"},
    {nullptr, u"1.2", u"Nah-/Fernwärmeübergabe", u"max. 12 Punkte"},
    {nullptr, u"/", u"Nah-/Fernwärmestation ungedämmt/Dämmung mäßig/", u" "},
    {u"v", u"/", u"Dämmung gut", u"12/6/0"},
    {nullptr, u"1.3", u"Elektrische Wärmepumpe(WP)", u"max. 40 Punkte"},
    {nullptr, u"/", u"Luft-Wasser-Wärmepumpe", u"0 bis 35"},
    {nullptr, u"/", u"Sole- oder Wasser-Wasser-Wärmepumpe", u"0 bis 31"},
    {nullptr, u"/", u"drehzahlgeregelte bzw. mehrstufige WP oder Pufferspeicher", u" "},
    {u"v", u"/", u"vorhanden ja/nein", u"0/5"},
    {nullptr, u"1.4", u"Feststoffkessel/Biomasse", u"max. 40 Punkte"},
    {nullptr, u"/", u"Feststoffkessel vor 1978/1978-1994/1995-2004/ab 2005", u"30/20/10/0"},
    {nullptr, u"/", u"Alternativ: Abgasverlust", u"0 bis 30"},
    {nullptr, u"/", u"Oberflächenverluste", u"0/5"},
    {nullptr, u"/", u"Kessel modulierend oder Pufferspeicher mit", u" "},
    {u"v", u"/", u"Mindestvolumen ja/nein", u"0/2/5"},
    {nullptr, u"1.5", u"Kombinierte Erzeugung", u" "},
    {nullptr, u"/", u"Deckungsanteil Grundlast-Wärmeerzeuger", u"0 bis 100%"},
    {nullptr, u"/", u"Grundlast-Wärmeerzeuger", u" "},
    {nullptr, u"/", u"Spitzenlastwärmeerzeuger", u" "},
    {nullptr, u"1.6", u"Regelung", u"max. 10 Punkte"},
    {nullptr, u"/", u"Kesselthermostat/ohne Regelung", u"10"},
    {nullptr, u"/", u"raumgeführt", u"5/7"},
    {nullptr, u"/", u"witterungsgeführt", u"0/2"},
    {u"b", u"2.", u"Trinkwassererwärmung (TWE)", nullptr},
    {nullptr, u"2.1", u"Trinkwassererwärmung durch Wärmeerzeuger der Heizung", u" "},
    {nullptr, u"/", u"Speicher vor 1978 bzw. schlecht/1978-1986 bzw. mäßig/", u" "},
    {u"v", u"/", u"gut bzw. nach EnEV", u"3/2/0"},
    {nullptr, u"/", u"Gas-Kombigeräte mit ständig brennender Zündflamme nein/ja", u"0/10"},
    {nullptr, u"2.2", u"Eigenstädige Trinkwassererwärmung (unabhängig von Heizung)", u" "},
    {nullptr, u"/", u"Eigensändige zentrale TWE", u"max. 20 Punkte"},
    {nullptr, u"/", u"Elektrospeicher (zentral)", u"20"},
    {nullptr, u"/", u"gasbeheizter Speicher (zentral)", u"12"},
    {nullptr, u"/", u"Dezentrale Trinkwassererwärmung mit Gas", u"max. 10 Punkte"},
    {nullptr, u"/", u"Gas-Durchlauferhitzer mit ständig brennender Zündflamme nein/ja", u"0/10"},
    {nullptr, u"/", u"Dezentrale Trinkwassererwärmung mit Strom", u"max. 12 Punkte"},
    {nullptr, u"/", u"Elektrospeicher (wohnungsweise)", u"12"},
    {nullptr, u"/", u"Hydraulisch gesteuert Durchlauferhitzer/+ Elektrokleinspeicher", u"8/12"},
    {nullptr, u"/", u"Hydraulisch geregelte Durchlauferhitzer/+ Elektrokleinspeicher", u"0/4"},
    {u"b", nullptr, nullptr, u"Zwischensumme"},
};

// Mark, number, text, possible points.
constexpr CatalogueRow kPage3[] = {
    {u"b", u"3.", u"Wärme- und Warmwasserverteilung", nullptr},
    {nullptr, u"3.1", u"Hydraulischer Abgleich", u"max. 7 Punkte"},
    {nullptr, u"/", u"hydraulischer Abgleich durchgeführt", u"0 bis 7"},
    {nullptr, u"3.2", u"Heizungsumwälzpumpe", u"max. 10 Punkte"},
    {nullptr, u"/", u"ungeregelt oder stufig einstellbar, überdimensioniert/", u" "},
    {u"v", u"/", u"zu hoch eingestellt", u"10"},
    {nullptr, u"/", u"ungeregelt oder stufig einstellbar, korrekt dimensioniert/eingestellt", u"7"},
    {nullptr, u"/", u"elektronisch geregelt, zu hoch eingestellt/korrekt eingestellt", u"7/5"},
    {nullptr, u"/", u"Hocheffizienzpumpe A-Klasse oder Energie-Effizienz-Index (EEI)", u" "},
    {u"v", u"/", u"<0,27 zu hoch eingestellt/korrekt eingestellt", u"3/0"},
    {nullptr, u"3.3", u"Rohrleitungs- und Armaturendämmung (Heizung OHNE ", u" "},
    {u"v", nullptr, u"zentrale TWE)", u"max. 15 Punkte"},
    {nullptr, u"/", u"ohne Dämmung", u"15"},
    {nullptr, u"/", u"Dämmung mäßig", u"5"},
    {nullptr, u"/", u"Dämmung nach EnEV", u"0"},
    {nullptr, u"3.4", u"Rohrleitungs- und Armaturendämmung", u" "},
    {u"v", nullptr, u"(Heizung MIT zentrale TWE)", u"max. 23/17 Punkte"},
    {nullptr, u"/", u"mit Zirkulation, ohne Dämmung", u"23"},
    {nullptr, u"/", u"mit Zirkulation Dämmung mäßig", u"8"},
    {nullptr, u"/", u"mit Zirkulation Dämmung nach EnEV", u"0"},
    {nullptr, u"/", u"ohne Zirkulation, ohne Dämmung", u"17"},
    {nullptr, u"/", u"ohne Zirkulation, Dämmung mäßig", u"6"},
    {nullptr, u"/", u"ohne Zirkulation, Dämmung nach EnEV", u"0"},
    {nullptr, u"3.5", u"Systemtemperaturen (Einfluss auf die Verteilverluste)", u"max. 15 Punkte"},
    {nullptr, u"/", u"90°C/70°C ohne Dämmung oder Dämmung mäßig", u"15"},
    {nullptr, u"/", u"90°C/70°C ab Dämmung nach EnEV", u"8"},
    {nullptr, u"/", u"75°C/55°C ohne Dämmung oder Dämmung mäßig", u"6"},
    {nullptr, u"/", u"75°C/55°C ab Dämmung nach EnEV", u"2"},
    {nullptr, u"/", u"generell bei Systemtemperaturen <=55°C/45°C", u"0"},
    {u"b", u"4.", u"Wärmeübergabe", nullptr},
    {nullptr, u"4.1", u"Heizflächen", u"max. 15 Punkte"},
    {nullptr, u"/", u"Heizkörper mit Handrad", u"15"},
    {nullptr, u"/", u"Thermostatkopf ohne CENCER-Mark/KEYMARK", u"13"},
    {nullptr, u"/", u"Thermostatventil alt", u"10/8"},
    {nullptr, u"/", u"Thermostatventil neu", u"4/2"},
    {nullptr, u"/", u"Regler mit Zeitprogramm", u"2/0"},
    {nullptr, u"4.2", u"Flächenheizung", u"max. 15 Punkte"},
    {nullptr, u"/", u"Handventil", u"15"},
    {nullptr, u"/", u"Einzelraumregelung", u"3"},
    {nullptr, u"/", u"Einzelraumregelung, Zeitprogramm", u"0"},
    {u"b", u"5", u"Nutzung erneuerbare Energie", u"max. 0/15"},
    {nullptr, u"/", u"Nutzung erneuerbare Energie ja/nein", u"0/15"},
    {u"b", nullptr, nullptr, u"Gesamtsumme"},
};

}  // namespace

// The span refers to the static table, so it stays valid for the whole run and its size follows
// the number of rows by itself. Text too long for one row is split in two: the first row has a
// blank as its points, and the following "v" row has the rest of the text and the real points.
// "Alternative Bewertung mit Effizienzklasse des" is continued by the "Kessellabels" row with
// "0/8/15/25". Such pairs must stay adjacent, because a "v" row says nothing about which row it
// belongs to except by following it. The table closes with the "Zwischensumme" row, whose number
// and text are null.
std::span<const CatalogueRow> EvaluationCataloguePage2() {
    return kPage2;
}

// Continues the numbering of the first table with groups 3 to 5, under the same rules for marks,
// null cells and split texts. For section 3.3 the first row ends in "(Heizung OHNE " with a blank
// for points, and its "v" row brings "zentrale TWE)" with "max. 15 Punkte"; that row's number is
// null, whereas the split sub-items repeat "/" in both rows. Group 5 is the one numbered heading
// with points of its own, "max. 0/15"; the headings of groups 3 and 4 have null there. The last
// row is again a heading without number and text, this time for "Gesamtsumme", so it has to remain
// at the end.
std::span<const CatalogueRow> EvaluationCataloguePage3() {
    return kPage3;
}

}  // namespace quarin::reports
