#include <QFileInfo>

#include "cli/command.h"
#include "cli/console_services.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "records/redecode.h"

namespace quarin::cli {
namespace {

QString ResultText(records::RedecodeResult result) {
    switch (result) {
        case records::RedecodeResult::Decoded:
            return QStringLiteral("decoded");
        case records::RedecodeResult::UnknownMeasurement:
            return QStringLiteral("no such measurement");
        case records::RedecodeResult::NoRawRecord:
            return QStringLiteral("no raw record kept");
        case records::RedecodeResult::NoDecoder:
            return QStringLiteral("no decoder");
        case records::RedecodeResult::BlockMissing:
            return QStringLiteral("a data block it needs was never received");
    }
    return {};
}

// quarin-cli redecode [MID...|--all-undecoded]: measurements decoded again
// from their raw records by this version's decoders, one line per MID.
class RedecodeCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("redecode"); }
    QString Summary() const override {
        return QStringLiteral(
            "Decode stored measurements again from their raw records: redecode MID... or "
            "--all-undecoded.");
    }
    void Configure(QCommandLineParser& parser) const override {
        parser.addPositionalArgument(QStringLiteral("mid"),
                                     QStringLiteral("The measurements' MIDs."),
                                     QStringLiteral("[MID...]"));
        parser.addOption({QStringLiteral("all-undecoded"),
                          QStringLiteral("Every measurement stored without a decoder for its "
                                         "kind.")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        const bool all = parser.isSet(QStringLiteral("all-undecoded"));
        std::vector<std::int64_t> mids;
        for (const QString& arg : parser.positionalArguments()) {
            bool ok = false;
            const std::int64_t mid = arg.toLongLong(&ok);
            if (!ok || mid <= 0) {
                mids.clear();
                break;
            }
            mids.push_back(mid);
        }
        if (all == (parser.positionalArguments().size() > 0) || (!all && mids.empty())) {
            err << "Usage: quarin-cli redecode MID... | --all-undecoded" << Qt::endl;
            return 2;
        }
        const QString path = MainDatabaseOption(parser);
        if (!QFileInfo(path).isFile()) {
            err << "The main database " << path << " does not exist." << Qt::endl;
            return 1;
        }
        try {
            const std::unique_ptr<db::Connection> database =
                db::Connection::Open(path, db::DatabaseKind::Main);
            if (all)
                mids = records::UndecodedMeasurements(*database);
            const ConsoleSession session(out, err);
            int decoded = 0;
            bool failed = false;
            for (const std::int64_t mid : mids) {
                const records::RedecodeResult result =
                    records::Redecode(*database, mid, session.GetServices().translator);
                out << "MID " << mid << '\t' << ResultText(result) << '\n';
                if (result == records::RedecodeResult::Decoded)
                    ++decoded;
                // Still without a decoder is what --all-undecoded expects
                // of some; a measurement named by MID must come out decoded.
                else if (!all || result != records::RedecodeResult::NoDecoder)
                    failed = true;
            }
            out << decoded << " of " << mids.size() << " measurements decoded" << '\n';
            out.flush();
            return failed ? 1 : 0;
        } catch (const db::DbError& error) {
            err << "Cannot decode in " << path << ": " << error.what() << Qt::endl;
            return 1;
        }
    }
};

}  // namespace

std::unique_ptr<Command> MakeRedecodeCommand() {
    return std::make_unique<RedecodeCommand>();
}

}  // namespace quarin::cli
