/*
 * Turns a fixed list of display texts into filter entries, reading the kind codes out of the texts
 * themselves, so a text and its codes cannot disagree. KindFilterEntries parses the list on its
 * first call and hands out the same vector from then on. Changing the leading digits of a text
 * therefore changes which measurements its entry matches.
 */
#include "records/kind_filter_list.h"

#include <array>

namespace quarin::records {
namespace {

// Each text begins with the three-digit code; a range has "-" and the upper
// code behind it.
constexpr std::array<const char16_t*, 77> kTexts = {
    u"Alle",
    u"001 Abgasmessung BimSch",
    u"002 Abgasmessung",
    u"003 IT Automatic measurement",
    u"004 Festbrennstoffmessung",
    u"005 CO-Messung",
    u"006 O2 Verbrennungsluft-Messung",
    u"007 Druckmessung 150 mbar",
    u"008 Feindruckmessung",
    u"009 IT Draft Measurement",
    u"010 CO-Raumluft",
    u"011 Brennerdiagnose Siemens LMO",
    u"012 Brennerdiagnose Siemens LMG",
    u"013 Brennerdiagnose Honeywell Automat",
    u"014 Unterdruckprüfung",
    u"015 Heizungscheck",
    u"016 Dichtheitsprüfung",
    u"017 Leckmessung",
    u"019 Flowmessung",
    u"020 Sichtprüfung",
    u"101 Druckmessung mbar",
    u"102 Druckmessung bar",
    u"103 Druckmessung Pa",
    u"105 Regler Prüfung",
    u"106 Druckmessung TC",
    u"108 Belastungsprüfung",
    u"109 Dichtheitsprüfung",
    u"110 Gebrauchsprüfung",
    u"112 Dichtheitspr.Wasser",
    u"113 Belastungspr.Wasser",
    u"114 Dichtheitspr.Füssiggas",
    u"115 Druckpr.Füssiggas",
    u"116 Dichtheitspr.Abwasser",
    u"117 Druckpr.Wasser",
    u"118 Checkliste TD6",
    // The TD4 entry has always carried ten trailing blanks.
    u"119 Dichtheitsprüfung TD4          ",
    u"120 Sichtprüfung",
    u"121 Druckmessung",
    u"122 Druckmonitor",
    u"123 Dichtheitsprüfung",
    u"125 Druckpr.VL SVGW G2 3 bar",
    u"126 Druckpr.AL SVGW G2 1 bar",
    u"127 Druckpr.VL SVGW G2 1 bar",
    u"128 Gebrauchspr.SVGW G1006",
    u"129 Druckpr.HI SVGW G1 100 mbar",
    u"201 TB2000 Druckmessung",
    u"202-213 TB2000 Dichtheitsprüfung",
    u"214 TB2000 Checkliste",
    u"217 TB2000 Leckmessung",
    u"218 TB2000 IT draft measurement",
    u"301 HW3000 Druckmessung",
    u"302 HW3000 Abgasmessung",
    u"303 HW3000 IT automatic measurement",
    u"314 HW3200 Checkliste",
    u"317 HW3000 Leckmessung",
    u"318 HW3000 IT draft measurement",
    u"401 HW8000 Druckmessung",
    u"402 HW8000 Abgasmessung",
    u"403 HW8000 IT automatic measurement",
    u"409 HW8000 Unterdruckprüfung",
    u"414 HW8200 Checkliste",
    u"417 HW8000 Leckmessung",
    u"418 HW8000 IT draft measurement",
    u"421 HW8000 Abgasanalyse 2-stufig",
    u"501 TC5200 Druckmessung",
    u"502-513 TC5200 Dichtheitsprüfung",
    u"514 TC5200 Checkliste",
    u"517 TC5200 Leckmessung",
    u"518 TC5200 IT draft measurement",
    u"601 HW3500 Druckmessung",
    u"602 HW3500 Abgasmessung",
    u"603 HW3500 Abgasmessung 3-stufig",
    u"604 HW3500 Abgasmessung UNI10389",
    u"610 HW3500 CO Raumluft",
    u"614 HW3500 Checkliste",
    u"617 HW3500 Leckmessung",
    u"618 HW3500 IT draft measurement",
};

// Reads the first three characters as the code: "001 Abgasmessung BimSch" gives from = to = 1, and
// "202-213 TB2000 Dichtheitsprüfung" gives 202 and 213.
KindFilterEntry Parse(const QString& text) {
    KindFilterEntry entry;
    entry.text = text;
    bool ok = false;
    const int from = text.left(3).toInt(&ok);
    // "Alle" has no number in front, so from and to stay 0, which AllKinds() takes as every kind.
    // A mistyped code would end up here too and match everything.
    if (!ok)
        return entry;
    entry.from = from;
    entry.to = from;
    // The dash counts only directly behind the third digit; a later one, as in "005 CO-Messung",
    // is not looked at.
    if (text.mid(3, 1) == u"-")
        entry.to = text.mid(4, 3).toInt();
    return entry;
}

}  // namespace

const std::vector<KindFilterEntry>& KindFilterEntries() {
    // Initialised once, even when several threads call, and not changed afterwards, so callers may
    // keep the reference.
    static const std::vector<KindFilterEntry> entries = [] {
        std::vector<KindFilterEntry> list;
        // The size of kTexts is written out by hand: set higher than the number of texts, it would
        // leave null pointers that become blank entries matching every kind.
        for (const char16_t* text : kTexts)
            list.push_back(Parse(QString::fromUtf16(text)));
        return list;
    }();
    return entries;
}

}  // namespace quarin::records
