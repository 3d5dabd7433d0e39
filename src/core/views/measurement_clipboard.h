#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// "Messung zum Clipboard": tab-separated text for a spreadsheet, one header
// per kind and one data line per measurement, so several measurements of one
// kind can be collected and pasted at once.
namespace quarin::views {

struct ClipboardMeasurement {
    int Messart = 0;
    QString Bezeichnung;
    QDateTime Zeit;
    QStringList labels;  // `messwert`.`Bezeichnung` in `Nr` order
    QStringList values;  // `Wert` in the same order
};

// The clipboard text with this measurement appended: to the current text
// when that is one of ours of the same kind, else to a new text. nullopt
// when the clipboard holds our text of another kind (the caller says so).
std::optional<QString> AppendToClipboardText(const QString& current,
                                             const ClipboardMeasurement& measurement);

}  // namespace quarin::views
