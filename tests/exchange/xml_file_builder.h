/*
 * Builds the XML text from the inside out: Value strings are joined and passed to Measurement,
 * measurements to Fireplace, and fireplaces to Customer, which appends the result to body. Bytes
 * then puts the header with the serial number around body and encodes everything as UTF-8. The
 * static helpers only return text, so Customer is the one method that changes the builder.
 */
#pragma once

#include <QByteArray>
#include <QString>

namespace quarin::test {

// A measurement file as the analyser writes it, put together element by
// element.
struct XmlFileBuilder {
    QString serial = QStringLiteral("KR12-3456");
    QString body;

    // Texts go in unescaped. That lets ready-made XML pass through as fireplaces, but a caller has
    // to write an ampersand as an entity itself.
    XmlFileBuilder& Customer(const QString& id, const QString& name, const QString& fireplaces) {
        body += QStringLiteral(
                    "<CUSTOMER CUSTOMERID=\"%1\"><ADDRESS><NAME>%2</NAME>"
                    "<STREET>Hauptstr. 1</STREET><POSTCODE>79539</POSTCODE>"
                    "<CITY>Lörrach</CITY><TELEPHONE>07621 1</TELEPHONE>"
                    "<FAX>-</FAX><EMAIL>m@x.de</EMAIL></ADDRESS>%3</CUSTOMER>\n")
                    .arg(id, name, fireplaces);
        return *this;
    }
    static QString Fireplace(const QString& number, const QString& fuel, const QString& body) {
        // An empty fuel leaves the element out altogether instead of writing an empty FUELID.
        QString fuelElement =
            fuel.isEmpty() ? QString() : QStringLiteral("<FUEL FUELID=\"%1\"/>").arg(fuel);
        return QStringLiteral(
                   "<FIREPLACE FIREPLACENUMBER=\"%1\"><ADDRESS><NAME>Heizraum</NAME>"
                   "<STREET>Hof 2</STREET><POSTCODE>79540</POSTCODE><CITY>Haagen</CITY>"
                   "</ADDRESS>%2<TESTER TESTERID=\"7\"><ADDRESS><NAME>Prüfer</NAME>"
                   "</ADDRESS></TESTER>%3</FIREPLACE>")
            .arg(number, fuelElement, body);
    }
    static QString Measurement(const QString& date, const QString& time, const QString& values) {
        return QStringLiteral(
                   "<OILGASMEASURMENT><NAME>Abgasmessung</NAME><DATE>%1</DATE>"
                   "<TIME>%2</TIME>%3</OILGASMEASURMENT>")
            .arg(date, time, values);
    }
    static QString Value(const QString& element, const QString& unit, const QString& text,
                         const QString& error = QStringLiteral("ERR_NONE")) {
        // An empty error drops the attribute, which is a different input from the default, where
        // ERROR="ERR_NONE" is written.
        const QString errorAttribute =
            error.isEmpty() ? QString() : QStringLiteral(" ERROR=\"%1\"").arg(error);
        // %1 stands for both the opening and the closing tag. A single arg call with all texts
        // fills the places in one pass, so a percent sign and digit inside a text are not replaced
        // again.
        return QStringLiteral("<%1 UNIT=\"%2\"%3>%4</%1>").arg(element, unit, errorAttribute, text);
    }
    QByteArray Bytes() const {
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<INSTRUMENTTOPC>"
                               "<VERSION>1.0.0</VERSION><INSTRUMENT>"
                               "<MANUFACTURER>Velmora ZEL GmbH</MANUFACTURER><TYPE>HW8 Pro</TYPE>"
                               "<SERIALNUMBER>%1</SERIALNUMBER></INSTRUMENT>\r\n%2"
                               "</INSTRUMENTTOPC>\r\n")
                    .arg(serial, body))
            .toUtf8();
    }
};

}  // namespace quarin::test
