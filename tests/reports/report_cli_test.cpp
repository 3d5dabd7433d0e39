#include <gtest/gtest.h>

#include <algorithm>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "link/sim_process.h"
#include "records/decoder_registry.h"
#include "support/temp_home.h"

// Reports as a technician's script makes them: a read-out from the
// simulator, then quarin-cli report of every decoded measurement to PDF,
// whose extracted text must hold the measurement's values.
namespace quarin {
namespace {

using test::SimProcess;

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun RunProgram(const QString& program, const QStringList& arguments) {
    ProgramRun run;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

ProgramRun Cli(const QStringList& arguments) {
#ifdef QUARIN_CLI_PATH
    return RunProgram(QStringLiteral(QUARIN_CLI_PATH), arguments);
#else
    static_cast<void>(arguments);
    return {};
#endif
}

// A stored value row as "show" prints it: Nr, label, value, decimals, unit, print.
struct ShownRow {
    int nr = 0;
    QString label, value, unit;
    bool printed = true;
};

// A measurement reported to PDF, with the PDF's text.
struct Reported {
    int mid = 0;
    int kind = 0;
    QString text;
};

class ReportCliTest : public testing::Test {
protected:
    void SetUp() override {
#ifndef QUARIN_CLI_PATH
        FAIL() << "quarin-cli is missing: it is built with the tests";
#endif
        if (!SimProcess::Available())
            FAIL() << "quarin-sim is missing: it is built with the tests";
        pdftotext_ = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext_.isEmpty())
            FAIL() << "pdftotext (poppler-utils) is needed to read the PDF back";
        database_ = home_.File(QStringLiteral("reports.abs"));
        ASSERT_EQ(Cli({QStringLiteral("db"), QStringLiteral("create"), database_}).exitCode, 0);
    }

    // Reads the fixture out; the kind of each stored MID.
    // `extra` names what a pseudo-terminal cannot tell, such as the family.
    std::vector<std::pair<int, int>> ReadOut(const QString& fixture,
                                             const QStringList& extra = {}) {
        SimProcess sim;
        const QString device = sim.Start(fixture);
        EXPECT_FALSE(device.isEmpty());
        const ProgramRun run =
            Cli(QStringList{QStringLiteral("readout"), QStringLiteral("--port"), device,
                            QStringLiteral("--db"), database_, QStringLiteral("--yes")} +
                extra);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        std::vector<std::pair<int, int>> stored;
        for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList cells = line.split(u'\t');
            if (cells.size() >= 4 && cells[3].startsWith(QStringLiteral("MID ")))
                stored.emplace_back(cells[3].mid(4).toInt(), cells[2].toInt());
        }
        return stored;
    }

    std::vector<ShownRow> Rows(int mid) {
        const ProgramRun show =
            Cli({QStringLiteral("show"), QString::number(mid), QStringLiteral("--db"), database_});
        EXPECT_EQ(show.exitCode, 0);
        std::vector<ShownRow> rows;
        for (const QString& line : show.out.split(u'\n')) {
            const QStringList cells = line.split(u'\t');
            bool number = false;
            if (cells.size() == 6 && (cells[0].toInt(&number), number))
                rows.push_back({cells[0].toInt(), cells[1], cells[2], cells[4], cells[5] != u"0"});
        }
        return rows;
    }

