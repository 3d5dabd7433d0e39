/*
 * Gives template tests a filled measurement, a translation table, company data and insertable
 * blocks, and runs template lines on them. A test changes these members first and then calls
 * RunLines, which turns the stored record into a report measurement and lays the lines out in the
 * document inherited from LayoutTest. Texts then reads the result back.
 */
#pragma once

#include <QStringList>
#include <optional>

#include "layout_fixture.h"
#include "records/stored_measurement.h"
#include "reports/report_measurement.h"
#include "reports/template_interpreter.h"
#include "support/table_translator.h"

namespace quarin::reports::test {

// Without a unit argument the row has a unit that is present but empty; std::nullopt gives a row
// with no unit at all.
inline records::ValueRow Row(int nr, const QString& label, const QString& value,
                             std::optional<QString> unit = QString()) {
    records::ValueRow row;
    row.Nr = nr;
    row.Bezeichnung = label;
    row.Wert = value;
    row.Einheit = std::move(unit);
    return row;
}

// Runs template lines on a measurement the test fills in.
class TemplateTest : public LayoutTest {
protected:
    TemplateTest() {
        stored.row.Messart = 402;
        stored.row.Version = 1;
        stored.row.Bezeichnung = QStringLiteral("Abgasmessung");
        stored.row.SerNr = QStringLiteral("8000-50233");
        stored.row.Messnr = QStringLiteral("H4022603051001005023");
        stored.row.copies.KName = QStringLiteral("Andrea Köhler");
        stored.row.copies.KPLZ = QStringLiteral("70565");
        stored.row.copies.KOrt = QStringLiteral("Stuttgart");
    }

    // The measurement is rebuilt from stored on each call, but doc is not reset, so a test that
    // runs lines twice calls doc.ResetDocument() in between.
    std::optional<TemplateError> RunLines(const QStringList& lines) {
        measurement = ReportMeasurementOf(stored);
        const ReportEnvironment environment{texts, company, picturesFolder};
        return RunTemplate(doc, lines, measurement, environment, blocks);
    }

    // The texts written on a page, in order.
    QStringList Texts(int page = 0) const {
        QStringList out;
        for (const TextRecord& text : RecordsOfKind<TextRecord>(doc, page))
            out.append(text.text);
        return out;
    }

    records::StoredMeasurement stored;
    ReportMeasurement measurement;
    quarin::test::TableTranslator texts;
    CompanyPrintData company;
    QString picturesFolder;
    TemplateBlocks blocks;
};

}  // namespace quarin::reports::test
