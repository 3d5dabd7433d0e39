#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The language text files of data/lang: one per window, "<WindowId>.tsv",
// UTF-8, tab-separated (format in data/lang/README.md).
namespace quarin::mkdata {

// The language columns in table order.
inline const QStringList& LanguageCodes() {
    static const QStringList codes = {QStringLiteral("DE"), QStringLiteral("EN"),
                                      QStringLiteral("IT"), QStringLiteral("SP"),
                                      QStringLiteral("FR"), QStringLiteral("IC")};
    return codes;
}

struct LanguageRow {
    QString key;
    std::array<QString, 6> texts;  // DE EN IT SP FR IC
};

struct LanguageFile {
    QString windowId;
    QString group = QStringLiteral("W");
    QString caption;
    std::vector<LanguageRow> rows;
};

// Reads and checks one file; raises SourceError naming the file and line.
LanguageFile ParseLanguageFile(const QString& fileName, const QByteArray& content);
LanguageFile ReadLanguageFile(const QString& path);
// Every "*.tsv" of the folder, sorted by name; a window id given twice
// (letter case ignored) is an error.
std::vector<LanguageFile> ReadLanguageFolder(const QString& folder);

}  // namespace quarin::mkdata
