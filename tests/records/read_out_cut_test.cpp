#include <gtest/gtest.h>

#include <SQLiteCpp/Statement.h>
#include <QFile>
#include <QMap>

#include "../../tools/sim/transcript_columns.h"
#include "base/clock.h"
#include "db/connection.h"
#include "db/table.h"
#include "link/instrument_link.h"
#include "link/port_finder.h"
#include "link/read_out.h"
#include "link/sim_process.h"
#include "link/termios_serial_port.h"
#include "records/measurement_store.h"
#include "records/stored_rows.h"
#include "support/fake_clock.h"
#include "support/main_database.h"
#include "support/scripted_prompter.h"
#include "support/scripted_serial_port.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// One line of the simulator's transcript: what the link sent and what the
// instrument answered (empty when it sends nothing back).
struct Exchange {
    QByteArray command;
    QByteArray reply;
};

std::vector<Exchange> ReadTranscript(const QString& path) {
    std::vector<Exchange> exchanges;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return exchanges;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() >= 4)
            exchanges.push_back({sim::UnescapeTranscriptColumn(fields[2]),
                                 sim::UnescapeTranscriptColumn(fields[3])});
    }
    return exchanges;
}

// The whole read-out of the HW8 fixture, recorded once from quarin-sim and
// replayed through a scripted port that falls silent after any exchange; a
// fake clock lets each cut time out at once. The measurements are committed
// on the worker thread, as in the program.
class ReadOutCutTest : public testing::Test {
protected:
    void SetUp() override {
        if (!test::SimProcess::Available())
            FAIL() << "quarin-sim is missing: it is built with the tests";
        path_ = home_.File(QStringLiteral("QUARIN18.ABS"));
        test::SimProcess sim;
        const QString device = sim.Start(QStringLiteral("hw8_readout.sim"));
        ASSERT_FALSE(device.isEmpty());
        FreshDatabase();
        NoPump pump;
        InstrumentLink link(services_, std::make_unique<TermiosSerialPort>(),
                            std::make_unique<FixedPortFinder>(device, 3), pump);
        const ReadOutResult full = ReadOut(link, *db_, {});
        sim.Stop();
        ASSERT_EQ(full.imported, 9);
        exchanges_ = ReadTranscript(sim.TranscriptPath());
        for (const db::Record& m : Measurements()) {
            fullRows_[m.Text(u"Messnr")] = static_cast<int>(
                db::Table(*db_, u"messwert")
                    .Range(db::Table(*db_, u"messwert").ByIndex(u"MasterId"), {m.Get(u"MID")})
                    .size());
        }
    }

    void FreshDatabase() {
        db_.reset();
        QFile::remove(path_);
        db_ = test::NewMainDatabase(path_);
    }

    std::vector<db::Record> Measurements() { return test::StoredMeasurements(*db_); }
    QString IntegrityCheck() { return test::IntegrityCheck(*db_); }

    test::TempHome home_;
    QString path_;
    std::unique_ptr<db::Connection> db_;
    std::vector<Exchange> exchanges_;
    QMap<QString, int> fullRows_;
    test::ScriptedPrompter prompter_;
    test::TableTranslator translator_;
    SilentProgress progress_;
    MemoryTransferLog log_;
    RecordingProgramEnd end_;
    Services services_{prompter_, translator_, progress_, log_, SystemClock::Instance(), end_};
};

TEST_F(ReadOutCutTest, ACutAfterAnyExchangeLeavesOnlyWholeMeasurements) {
    ASSERT_GT(exchanges_.size(), 40u);
    // Where each record's exchanges end: at the next record's request, or at
    // the end of the read-out for the last one.
    std::vector<size_t> recordEnds;
    for (size_t i = 0; i < exchanges_.size(); ++i) {
        if (exchanges_[i].command.startsWith("R302") && i > 0 &&
            exchanges_[i].command != "R30200000")
            recordEnds.push_back(i);
    }
    recordEnds.push_back(exchanges_.size());
    ASSERT_EQ(recordEnds.size(), 9u);

    for (size_t answered = 0; answered < exchanges_.size(); ++answered) {
        SCOPED_TRACE(answered);
        FreshDatabase();
        test::FakeClock clock;
        test::FakeClockPump pump(clock);
        const Services services{prompter_, translator_, progress_, log_, clock, end_};
        auto port = std::make_unique<test::ScriptedSerialPort>(clock);
        size_t heard = 0;
        port->SetResponder(
            [&](const QByteArray&) -> std::optional<test::ScriptedSerialPort::Reply> {
                const size_t at = heard++;
                if (at >= answered || exchanges_[at].reply.isEmpty())
                    return std::nullopt;
                return test::ScriptedSerialPort::Reply{exchanges_[at].reply, 0, 0};
            });
        InstrumentLink link(services, std::move(port),
                            std::make_unique<FixedPortFinder>(QStringLiteral("/dev/scripted"), 3),
                            pump);
        const ReadOutResult result = ReadOut(link, *db_, {});

        // A cut inside the first exchanges (before the answer-less speed or
        // drain steps end) may still look whole to the link; later ones never.
        if (answered > 1) {
            EXPECT_TRUE(result.linkError);
        }
        size_t complete = 0;
        for (const size_t end : recordEnds) {
            if (end <= answered)
                ++complete;
        }
        const std::vector<db::Record> stored = Measurements();
        EXPECT_EQ(stored.size(), complete);
        EXPECT_EQ(result.imported, static_cast<int>(complete));
        for (const db::Record& m : stored) {
            const int rows = static_cast<int>(
                db::Table(*db_, u"messwert")
                    .Range(db::Table(*db_, u"messwert").ByIndex(u"MasterId"), {m.Get(u"MID")})
                    .size());
            EXPECT_EQ(rows, fullRows_.value(m.Text(u"Messnr"), -1))
                << m.Text(u"Messnr").toStdString();
        }
        EXPECT_EQ(IntegrityCheck(), QStringLiteral("ok"));
    }
}

}  // namespace
}  // namespace quarin
