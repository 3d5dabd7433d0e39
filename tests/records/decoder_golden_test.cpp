/*
 * Runs each golden case through the decoder of its kind and compares everything stored with the
 * expected lines of the same file. GoldenReader turns the lines into a GoldenCase, which holds
 * both the input (record body, data blocks, session) and the expectations. DecodeMeasurement then
 * fills a StoredMeasurement through a ValueWriter and draws its blocks from the case. The
 * parameter list is read from the directory, so a new case file needs no code, and a last test
 * demands at least one case for each kind that has a decoder.
 */
#include <gtest/gtest.h>

#include "golden_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "base/cp1252.h"
#include "base/translator.h"
#include "fixture_block_source.h"
#include "records/decoder_registry.h"
#include "records/kind_table.h"

// Golden cases of the flue-gas decoders. Each file under golden/ gives a
// record body and its data blocks by field position, and the rows the
// decoder must store, worked out by hand from the record layouts. Lines are
// tab-separated:
//   kind K / header F N / fuels A|B|... / include FILE
//   record LENGTH, block COMMAND LENGTH, then "at POS TEXT" lines filling it
//   request COMMAND (the exact commands, in order)
//   result complete|link-failed, name TEXT, kommentar TEXT
//   row NR LABEL WERT DEZ EINHEIT DRUCKEN ("~" for NULL)
//   time YYYY-MM-DD HH:MM, checklist TITLE, item TYPE TEXT1 TEXT2 (session)
//   version N (the row's Version after decoding), curve LINE (tStrings lines)
//   hcheck FIELD VALUE (the heating-check row; none expected without them)
namespace quarin::records {
namespace {

// The defaults matter for lines a case leaves out: the result is then expected to be complete, and
// name, comment, rows, requests and curve to be empty. Only the version is optional in the true
// sense and goes unchecked when absent.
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
    std::optional<int> version;
    QStringList curve;
    QStringList hcheck;
};

QString GoldenDir() {
    return QStringLiteral(QUARIN_TEST_DATA_DIR "/golden");
}

QString RowText(const ValueRow& row) {
    return quarin::test::GoldenRowText(row);
}

// Collects the text of one record or block at a time in target_ and text_. It is handed to the
// case when the next record or block line begins, or by Finish.
class GoldenReader {
public:
    explicit GoldenReader(GoldenCase& c) : case_(c) {}

    // Calls itself for include lines. The open target is not flushed at the end of a file, so the
    // including file can go on writing into a record that the included file began, and later "at"
    // lines overwrite earlier ones.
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

    // Must be called after the outermost file: no further record or block line follows the last
    // one, so its text would otherwise be lost.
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
            // The text starts as blanks in its full length; positions that no "at" line fills stay
            // blank, as does a whole record without any.
            text_ = QByteArray(f.value(1).toInt(), ' ');
        } else if (what == u"block") {
            FlushTarget();
            target_ = f.value(1);
            text_ = QByteArray(f.value(2).toInt(), ' ');
        } else if (what == u"at") {
            const int position = f.value(1).toInt();
            // Positions count bytes of the instrument's text, not UTF-8 bytes, so an umlaut must
            // take one place here.
            const QByteArray bytes = EncodeCp1252(f.value(2));
            for (int i = 0; i < bytes.size(); ++i) {
                // Positions in the file start at 1: "at 3 AB" fills indexes 2 and 3. Bytes outside
                // the declared length are dropped, so the text never grows.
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
            // Joins all remaining fields again, so the tabs and empty fields of the row are
            // compared as well.
            case_.rows << f.mid(1).join(u'\t');
        } else if (what == u"time") {
            case_.input.time =
                QDateTime::fromString(f.value(1), QStringLiteral("yyyy-MM-dd HH:mm"));
        } else if (what == u"checklist") {
            case_.session.checklists.push_back({f.value(1), {}});
        } else if (what == u"item") {
            // An item belongs to the latest checklist, so a checklist line has to come before it.
            case_.session.checklists.back().items.push_back(
                {f.value(1).toInt(), f.value(2), f.value(3)});
        } else if (what == u"version") {
            case_.version = f.value(1).toInt();
        } else if (what == u"curve") {
            case_.curve << f.value(1);
        } else if (what == u"hcheck") {
            case_.hcheck << f.value(1) + u' ' + f.value(2);
        } else {
            // A misspelt keyword fails the test, as its expectation would otherwise go unchecked.
            ADD_FAILURE() << "unknown line: " << line.toStdString();
        }
    }

