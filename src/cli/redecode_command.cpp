/*
 * Runs stored measurements through the decoders again and prints one tab-separated line per id,
 * then a count. The ids come either from the command line or from a query on the opened database,
 * and both feed the same loop. Arguments are checked before the database file is touched. A usage
 * error exits with 2; a missing file, a database error or a measurement that counts as failed
 * exits with 1.
 */
#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_services.h"
#include "cli/console_texts.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "records/redecode.h"

namespace quarin::cli {
namespace {

QString ResultText(const ConsoleTexts& texts, records::RedecodeResult result) {
    switch (result) {
        case records::RedecodeResult::Decoded:
            return texts.Get(u"@DECODIERT");
        case records::RedecodeResult::UnknownMeasurement:
            return texts.Get(u"@MESSUNGUNBEKANNT");
        case records::RedecodeResult::NoRawRecord:
            return texts.Get(u"@KEINROHSATZ");
        case records::RedecodeResult::NoDecoder:
            return texts.Get(u"@KEINDECODER");
        case records::RedecodeResult::BlockMissing:
            return texts.Get(u"@BLOCKFEHLT");
    }
    // Reached for a value that none of the cases name. Without a default branch, a compiler that
    // warns about unhandled enumerators can point out a result added later.
    return {};
}

// quarin-cli redecode [MID...|--all-undecoded]: measurements decoded again
// from their raw records by this version's decoders, one line per MID.
class RedecodeCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("redecode"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_REDECODE"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        parser.addPositionalArgument(QStringLiteral("mid"), texts.Get(u"@A_MIDS"),
                                     QStringLiteral("[MID...]"));
        parser.addOption({QStringLiteral("all-undecoded"), texts.Get(u"@O_ALLEUNDECODIERT")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const bool all = parser.isSet(QStringLiteral("all-undecoded"));
        std::vector<std::int64_t> mids;
        // One bad argument empties the whole list, so "12 x 15" ends in the usage message below
        // instead of decoding 12 alone. Zero and negative numbers count as bad.
        for (const QString& arg : parser.positionalArguments()) {
            bool ok = false;
            const std::int64_t mid = arg.toLongLong(&ok);
            if (!ok || mid <= 0) {
                mids.clear();
                break;
            }
            mids.push_back(mid);
        }
        // Exactly one source of ids is accepted. With --all-undecoded and "12" both sides of the
        // comparison are true, with neither both are false, and each case shows the usage. The
        // second half catches a list the loop above has emptied, as for "abc".
        if (all == (parser.positionalArguments().size() > 0) || (!all && mids.empty())) {
            err << UsageText(texts, u"@S_REDECODE") << Qt::endl;
            return 2;
        }
        const QString path = MainDatabaseOption(parser);
        if (!QFileInfo(path).isFile()) {
            err << texts.Get(u"@DBFEHLT").arg(path) << Qt::endl;
            return 1;
        }
        try {
            const std::unique_ptr<db::Connection> database =
                db::Connection::Open(path, db::DatabaseKind::Main);
            // The query needs the open connection, so the list is filled only here. It may come
            // back empty; then the loop does nothing, the count line gets 0 and 0, and the exit
            // code is 0.
            if (all)
                mids = records::UndecodedMeasurements(*database);
            const ConsoleSession session(out, err);
            int decoded = 0;
            bool failed = false;
            for (const std::int64_t mid : mids) {
                // A result other than Decoded does not stop the loop, so the remaining ids still
                // get their turn. A DbError does stop it, and the count line is then not printed.
                const records::RedecodeResult result =
                    records::Redecode(*database, mid, session.GetServices().translator);
                out << "MID " << mid << '\t' << ResultText(texts, result) << '\n';
                // With the results Decoded, NoDecoder, Decoded the count is 2 of 3. The exit code
                // is then 0 under --all-undecoded, but 1 when the ids were typed.
                if (result == records::RedecodeResult::Decoded)
                    ++decoded;
                // Still without a decoder is what --all-undecoded expects
                // of some; a measurement named by MID must come out decoded.
                else if (!all || result != records::RedecodeResult::NoDecoder)
                    failed = true;
            }
            out << texts.Get(u"@DECODIERTZAHL").arg(decoded).arg(mids.size()) << '\n';
            // The lines above end in a plain '\n', which does not flush a QTextStream the way
            // Qt::endl does.
            out.flush();
            return failed ? 1 : 0;
        } catch (const db::DbError& error) {
            err << texts.Get(u"@DECODIERFEHLER").arg(path, QString::fromUtf8(error.what()))
                << Qt::endl;
            return 1;
        }
    }
};

}  // namespace

std::unique_ptr<Command> MakeRedecodeCommand() {
    return std::make_unique<RedecodeCommand>();
}

}  // namespace quarin::cli
