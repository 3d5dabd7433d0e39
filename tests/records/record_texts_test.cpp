#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include "records/kind_table.h"

// Every key the kind table and the decoders store must have its text row in
// the record window's language file, or the stored measurement would keep
// the bare key.
namespace quarin::records {
namespace {

QSet<QString> LanguageKeys() {
    QFile file(QStringLiteral(QUARIN_SOURCE_DIR "/data/lang/FormGer.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QSet<QString> keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        keys.insert(line.section(u'\t', 0, 0).toLower());
    }
    return keys;
}

TEST(RecordTextsTest, EveryKindNameKeyHasItsRow) {
    const QSet<QString> keys = LanguageKeys();
    for (int code = kFirstKindCode; code <= kLastKindCode; ++code) {
        const std::optional<KindInfo> kind = FindKind(code);
        if (!kind || !kind->name.startsWith(u'@'))
            continue;
        EXPECT_TRUE(keys.contains(kind->name.toString().toLower()))
            << kind->name.toString().toStdString();
    }
}

TEST(RecordTextsTest, EveryKeyTheDecodersStoreHasItsRow) {
    // The golden cases cover every decoder row; their labels and texts are
    // the untranslated keys.
    const QSet<QString> keys = LanguageKeys();
    const QDir golden(QStringLiteral(QUARIN_TEST_DATA_DIR "/golden"));
    int seen = 0;
    for (const QString& name : golden.entryList({QStringLiteral("*.case")}, QDir::Files)) {
        QFile file(golden.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const QStringList f = line.split(u'\t');
            if (f[0] != u"row" && f[0] != u"name")
                continue;
            for (const QString& text : f.mid(1)) {
                if (!text.startsWith(u'@'))
                    continue;
                ++seen;
                // A checklist's name is its key, a blank and the title.
                EXPECT_TRUE(keys.contains(text.section(u' ', 0, 0).toLower()))
                    << text.toStdString() << " in " << name.toStdString();
            }
        }
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace quarin::records
