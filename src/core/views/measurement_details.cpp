/*
 * Gathers one measurement for display, with its values, pictures and the switches that depend on
 * its kind, and writes back what the user edited. Loading and saving both start from the MID and
 * stop when no `messung` row has it. Multi-line texts pass through a pair of functions that join
 * and split them, so that stored text and edit box agree. The loaded details also feed the
 * clipboard text.
 */
#include "views/measurement_details.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "db/connection.h"
#include "db/query.h"
#include "db/table.h"
#include "records/master_data_copies.h"
#include "records/measurement_store.h"
#include "views/measurement_pictures.h"

namespace quarin::views {

using db::Value;

bool HasDiagram(int kind) {
    return kind == 119 || kind == 122 || (kind >= 201 && kind <= 213) || kind == 215 ||
           kind == 301 || kind == 420;
}

std::optional<MeasurementDetails> LoadMeasurementDetails(db::Connection& database, std::int64_t mid,
                                                         const QString& picturesFolder) {
    db::Table messung(database, u"messung");
    std::optional<db::Record> row = messung.Find(messung.ByIndex(u"MID"), {Value(mid)});
    if (!row)
        return std::nullopt;
    MeasurementDetails details(*row);
    if (std::optional<records::StoredMeasurement> stored =
            records::MeasurementStore(database).Load(mid)) {
        details.values = stored->ValuesByNr();
    }
    // The same order as the store reads them: MID, Nr, then as written.
    db::Query values(database, u"messwert");
    // The order has to match that of the values above, because entry 3 of valueRowIds is taken as
    // the row of entry 3 of the values; a mismatch would let SaveValueText change the wrong value.
    values.OrderBy(db::Order::ByIndex(values.Def(), u"MasterId"))
        .Where(db::Condition::Equal(QStringLiteral("MID"), Value(mid)));
    details.valueRowIds = values.RowIds();
    for (const QString& path : PicturePaths(picturesFolder, row->Text(u"Messnr"))) {
        // Paths without a file are left out, so the position in the list does not tell which
        // picture it is: with only P1 and P3 present, P3 is second.
        if (QFileInfo(path).isFile())
            details.pictures << path;
    }
    const int kind = static_cast<int>(row->Int(u"Messart"));
    details.diagram = HasDiagram(kind);
    details.diagramThreeColumns = kind == 119;
    // Kinds whose master data the instrument recorded in a form of its own.
    details.masterDataReadOnly = kind == 123 || kind == 415;
    details.assignButtons = kind != 415;
    details.dataPage = kind == 15 ? DataPage::HeatingCheck : DataPage::Measurement;
    details.report =
        (kind == 15 || kind == 415) ? ReportKind::HeatingCheckReport : ReportKind::Template;
    return details;
}

bool SaveValueText(db::Connection& database, std::int64_t valueRowId, const QString& wert) {
    db::Table messwert(database, u"messwert");
    // Checked first so that a row deleted in the meantime gives false and no update is tried.
    if (!messwert.Get(valueRowId))
        return false;
    db::Record update(messwert.Def());
    update.SetRowId(valueRowId);
    update.Set(u"Wert", Value(wert));
    messwert.Update(update);
    return true;
}

QString JoinEditLines(const QStringList& lines) {
    // The lines "a" and "b" become "a", CR LF, "b", CR LF; an empty list becomes an empty text.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QStringList SplitStoredLines(const QString& text) {
    // CR LF stands first in the pattern, otherwise each such pair would count as two line ends and
    // add an empty line.
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(kLineEnd);
    // The closing line end leaves one empty piece, which is dropped to undo JoinEditLines. Just
    // one goes, so a blank last line typed by the user survives.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool SaveMeasurementEdits(db::Connection& database, std::int64_t mid,
                          const MeasurementEdits& edits) {
    db::Table messung(database, u"messung");
    const std::optional<db::Record> row = messung.Find(messung.ByIndex(u"MID"), {Value(mid)});
    if (!row)
        return false;
    db::Record update(messung.Def());
    update.SetRowId(row->RowId());
    // Both texts are written on every save, so edits must carry them in full: an empty list clears
    // the field. Lines of the task beyond the third are cut off.
    update.Set(u"Aufgabe", Value(JoinEditLines(edits.aufgabe.mid(0, kMaxTaskLines))));
    update.Set(u"Kommentar", Value(JoinEditLines(edits.kommentar)));
    const int kind = static_cast<int>(row->Int(u"Messart"));
    // The same kinds as masterDataReadOnly in LoadMeasurementDetails; the two conditions must
    // change together, or the view would offer fields that are not saved.
    if (kind != 123 && kind != 415) {
        for (const records::CopyField& copy : records::kCopyFields) {
            // A field absent from the map keeps its stored value, whereas one present with an
            // empty text is overwritten.
            const auto it = edits.copies.find(copy.field.toString());
            if (it != edits.copies.end())
                update.Set(copy.field, Value(it->second));
        }
    }
    messung.Update(update);
    return true;
}

ClipboardMeasurement ClipboardOf(const MeasurementDetails& details) {
    ClipboardMeasurement m;
    m.Messart = static_cast<int>(details.row.Int(u"Messart"));
    m.Bezeichnung = details.row.Text(u"Bezeichnung");
    m.Zeit = details.row.Get(u"Zeit").ToDateTime();
    // Labels and values are filled in step, as the clipboard text pairs them by position.
    for (const records::ValueRow& value : details.values) {
        m.labels << value.Bezeichnung;
        m.values << value.Wert;
    }
    return m;
}

}  // namespace quarin::views
