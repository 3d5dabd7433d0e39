#include "records/master_data_copies.h"

namespace quarin::records {

void CopyMasterData(const std::optional<db::Record>& customer, const db::Record& installation,
                    MeasurementCopies& c) {
    if (customer) {
        c.KndNr = customer->Text(u"Kundennr");
        c.KName = customer->Text(u"Name1");
        c.KStrasse = customer->Text(u"Strasse");
        c.KPLZ = customer->Text(u"Plz");
        c.KOrt = customer->Text(u"Ort");
        c.KTel = customer->Text(u"Tel");
    }
    c.ANr = installation.Text(u"Anlagennr");
    c.AName = installation.Text(u"Name");
    c.AStrasse = installation.Text(u"Strasse");
    c.APLZ = installation.Text(u"Plz");
    c.AOrt = installation.Text(u"Ort");
    c.Aufstellort = installation.Text(u"Aufstellort");
    c.AArt = installation.Text(u"AnlagenArt");
    c.KsHersteller = installation.Text(u"KsHersteller");
    c.KsTypJahr = installation.Text(u"KsTypJahr");
    c.KsLeistung = installation.Text(u"KsLeistung");
    c.BrHersteller = installation.Text(u"BrHersteller");
    c.BrTypJahr = installation.Text(u"BrTypJahr");
    c.BrBauart = installation.Text(u"BrBauart");
    c.Brennstoff = installation.Text(u"Brennstoff");
}

}  // namespace quarin::records
