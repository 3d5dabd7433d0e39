#pragma once

#include <QList>
#include <QString>

#include "lang/text_row.h"

namespace quarin {

// One source file of the language database (data/lang/<WindowId>.tsv): the
// window's group and caption and its keyed rows. The build tool that writes
// the shipped language database and the completeness test both read it here.
struct LanguageTextFile {
    QString windowId;
    QString group = QStringLiteral("W");
    QString caption;
    struct Entry {
        QString key;
        TextRow row;
        int line = 0;
    };
    QList<Entry> entries;
};

struct LanguageTextFileResult {
    LanguageTextFile file;
    QString error;  // empty when the file was read
};

// Parses UTF-8 text; `windowId` is the file's base name. Rejects a missing
// or wrong header, a row without exactly seven cells, and a key that occurs
// twice (ignoring letter case), naming the line.
LanguageTextFileResult ParseLanguageTextFile(const QString& windowId, const QByteArray& utf8);
LanguageTextFileResult ReadLanguageTextFile(const QString& path);

}  // namespace quarin
