/*
 * Runs quarin-cli as a child process against a database in a temporary home, then checks the exit
 * code, the two output streams and the rows and files it leaves. SetUp seeds one customer with one
 * installation, Run starts the program on that database unless it is given another, and the checks
 * open their own connection once the process has ended. Runs within one test share the database,
 * so their order matters: ids and duplicates in a later run depend on what the earlier ones
 * stored.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>
#include <optional>

#include "db/connection.h"
#include "db/table.h"
#include "exchange/mbin_file_builder.h"
#include "exchange/xml_file_builder.h"
#include "link/sim_process.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

using db::Value;

// The csv and checklists commands of quarin-cli through the binary.
class CliExchangeTest : public ::testing::Test {
protected:
    // The customer gets KID 1 and the installation AID 5. The ids differ so that a 5 found later
    // in a measurement's AID can only come from the installation. The local connection closes on
    // return, before any child process opens the file.
    void SetUp() override {
#ifndef QUARIN_CLI_PATH
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // without the program.
        FAIL() << "quarin-cli is missing: it is built with the tests";
#endif
        dbPath_ = home_.File(QStringLiteral("QUARIN18.ABS"));
        db::Connection::Create(dbPath_, db::DatabaseKind::Main);
        std::unique_ptr<db::Connection> db = db::Connection::Open(dbPath_, db::DatabaseKind::Main);
        db::Table kunden(*db, u"Kunden");
        db::Record k = kunden.NewRecord();
        k.Set(u"KID", Value(1));
        k.Set(u"Kundennr", Value(QStringLiteral("0000815")));
        k.Set(u"Name1", Value(QStringLiteral("Maier, Jörg")));
        kunden.Append(k);
        db::Table anlagen(*db, u"Anlagen");
        db::Record a = anlagen.NewRecord();
        a.Set(u"KID", Value(1));
        a.Set(u"AID", Value(5));
        a.Set(u"Kundennr", Value(QStringLiteral("0000815")));
        a.Set(u"Anlagennr", Value(QStringLiteral("01")));
        a.Set(u"Ort", Value(QStringLiteral("Lörrach")));
        anlagen.Append(a);
    }

    // An exitCode of -1 means the process did not finish. It matches none of the codes expected
    // here (0, 1 and 2), so a hang cannot pass for a result.
    struct Result {
        int exitCode = -1;
        QString out, err;
    };

    // Takes args by value because the database and language options are appended to them. An empty
    // db selects the seeded database.
    Result Run(QStringList args, const QString& db = QString()) {
        Result r;
#ifdef QUARIN_CLI_PATH
        QProcess cli;
        // setProcessEnvironment replaces the child's whole environment, so the test's own
        // variables are copied first and one is added.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUARIN_PROGRAM_DIR"), QStringLiteral(QUARIN_STAGE_DIR));
        cli.setProcessEnvironment(env);
        // The summaries are checked word for word in English.
        args << QStringLiteral("--db") << (db.isEmpty() ? dbPath_ : db) << QStringLiteral("--lang")
             << QStringLiteral("EN");
        cli.start(QStringLiteral(QUARIN_CLI_PATH), args);
        // Waits at most 30 seconds. This also returns false when the program could not be started,
        // and the caller then gets the untouched Result.
        if (!cli.waitForFinished(30000))
            return r;
        r.exitCode = cli.exitCode();
        r.out = QString::fromUtf8(cli.readAllStandardOutput());
        r.err = QString::fromUtf8(cli.readAllStandardError());
#else
        static_cast<void>(args);
        static_cast<void>(db);
#endif
        return r;
    }

    test::TempHome home_;
    QString dbPath_;
};

// Three imports build on each other: the first stores the file as MID 1, the second declines the
// duplicate, and the third accepts it as MID 2 next to a file that cannot be parsed.
TEST_F(CliExchangeTest, ImportStoresAFileOnceAndLinksItsInstallation) {
    using B = test::XmlFileBuilder;
    B builder;
    // Customer 0000815 and installation 01 match the seeded rows, which is how the measurement
    // comes to AID 5. The name differs from the seeded "Maier, Jörg", so the link does not depend
    // on it.
    builder.Customer("0000815", "Maier",
                     B::Fireplace("01", "FUEL_LIGHT_OIL",
                                  B::Measurement("24.12.23", "14:05:00",
                                                 B::Value("O2", "UNIT_VOL_PERCENT", "4.5"))));
    const QString file = home_.File(QStringLiteral("messung.XMLFG"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(builder.Bytes());
    out.close();

    Result r = Run({QStringLiteral("import"), file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "MID 1\tH4022312241405123456\n1 measurements stored from 1 of 1 files\n");
    EXPECT_TRUE(r.err.contains("Importing")) << r.err.toStdString();
    {
        // The block ends this connection before the next run opens the same database.
        std::unique_ptr<db::Connection> db = db::Connection::Open(dbPath_, db::DatabaseKind::Main);
        const std::vector<db::Record> rows = db::Table(*db, u"messung").All();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Get(u"AID").Int(), 5);
        const std::vector<db::Record> kundenin = db::Table(*db, u"Kundenin").All();
        ASSERT_EQ(kundenin.size(), 1u);
        EXPECT_EQ(kundenin[0].Get(u"KndNr").ToText(), "0000815");
        EXPECT_EQ(db::Table(*db, u"MessIn").Count(), 1);
    }

    // The options answer the question about a measurement that is already stored: --no leaves it
    // out, --yes stores it again. A declined duplicate is no error, so the exit code stays 0 and
    // the file still counts as imported.
    r = Run({QStringLiteral("import"), file, QStringLiteral("--no")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "0 measurements stored from 1 of 1 files\n");
    {
        std::unique_ptr<db::Connection> db = db::Connection::Open(dbPath_, db::DatabaseKind::Main);
        EXPECT_EQ(db::Table(*db, u"messung").Count(), 1);
    }

    const QString broken = home_.File(QStringLiteral("kaputt.xmlfg"));
    QFile bad(broken);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The closing tag VERSIO does not match VERSION, so the XML is not well formed.
    bad.write("<INSTRUMENTTOPC><VERSION>1.0.0</VERSIO></INSTRUMENTTOPC>");
    bad.close();
    // The broken file comes first to show that it does not stop the run: the good one behind it is
    // still stored, while the exit code reports the failure.
    r = Run({QStringLiteral("import"), broken, file, QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("XML-Error")) << r.err.toStdString();
    EXPECT_EQ(r.out, "MID 2\tH4022312241405123456\n1 measurements stored from 1 of 2 files\n");
    EXPECT_EQ(Run({QStringLiteral("import")}).exitCode, 2);
}

// Covers a scrambled container with two measurements and a file with a single one. An imported
// file must leave the inbox for ImportBak, while a damaged one must stay.
TEST_F(CliExchangeTest, ImportOfCloudFilesStoresLinksMovesAndSkipsDuplicates) {
    using test::MBinMeasurement;
    const auto measurement = [](const QString& mid, const QString& customer) {
        MBinMeasurement m;
        m.header = MBinMeasurement::Lines(
            {QStringLiteral("DEV_TYP=HW8 Pro"), QStringLiteral("DEV_SERNR=KRAB-1234"),
             QStringLiteral("MTYP=402"), QStringLiteral("MBEZ=Abgasmessung"),
             QStringLiteral("MID=") + mid, QStringLiteral("TIME=2023-12-24 14:05:00")});
        m.customer =
            MBinMeasurement::Lines({QStringLiteral("KNR=") + customer,
                                    QStringLiteral("KNAME=Maier"), QStringLiteral("ANR=01")});
        m.values = MBinMeasurement::Lines({QStringLiteral("FG_O2=[O2]4,5;%")});
        // FF D8 is the JPEG start marker. The picture is expected later in the pics folder, named
        // after the measurement number with _P1.jpg appended.
        m.pictures.push_back(QByteArray("\xFF\xD8jpeg"));
        return m;
    };
    // The default scramble tables: the database's settings name none.
    test::MBinContainer container;
    container.measurements.push_back(
        measurement(QStringLiteral("H4022312241405000001"), QStringLiteral("0000815")));
    container.measurements.push_back(
        measurement(QStringLiteral("H4022312241405000002"), QStringLiteral("0000999")));
    QByteArray scrambled = container.Plain();
    // Byte j of block b XOR A[j] XOR B[b mod 64], with A[j] = 0x5B + 37 j and
    // B[k] = 0xC3 - 11 k (all modulo 256).
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        // j is the place within a block of 64 bytes and b the block number, which starts over
        // after 64 blocks, or 4096 bytes. Byte 65 has j = 1 and b = 1, so its mask is 0x80 XOR
        // 0xB8 = 0x38.
        const int j = static_cast<int>(i % 64);
        const int b = static_cast<int>((i / 64) % 64);
        // From block 18 on, 0xC3 - 11 * b is negative. The & 0xFF brings it back into 0 to 255:
        // block 18 gives 195 - 198 = -3, which becomes 0xFD.
        scrambled[i] = static_cast<char>(static_cast<unsigned char>(scrambled[i]) ^
                                         ((0x5B + 37 * j) & 0xFF) ^ ((0xC3 - 11 * b) & 0xFF));
    }
    const QString inbox = home_.File(QStringLiteral("cloud"));
    QDir().mkpath(inbox);
    const QString containerFile = inbox + QStringLiteral("/export.cld");
    const QString singleFile = inbox + QStringLiteral("/one.mBin");
    // A failed ASSERT returns only from this lambda, not from the test. The QFile goes out of
    // scope here, which closes it, so the bytes are on disk before the program reads them.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    write(containerFile, scrambled);
    write(singleFile, test::SingleMBinFile(measurement(QStringLiteral("H4022312241405000003"),
                                                       QStringLiteral("0000815"))));

    Result r = Run({QStringLiteral("import"), containerFile, singleFile});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "MID 1\tH4022312241405000001\nMID 2\tH4022312241405000002\n"
              "MID 3\tH4022312241405000003\n3 measurements stored from 2 of 2 files\n");
    EXPECT_TRUE(r.err.contains("Importing " + singleFile)) << r.err.toStdString();
    const QString data = home_.File(QStringLiteral(".local/share/zel/quarin/data/"));
    {
        std::unique_ptr<db::Connection> db = db::Connection::Open(dbPath_, db::DatabaseKind::Main);
        const std::vector<db::Record> rows = db::Table(*db, u"messung").All();
        ASSERT_EQ(rows.size(), 3u);
        // Customer 0000815 installation 01 is seeded; 0000999 is not.
        std::map<QString, std::optional<std::int64_t>> aid;
        // Keyed by measurement number so that the checks do not depend on the row order. A null
        // AID becomes nullopt, which keeps "no installation found" apart from an id.
        for (const db::Record& row : rows) {
            const db::Value v = row.Get(u"AID");
            aid[row.Get(u"Messnr").ToText()] =
                v.IsNull() ? std::nullopt : std::optional<std::int64_t>(v.Int());
        }
        EXPECT_EQ(aid[QStringLiteral("H4022312241405000001")], 5);
        EXPECT_EQ(aid[QStringLiteral("H4022312241405000002")], std::nullopt);
        EXPECT_EQ(aid[QStringLiteral("H4022312241405000003")], 5);
        // One import of both files: its three customers wait for the sync.
        EXPECT_EQ(db::Table(*db, u"Kundenin").Count(), 3);
        EXPECT_EQ(db::Table(*db, u"messwert").Count(), 3);
    }
    EXPECT_FALSE(QFile::exists(containerFile));
    EXPECT_FALSE(QFile::exists(singleFile));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("ImportBak/export.cld")));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("ImportBak/one.mBin")));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("pics/H4022312241405000002_P1.jpg")));

    // The same files again, answering No: nothing new, the files moved again.
    write(containerFile, scrambled);
    write(singleFile, test::SingleMBinFile(measurement(QStringLiteral("H4022312241405000003"),
                                                       QStringLiteral("0000815"))));
    r = Run({QStringLiteral("import"), containerFile, singleFile, QStringLiteral("--no")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "0 measurements stored from 2 of 2 files\n");
    {
        std::unique_ptr<db::Connection> db = db::Connection::Open(dbPath_, db::DatabaseKind::Main);
        EXPECT_EQ(db::Table(*db, u"messung").Count(), 3);
        EXPECT_EQ(db::Table(*db, u"messwert").Count(), 3);
    }
    // ImportBak already holds an export.cld from the first run. The name being taken there must
    // not leave the source in the inbox.
    EXPECT_FALSE(QFile::exists(containerFile));

    // A damaged file: its code, exit 1, and it stays where it was.
    const QString broken = inbox + QStringLiteral("/kaputt.mbin");
    // The length is given because the bytes contain zeros: without it, QByteArray would stop at
    // the first one and keep one byte instead of four.
    write(broken, QByteArray("\x20\0\0\0", 4));
    r = Run({QStringLiteral("import"), broken, QStringLiteral("--yes")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(" 12")) << r.err.toStdString();
    // A damaged file is left out of the first file count, unlike the declined duplicates above,
    // which gave 2 of 2.
    EXPECT_EQ(r.out, "0 measurements stored from 0 of 1 files\n");
    EXPECT_TRUE(QFile::exists(broken));
}

TEST_F(CliExchangeTest, ExportThenImportIntoAnotherDatabasePrintsTheFourCounts) {
    const QString file = home_.File(QStringLiteral("kunden.csv"));
    Result r =
        Run({QStringLiteral("csv"), QStringLiteral("export"), file, QStringLiteral("--separator"),
             QStringLiteral("tab"), QStringLiteral("--header"), QStringLiteral("--quotes")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // With --quotes even the empty second column is written as a pair of quotes. The ö is the
    // single byte F6 of Windows-1252, not a UTF-8 pair.
    EXPECT_TRUE(written.readAll().contains("\"0000815\"\t\"\"\t\"Maier, J\xF6rg\""));

    const QString other = home_.File(QStringLiteral("other.ABS"));
    db::Connection::Create(other, db::DatabaseKind::Main);
    // The import gets the same separator and header options as the export but not --quotes, since
    // the reader recognises quoted fields without being told.
    r = Run({QStringLiteral("csv"), QStringLiteral("import"), file, QStringLiteral("--separator"),
             QStringLiteral("tab"), QStringLiteral("--header")},
            other);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The output ends with a newline, which would give a fifth, empty part if empty parts were
    // kept.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    // In the run's language; the count stands right-aligned in six places after 30.
    EXPECT_EQ(lines[0],
              QStringLiteral("New customers").leftJustified(30) + QStringLiteral("     1"));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("     0")));
    std::unique_ptr<db::Connection> db = db::Connection::Open(other, db::DatabaseKind::Main);
    EXPECT_EQ(db::Table(*db, u"Anlagen").All().front().Text(u"Ort"), QStringLiteral("Lörrach"));
}

// Exit code 2 stands for a command line that cannot be used, such as a missing file name, an
// unsupported separator or a word where an id belongs. Code 1 stands for a valid command that
// fails while running, such as one naming a file that does not exist.
TEST_F(CliExchangeTest, UsageAndFailures) {
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{QStringLiteral("csv")}, 2},
        {{QStringLiteral("csv"), QStringLiteral("export")}, 2},
        {{QStringLiteral("csv"), QStringLiteral("export"), QStringLiteral("x.csv"),
          QStringLiteral("--separator"), QStringLiteral("|")},
         2},
        {{QStringLiteral("csv"), QStringLiteral("cloud-export"), QStringLiteral("zwei")}, 2},
        {{QStringLiteral("csv"), QStringLiteral("import"), home_.File(QStringLiteral("no.csv"))},
         1},
        // No cloud folder is set in a new database.
        {{QStringLiteral("csv"), QStringLiteral("cloud-export"), QStringLiteral("5")}, 1},
        {{QStringLiteral("checklists")}, 2},
        {{QStringLiteral("checklists"), QStringLiteral("load-file")}, 2},
        {{QStringLiteral("checklists"), QStringLiteral("load-file"),
          home_.File(QStringLiteral("no.chklst"))},
         1},
    };
    for (const Case& c : cases) {
        // Run appends --db and --lang to each case, so in "csv export" the missing file name is
        // followed by an option that must not be taken for it.
        const Result r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.args.join(u' ').toStdString();
    }
}

TEST_F(CliExchangeTest, CloudExportWritesKundenCsvIntoTheFolder) {
    const QString folder = home_.File(QStringLiteral("cloud"));
    QDir().mkpath(folder);
    // The 5 is the AID of the seeded installation. The folder is passed as an option because the
    // new database has none set.
    const Result r = Run({QStringLiteral("csv"), QStringLiteral("cloud-export"),
                          QStringLiteral("5"), QStringLiteral("--folder"), folder});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile file(folder + QStringLiteral("/Kunden.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The leading line break shows that a header line comes first. The four empty fields before 01
    // are customer columns that SetUp leaves unset, and the comma in the name needs no quotes
    // because the separator is a semicolon.
    EXPECT_TRUE(file.readAll().contains("\r\n0000815;Maier, J\xF6rg;;;;;01;"));
}

// Each step is a process of its own, so the checklists loaded from the file reach the send command
// through the database. The simulator has to stay alive across send and fetch, which is why sim
// belongs to the test's scope.
TEST_F(CliExchangeTest, ChecklistsFromAFileToTheInstrument) {
    if (!test::SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    Result r = Run({QStringLiteral("checklists"), QStringLiteral("load-file"),
                    QStringLiteral(QUARIN_SOURCE_DIR "/data/checklists/hausschau.chklst")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("4 checklists\n"))) << r.out.toStdString();

    test::SimProcess sim;
    const QString port = sim.Start(QStringLiteral("hw8000.sim"));
    ASSERT_FALSE(port.isEmpty());
    r = Run({QStringLiteral("checklists"), QStringLiteral("send"), QStringLiteral("--port"), port});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = Run(
        {QStringLiteral("checklists"), QStringLiteral("fetch"), QStringLiteral("--port"), port});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1\tHeizraum / Aufstellraum\t6 items")))
        << r.out.toStdString();

    const QString saved = home_.File(QStringLiteral("saved.chklst"));
    r = Run({QStringLiteral("checklists"), QStringLiteral("save-file"), saved});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\r\nM;Gasinstallation\r\nI;Gasleitung dicht;"));
}

}  // namespace
}  // namespace quarin
