#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include "records/stored_measurement.h"

namespace quarin::test {

// A value row in the notation of the golden cases: NR LABEL WERT DEZ EINHEIT
// DRUCKEN, tab-separated, "~" for NULL.
inline QString GoldenRowText(const records::ValueRow& row) {
    return QStringList({QString::number(row.Nr), row.Bezeichnung, row.Wert,
                        row.Dez ? QString::number(*row.Dez) : QStringLiteral("~"),
                        row.Einheit ? *row.Einheit : QStringLiteral("~"),
                        row.Drucken ? QStringLiteral("1") : QStringLiteral("0")})
        .join(u'\t');
}

inline QStringList GoldenRowTexts(const std::vector<records::ValueRow>& rows) {
    QStringList texts;
    for (const records::ValueRow& row : rows)
        texts << GoldenRowText(row);
    return texts;
}

// The "row" lines of a golden case file in tests/records/golden.
inline QStringList GoldenCaseRows(const QString& caseFile) {
    QFile file(QStringLiteral(QUARIN_TEST_DATA_DIR "/golden/") + caseFile);
    QStringList rows;
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("golden case %1 is missing").arg(caseFile)};
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("row\t")))
            rows << line.mid(4);
    }
    return rows;
}

}  // namespace quarin::test
