#include <gtest/gtest.h>

#include "golden_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "base/cp1252.h"
#include "base/translator.h"
#include "fixture_block_source.h"
#include "records/decoder_registry.h"

// Golden cases of the flue-gas decoders. Each file under golden/ gives a
// record body and its data blocks by field position, and the rows the
// decoder must store, worked out by hand from the record layouts. Lines are
// tab-separated:
//   kind K / header F N / fuels A|B|... / include FILE
//   record LENGTH, block COMMAND LENGTH, then "at POS TEXT" lines filling it
//   request COMMAND (the exact commands, in order)
//   result complete|link-failed, name TEXT, kommentar TEXT
//   row NR LABEL WERT DEZ EINHEIT DRUCKEN ("~" for NULL)
namespace quarin::records {
namespace {

struct GoldenCase {
    int kind = 0;
    DecodeInput input;
    SessionData session;
    test::FixtureBlockSource blocks;
    QStringList requests;
    QString result = QStringLiteral("complete");
    QString name;
    QString kommentar;
    QStringList rows;
};

QString GoldenDir() {
    return QStringLiteral(QUARIN_TEST_DATA_DIR "/golden");
}

QString RowText(const ValueRow& row) {
    return quarin::test::GoldenRowText(row);
}

class GoldenReader {
public:
    explicit GoldenReader(GoldenCase& c) : case_(c) {}

    void ReadFile(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (const QString& line : lines) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            ReadLine(line);
        }
    }

    void Finish() { FlushTarget(); }

private:
    void ReadLine(const QString& line) {
        const QStringList f = line.split(u'\t');
        const QString& what = f[0];
        if (what == u"include") {
            ReadFile(GoldenDir() + u'/' + f.value(1));
        } else if (what == u"kind") {
            case_.kind = f.value(1).toInt();
        } else if (what == u"header") {
            case_.input.firstBlock = f.value(1).toInt();
            case_.input.blockCount = f.value(2).toInt();
        } else if (what == u"fuels") {
            for (const QString& fuel : f.value(1).split(u'|'))
                case_.session.fuelNames.push_back(fuel);
        } else if (what == u"record") {
            FlushTarget();
            target_ = QStringLiteral("record");
            text_ = QByteArray(f.value(1).toInt(), ' ');
        } else if (what == u"block") {
            FlushTarget();
            target_ = f.value(1);
            text_ = QByteArray(f.value(2).toInt(), ' ');
        } else if (what == u"at") {
            const int position = f.value(1).toInt();
            const QByteArray bytes = EncodeCp1252(f.value(2));
            for (int i = 0; i < bytes.size(); ++i) {
                const int at = position - 1 + i;
                if (at >= 0 && at < text_.size())
                    text_[at] = bytes[i];
            }
        } else if (what == u"request") {
            case_.requests << f.value(1);
        } else if (what == u"result") {
            case_.result = f.value(1);
        } else if (what == u"name") {
            case_.name = f.value(1);
        } else if (what == u"kommentar") {
            case_.kommentar = f.value(1);
        } else if (what == u"row") {
            case_.rows << f.mid(1).join(u'\t');
        } else {
            ADD_FAILURE() << "unknown line: " << line.toStdString();
        }
    }

    void FlushTarget() {
        if (target_ == u"record") {
            case_.input.body = RecordText(text_);
        } else if (!target_.isEmpty()) {
            case_.blocks.Set(target_, text_);
        }
        target_.clear();
    }

    GoldenCase& case_;
    QString target_;
    QByteArray text_;
};

class DecoderGoldenTest : public testing::TestWithParam<QString> {};

TEST_P(DecoderGoldenTest, StoresTheRowsWorkedOutByHand) {
    GoldenCase golden;
    GoldenReader reader(golden);
    reader.ReadFile(GoldenDir() + u'/' + GetParam());
    reader.Finish();
    ASSERT_NE(golden.kind, 0) << "case without kind";

    StoredMeasurement measurement;
    KeyTranslator keys;
    ValueWriter writer(measurement, keys);
    DecodeContext context{writer, golden.blocks, golden.session};
    const DecodeResult result = DecodeMeasurement(golden.kind, golden.input, context);

    EXPECT_EQ(result == DecodeResult::Complete ? QStringLiteral("complete")
                                               : QStringLiteral("link-failed"),
              golden.result);
    EXPECT_EQ(golden.blocks.Requests(), golden.requests);
    EXPECT_EQ(measurement.row.Bezeichnung, golden.name);
    EXPECT_EQ(measurement.row.Kommentar, golden.kommentar);
    QStringList rows;
    for (const ValueRow& row : measurement.ValuesByNr())
        rows << RowText(row);
    EXPECT_EQ(rows.join(u'\n').toStdString(), golden.rows.join(u'\n').toStdString());
}

QStringList GoldenCases() {
    return QDir(GoldenDir()).entryList({QStringLiteral("*.case")}, QDir::Files, QDir::Name);
}

std::string CaseName(const testing::TestParamInfo<QString>& info) {
    QString name = QFileInfo(info.param).completeBaseName();
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = u'_';
    }
    return name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, DecoderGoldenTest, testing::ValuesIn(GoldenCases()), CaseName);

}  // namespace
}  // namespace quarin::records