    // The record goes into the decoder's input, and a block is stored under the command that
    // requests it. Clearing the target makes a second flush do nothing.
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

// The heating-check fields a case names, as "field value".
QStringList HcheckTexts(const HeatingCheckRow& row, const QStringList& wanted) {
    // The result follows the order of the wanted lines and holds only the fields they name, so
    // fields a case does not name are not compared.
    const HeatingCheckScore& s = row.score;
    const QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("datum"), row.datum.toString(Qt::ISODate)},
        {QStringLiteral("resqa"), QString::number(s.resqa)},
        {QStringLiteral("resof"), QString::number(s.resof)},
        {QStringLiteral("resvl"), QString::number(s.resvl)},
        {QStringLiteral("resbrennwert"), QString::number(s.resbrennwert)},
        {QStringLiteral("reskessldim"), QString::number(s.reskessldim)},
        {QStringLiteral("reskesselregelung"), QString::number(s.reskesselregelung)},
        {QStringLiteral("resphdrab"), QString::number(s.resphdrab)},
        {QStringLiteral("respumpe"), QString::number(s.respumpe)},
        {QStringLiteral("resrohrdaemm"), QString::number(s.resrohrdaemm)},
        {QStringLiteral("resheizventil"), QString::number(s.resheizventil)},
        {QStringLiteral("resfussb"), QString::number(s.resfussb)},
        {QStringLiteral("zregelung"), QString::number(s.zregelung ? 1 : 0)},
        {QStringLiteral("zheizventil"), QString::number(s.zheizventil ? 1 : 0)},
        {QStringLiteral("pqa"), QString::number(s.pqa)},
        {QStringLiteral("pof"), QString::number(s.pof)},
        {QStringLiteral("pvl"), QString::number(s.pvl)},
        {QStringLiteral("pbrennwert"), QString::number(s.pbrennwert)},
        {QStringLiteral("pkesseldim"), QString::number(s.pkesseldim)},
        {QStringLiteral("pkesselregelung"), QString::number(s.pkesselregelung)},
        {QStringLiteral("phydrab"), QString::number(s.phydrab)},
        {QStringLiteral("ppumpe"), QString::number(s.ppumpe)},
        {QStringLiteral("prohrdaemm"), QString::number(s.prohrdaemm)},
        {QStringLiteral("pheizventil"), QString::number(s.pheizventil)},
        {QStringLiteral("pfussb"), QString::number(s.pfussb)},
        {QStringLiteral("psumme1"), QString::number(s.psumme1)},
        {QStringLiteral("psumme2"), QString::number(s.psumme2)},
        {QStringLiteral("psumme3"), QString::number(s.psumme3)},
        {QStringLiteral("psumme"), QString::number(s.psumme)},
    };
    QStringList texts;
    for (const QString& line : wanted) {
        const QString name = line.section(u' ', 0, 0);
        // Stays in place for a name that is not in the table, so the comparison fails and shows
        // the wrong name.
        QString value = QStringLiteral("(no such field)");
        for (const auto& [field, text] : fields) {
            if (field == name)
                value = text;
        }
        texts << name + u' ' + value;
    }
    return texts;
}

class DecoderGoldenTest : public testing::TestWithParam<QString> {};

TEST_P(DecoderGoldenTest, StoresTheRowsWorkedOutByHand) {
    GoldenCase golden;
    GoldenReader reader(golden);
    reader.ReadFile(GoldenDir() + u'/' + GetParam());
    reader.Finish();
    // Zero is the default of GoldenCase, so it means that no kind line was read.
    ASSERT_NE(golden.kind, 0) << "case without kind";

    StoredMeasurement measurement;
    KeyTranslator keys;
    ValueWriter writer(measurement, keys);
    DecodeContext context{writer, golden.blocks, golden.session};
    const DecodeResult result = DecodeMeasurement(golden.kind, golden.input, context);

    // Every result other than Complete counts as link-failed here.
    EXPECT_EQ(result == DecodeResult::Complete ? QStringLiteral("complete")
                                               : QStringLiteral("link-failed"),
              golden.result);
    // Compares the commands with their order and number, so a block fetched without need fails the
    // case too.
    EXPECT_EQ(golden.blocks.Requests(), golden.requests);
    EXPECT_EQ(measurement.row.Bezeichnung, golden.name);
    EXPECT_EQ(measurement.row.Kommentar, golden.kommentar);
    QStringList rows;
    // The rows are taken in the order of their numbers, not in the order the decoder wrote them; a
    // case must list them that way.
    for (const ValueRow& row : measurement.ValuesByNr())
        rows << RowText(row);
    EXPECT_EQ(rows.join(u'\n').toStdString(), golden.rows.join(u'\n').toStdString());
    if (golden.version) {
        EXPECT_EQ(measurement.row.Version, *golden.version);
    }
    EXPECT_EQ(measurement.row.tStrings.toStdString(),
              golden.curve.join(QStringLiteral("\r\n")).toStdString());
    // A case without hcheck lines asserts that no heating-check row was made. Stopping here also
    // keeps the comparison below from running on a mismatch.
    ASSERT_EQ(measurement.hcheck.has_value(), !golden.hcheck.isEmpty());
    if (measurement.hcheck) {
        EXPECT_EQ(HcheckTexts(*measurement.hcheck, golden.hcheck).join(u'\n').toStdString(),
                  golden.hcheck.join(u'\n').toStdString());
    }
}

// Only names ending in .case become tests, so an included file with another ending is not run on
// its own. Sorting by name keeps the order of the tests stable.
QStringList GoldenCases() {
    return QDir(GoldenDir()).entryList({QStringLiteral("*.case")}, QDir::Files, QDir::Name);
}

// Test names in gtest may not contain dots or hyphens, so such characters become underscores. Two
// files that differ only in them would get the same name, which gtest rejects.
std::string CaseName(const testing::TestParamInfo<QString>& info) {
    QString name = QFileInfo(info.param).completeBaseName();
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = u'_';
    }
    return name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, DecoderGoldenTest, testing::ValuesIn(GoldenCases()), CaseName);

TEST(DecoderGoldenCoverage, EveryKindWithADecoderHasAGoldenCase) {
    const QStringList cases = GoldenCases();
    for (int kind = kFirstKindCode; kind <= kLastKindCode; ++kind) {
        if (FindDecoder(kind) == nullptr)
            continue;
        // The kind is padded to three digits, as in the file names: 122 looks for names beginning
        // with "122_".
        const QString prefix = QStringLiteral("%1_").arg(kind, 3, 10, QChar(u'0'));
        EXPECT_FALSE(cases.filter(QRegularExpression(u'^' + prefix)).isEmpty())
            << "no golden case for kind " << kind;
    }
}

}  // namespace
}  // namespace quarin::records