    // What the inspection form of a stored heating check prints of it, as
    // "show" tells it: kind 15 its day, the three losses and the point sums
    // of its Hcheck row; kind 415 the day of the measurement, the fuel, the
    // rated output and the instrument's points of the losses.
    QStringList FormValues(int mid, int kind) {
        // The Hcheck line's words are read in English.
        const ProgramRun show =
            Cli({QStringLiteral("show"), QString::number(mid), QStringLiteral("--db"), database_,
                 QStringLiteral("--lang"), QStringLiteral("EN")});
        QStringList expected;
        for (const QString& line : show.out.split(u'\n')) {
            if (kind == 415 && line.startsWith(QStringLiteral("Zeit: "))) {
                expected << QDateTime::fromString(line.mid(6, 19),
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                .toString(QStringLiteral("dd.MM.yyyy"));
            }
            // "Hcheck: 2026-03-05, points 32 + 8 + 15 = 55"
            if (kind == 15 && line.startsWith(QStringLiteral("Hcheck: "))) {
                expected << QDate::fromString(line.mid(8, 10), Qt::ISODate)
                                .toString(QStringLiteral("dd.MM.yyyy"));
                const QStringList words = line.mid(line.indexOf(QStringLiteral("points")) + 7)
                                              .split(u' ', Qt::SkipEmptyParts);
                for (const QString& word : words) {
                    if (word != u"+" && word != u"=")
                        expected << word;
                }
            }
        }
        for (const ShownRow& row : Rows(mid)) {
            if (kind == 15 && (row.nr == 1 || row.nr == 3 || row.nr == 5))
                expected << row.value + u'%';
            if (kind == 415 && (row.nr == 1 || row.nr == 3 || row.nr == 5))
                expected << row.value;
            if (kind == 415 && row.nr == 8)
                expected << row.value + u' ' + row.unit;
        }
        return expected;
    }

    QString PdfText(const QString& pdf) {
        const ProgramRun text = RunProgram(pdftotext_, {pdf, QStringLiteral("-")});
        EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
        return text.out;
    }

    void ReportEveryDecodedMeasurement(const QString& fixture) {
        ReportEveryDecodedMeasurement(fixture, {}, {});
    }

    // Kinds printed as fixed inspection forms show their findings, not
    // their value rows: for them the form itself is checked. `extra` goes to
    // the read-out's command line; `nameOnly` are the MIDs whose records the
    // decoder keeps by name only. Gives each reported measurement with the
    // text of its PDF.
    std::vector<Reported> ReportEveryDecodedMeasurement(const QString& fixture,
                                                        const std::vector<int>& formKinds,
                                                        const QStringList& extra,
                                                        const std::vector<int>& nameOnly = {}) {
        std::vector<Reported> reported;
        for (const auto& [mid, kind] : ReadOut(fixture, extra)) {
            if (records::FindDecoder(kind) == nullptr)
                continue;
            const QString pdf = home_.File(QStringLiteral("report_%1.pdf").arg(mid));
            const ProgramRun report =
                Cli({QStringLiteral("report"), QString::number(mid), QStringLiteral("--db"),
                     database_, QStringLiteral("--pdf"), pdf});
            EXPECT_EQ(report.exitCode, 0) << "MID " << mid << ": " << report.err.toStdString();
            if (report.exitCode != 0)
                continue;
            // The PDF's text keeps words, not runs of blanks ("O2  AV").
            const QString text = PdfText(pdf).simplified();
            reported.push_back({mid, kind, text});
            if (std::find(formKinds.begin(), formKinds.end(), kind) != formKinds.end()) {
                EXPECT_TRUE(text.contains(QStringLiteral("Inspektionsbericht"))) << "MID " << mid;
                const QStringList values = FormValues(mid, kind);
                EXPECT_GE(values.size(), 5) << "MID " << mid;
                for (const QString& value : values)
                    EXPECT_TRUE(text.contains(value))
                        << "MID " << mid << " kind " << kind << ": " << value.toStdString();
                continue;
            }
            const std::vector<ShownRow> rows = Rows(mid);
            EXPECT_NE(rows.empty(),
                      std::find(nameOnly.begin(), nameOnly.end(), mid) == nameOnly.end())
                << "MID " << mid;
            for (const ShownRow& row : rows) {
                if (!row.printed || row.value == u"---" || row.value == u"-")
                    continue;
                EXPECT_TRUE(text.contains(row.label.simplified()))
                    << "MID " << mid << " kind " << kind << ": " << row.label.toStdString();
                EXPECT_TRUE(text.contains(row.value.simplified()))
                    << "MID " << mid << " kind " << kind << ": " << row.label.toStdString() << " "
                    << row.value.toStdString();
                if (!row.unit.isEmpty()) {
                    EXPECT_TRUE(text.contains(row.unit.simplified()))
                        << "MID " << mid << " kind " << kind << ": " << row.label.toStdString()
                        << " " << row.unit.toStdString();
                }
            }
        }
        EXPECT_FALSE(reported.empty());
        return reported;
    }

    test::TempHome home_;
    QString database_;
    QString pdftotext_;
};

TEST_F(ReportCliTest, EveryDecodedHw8MeasurementReportsItsValues) {
    ReportEveryDecodedMeasurement(QStringLiteral("hw8_readout.sim"));
}

TEST_F(ReportCliTest, EverySmallerHw8KindReportsItsValuesOrItsForm) {
    ReportEveryDecodedMeasurement(QStringLiteral("hw8_other_kinds.sim"), {415}, {});
}

TEST_F(ReportCliTest, EverySmallerRq110KindReportsItsValuesOrItsForm) {
    ReportEveryDecodedMeasurement(QStringLiteral("rq110_other_kinds.sim"), {15},
                                  {QStringLiteral("--family"), QStringLiteral("2")});
}

TEST_F(ReportCliTest, TheSmallerKindsOfTheOtherFamiliesReportTheirValues) {
    for (const char* fixture :
         {"td6_other_kinds.sim", "tb2000_other_kinds.sim", "hw3000_other_kinds.sim",
          "tc5200_other_kinds.sim", "hw3500_other_kinds.sim"}) {
        SCOPED_TRACE(fixture);
        // The TD6 is the one a pseudo-terminal cannot tell from its USB id.
        const QStringList family =
            QByteArray(fixture).startsWith("td6")
                ? QStringList{QStringLiteral("--family"), QStringLiteral("1")}
                : QStringList{};
        ReportEveryDecodedMeasurement(QString::fromLatin1(fixture), {}, family);
    }
}

TEST_F(ReportCliTest, EveryDecodedRq110MeasurementReportsItsValues) {
    ReportEveryDecodedMeasurement(QStringLiteral("rq110_readout.sim"), {},
                                  {QStringLiteral("--family"), QStringLiteral("2")});
}

TEST_F(ReportCliTest, EveryDecodedHw35MeasurementReportsItsValues) {
    ReportEveryDecodedMeasurement(QStringLiteral("hw35_readout.sim"));
}

TEST_F(ReportCliTest, EveryDecodedHw3MeasurementReportsItsValues) {
    ReportEveryDecodedMeasurement(QStringLiteral("hw3_readout.sim"));
}

// The pressure, tightness and leak kinds, read out of the simulator's
// pressure memories: every report holds its values, the curve kinds their
// diagram's time axis and the pressure monitor its events.
struct PressureMemory {
    const char* fixture;
    QStringList extra;
    std::vector<int> kinds;          // in memory order
    std::vector<int> nameOnly = {};  // MIDs stored by name only
};

// The TD6 is the one family a pseudo-terminal cannot tell from its USB id.
const QStringList kTd6 = {QStringLiteral("--family"), QStringLiteral("1")};

const PressureMemory kPressureMemories[] = {
    // The second compensated test's block is gone: name only.
    {"td6_pressure.sim", kTd6, {109, 108, 117, 105, 110, 101, 121, 119, 122, 119}, {10}},
    {"td6_hold_tests.sim",
     kTd6,
     {102, 103, 106, 112, 113, 114, 115, 116, 123, 125, 126, 127, 128, 129}},
    {"tb2000_pressure.sim", {}, {201, 202, 217}},
    {"tb2000_pressure_tests.sim", {}, {203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 215}},
    {"tc5200_pressure.sim", {}, {501, 502, 517}},
    {"tc5200_pressure_tests.sim", {}, {503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 515}},
    {"hw3000_pressure.sim", {}, {301, 317}},
    {"hw8000_pressure.sim", {}, {409, 417, 401, 412}},
    // The leak measurement has a record format no decoder knows: name only.
    {"hw3500_pressure.sim", {}, {601, 617}, {2}},
    {"rq110_pressure.sim", {QStringLiteral("--family"), QStringLiteral("2")}, {7, 8, 16, 17, 14}},
};

// The kinds that record no curve: their reports are values only.
constexpr int kKindsWithoutCurve[] = {105, 110, 128, 17, 217, 317, 417, 517, 617};

class PressureReportTest : public ReportCliTest,
                           public testing::WithParamInterface<PressureMemory> {};

TEST_P(PressureReportTest, EveryReportHoldsItsValuesAndItsCurve) {
    const PressureMemory& memory = GetParam();
    const auto reported = ReportEveryDecodedMeasurement(QString::fromLatin1(memory.fixture), {},
                                                        memory.extra, memory.nameOnly);
    std::vector<int> kinds;
    for (const Reported& report : reported) {
        kinds.push_back(report.kind);
        if (std::find(memory.nameOnly.begin(), memory.nameOnly.end(), report.mid) !=
            memory.nameOnly.end())
            continue;
        if (report.kind == 122) {
            // Event 5 of the monitor started 90 minutes after 22:30.
            EXPECT_TRUE(report.text.contains(QStringLiteral("+1 00:00")))
                << report.text.toStdString();
            continue;
        }
        const bool curve = std::find(std::begin(kKindsWithoutCurve), std::end(kKindsWithoutCurve),
                                     report.kind) == std::end(kKindsWithoutCurve);
        // Every diagram labels its time axis "t/s", "t/min" or "t/h".
        EXPECT_EQ(report.text.contains(QStringLiteral("t/")), curve) << "kind " << report.kind;
    }
    EXPECT_EQ(kinds, memory.kinds);
}

INSTANTIATE_TEST_SUITE_P(
    Memories, PressureReportTest, testing::ValuesIn(kPressureMemories),
    [](const testing::TestParamInfo<PressureMemory>& param) {
        return QString::fromLatin1(param.param.fixture).section(u'.', 0, 0).toStdString();
    });

// Together the memories hold every pressure, tightness and leak kind.
TEST(PressureReportKinds, TheMemoriesHoldEveryKind) {
    std::vector<int> expected = {7,   8,   14,  16,  17,  101, 102, 103, 105, 106,
                                 108, 109, 110, 112, 113, 114, 115, 116, 117, 119,
                                 121, 122, 123, 125, 126, 127, 128, 129, 201, 217,
                                 301, 317, 401, 409, 412, 417, 501, 517, 601, 617};
    for (int kind = 202; kind <= 215; ++kind) {
        if (kind != 214) {
            expected.push_back(kind);
            expected.push_back(kind + 300);
        }
    }
    std::sort(expected.begin(), expected.end());
    std::vector<int> held;
    for (const PressureMemory& memory : kPressureMemories)
        held.insert(held.end(), memory.kinds.begin(), memory.kinds.end());
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    EXPECT_EQ(held, expected);
}

TEST_F(ReportCliTest, AMeasurementWithoutTemplateOrAnUnknownMidFails) {
    ReadOut(QStringLiteral("hw8_readout.sim"));
    // MID 9 is a pressure measurement of the HW8, kind 401.
    const QString pdf = home_.File(QStringLiteral("none.pdf"));
    const ProgramRun none = Cli({QStringLiteral("report"), QStringLiteral("9"),
                                 QStringLiteral("--db"), database_, QStringLiteral("--pdf"), pdf});
    if (records::FindDecoder(401) == nullptr) {
        EXPECT_EQ(none.exitCode, 1);
        EXPECT_TRUE(none.err.contains(QStringLiteral("Rep. HW840101 nicht gefunden")))
            << none.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    const ProgramRun unknown =
        Cli({QStringLiteral("report"), QStringLiteral("99"), QStringLiteral("--db"), database_,
             QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(
        Cli({QStringLiteral("report"), QStringLiteral("1"), QStringLiteral("--db"), database_})
            .exitCode,
        2);
}

TEST_F(ReportCliTest, APageFileWithoutAReadableVersionIsReadErrorOne) {
    const QByteArray cases[] = {
        QByteArray(),                                        // empty
        QByteArray("\x0C\0\0\0PAGEBOX_V0", 15),              // cut in the version text
        QByteArray("\xFF\xFF\xFF\x7F", 4) + "PAGEBOX_V002",  // absurd length
    };
    int n = 0;
    for (const QByteArray& bytes : cases) {
        const QString file = home_.File(QStringLiteral("damaged%1.pb2").arg(++n));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        const QString pdf = home_.File(QStringLiteral("damaged%1.pdf").arg(n));
        const ProgramRun render =
            Cli({QStringLiteral("render"), file, QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(render.exitCode, 1) << n;
        EXPECT_TRUE(render.err.contains(QStringLiteral("Lesefehler 1")))
            << render.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << n;
    }
}

}  // namespace
}  // namespace quarin
