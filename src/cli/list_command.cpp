/*
 * Prints the measurements that match the command line filters. ReadFilter checks every option
 * before the database is opened, so a bad value ends with 2 and touches nothing. Run then builds
 * the query from the filter, fetches the matching row ids, and reads the rows themselves in
 * slices. A database error while querying ends with 1, possibly after some rows are already out.
 */
#include <QDate>

#include "base/date_time_text.h"
#include "cli/command.h"
#include "cli/console_texts.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "views/measurement_filter.h"

namespace quarin::cli {
namespace {

// quarin-cli list: the measurement list with the filters of the program's
// list, as tab-separated rows under a heading line.
class ListCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("list"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_LIST"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        parser.addOption({QStringLiteral("group"), texts.Get(u"@O_GRUPPE"), QStringLiteral("N")});
        parser.addOption({QStringLiteral("kind"), texts.Get(u"@O_MESSART"), texts.Get(u"@W_CODE")});
        parser.addOption({QStringLiteral("from"), texts.Get(u"@O_VON"), texts.Get(u"@W_DATUM")});
        parser.addOption({QStringLiteral("to"), texts.Get(u"@O_BIS"), texts.Get(u"@W_DATUM")});
        parser.addOption({QStringLiteral("assigned"), texts.Get(u"@O_ZUGEORDNET")});
        parser.addOption({QStringLiteral("unassigned"), texts.Get(u"@O_NICHTZUGEORDNET")});
        parser.addOption({QStringLiteral("by-time"), texts.Get(u"@O_NACHZEIT")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const std::optional<views::MeasurementFilter> filter = ReadFilter(parser, texts, err);
        if (!filter)
            return 2;
        const std::unique_ptr<db::Connection> database = OpenMainDatabaseToRead(parser, err);
        if (!database)
            return 1;
        try {
            db::Query query =
                views::MeasurementQuery(*database, *filter, views::LastTransferNumber(*database));
            // The same six fields in the same order as the heading and the row output below; a
            // change to one has to be made in all three.
            query.Fields({QStringLiteral("MID"), QStringLiteral("Messart"),
                          QStringLiteral("Messnr"), QStringLiteral("Zeit"),
                          QStringLiteral("Bezeichnung"), QStringLiteral("AID")});
            out << "MID\tMessart\tMessnr\tZeit\tBezeichnung\tAID\n";
            // Only the ids are held for the whole result; the row contents are loaded one slice at
            // a time.
            const std::vector<std::int64_t> ids = query.RowIds();
            constexpr std::size_t kSlice = 1000;
            // With 2500 ids the slices start at 0, 1000 and 2000, and the last holds 500 because
            // its end is capped at ids.size(). No ids means no pass, and only the heading is
            // printed.
            for (std::size_t start = 0; start < ids.size(); start += kSlice) {
                const std::vector<std::int64_t> slice(
                    ids.begin() + static_cast<std::ptrdiff_t>(start),
                    ids.begin() +
                        static_cast<std::ptrdiff_t>(std::min(ids.size(), start + kSlice)));
                for (const db::Record& row : query.Rows(slice)) {
                    out << row.Text(u"MID") << '\t' << row.Text(u"Messart") << '\t'
                        << row.Text(u"Messnr") << '\t'
                        << DisplayDateTime(row.Get(u"Zeit").ToDateTime()) << '\t'
                        << row.Text(u"Bezeichnung") << '\t' << row.Text(u"AID") << '\n';
                }
            }
            out.flush();
        } catch (const db::DbError& error) {
            // The same message covers every database error in the block, with the path of the
            // database and the error's own text filled in.
            err << texts.Get(u"@DBNICHTOFFEN")
                       .arg(database->Path(), QString::fromUtf8(error.what()))
                << Qt::endl;
            return 1;
        }
        return 0;
    }

private:
    // Gives nullopt when the option is absent, which is no error. On a bad date it prints a
    // message and sets ok to false, and the returned date is then invalid, so callers must look at
    // ok before using it.
    static std::optional<QDate> Day(const QCommandLineParser& parser, const QString& option,
                                    const ConsoleTexts& texts, QTextStream& err, bool& ok) {
        if (!parser.isSet(option))
            return std::nullopt;
        // Day, month, year with dots: 05.03.2024 is 5 March. 31.02.2024 has the right form but is
        // no real day, so it is refused as well.
        const QDate day = QDate::fromString(parser.value(option), QStringLiteral("dd.MM.yyyy"));
        if (!day.isValid()) {
            err << texts.Get(u"@DATUMFALSCH").arg(QStringLiteral("--") + option) << Qt::endl;
            ok = false;
        }
        return day;
    }

    // Returns nullopt only after it has written a message to err, so Run adds none of its own.
    static std::optional<views::MeasurementFilter> ReadFilter(const QCommandLineParser& parser,
                                                              const ConsoleTexts& texts,
                                                              QTextStream& err) {
        views::MeasurementFilter filter;
        // Every filter is an option, so a stray word is answered with the usage text.
        if (!parser.positionalArguments().isEmpty()) {
            err << UsageText(texts, u"@S_LIST") << Qt::endl;
            return std::nullopt;
        }
        if (parser.isSet(QStringLiteral("group"))) {
            bool ok = false;
            filter.group = parser.value(QStringLiteral("group")).toInt(&ok);
            // toInt gives 0 for text that is no number, and 0 is a valid group, so ok has to be
            // checked along with the range.
            if (!ok || filter.group < 0 || filter.group >= views::kGroupCount) {
                err << texts.Get(u"@GRUPPEFALSCH") << Qt::endl;
                return std::nullopt;
            }
        }
        if (parser.isSet(QStringLiteral("kind"))) {
            const std::optional<records::KindFilterEntry> kind =
                views::KindEntryFromText(parser.value(QStringLiteral("kind")));
            if (!kind) {
                err << texts.Get(u"@MESSARTFALSCH") << Qt::endl;
                return std::nullopt;
            }
            filter.kind = *kind;
        }
        // Shared by both Day calls and only ever cleared by them. With two bad dates both messages
        // appear before the command gives up.
        bool ok = true;
        filter.from = Day(parser, QStringLiteral("from"), texts, err, ok);
        filter.to = Day(parser, QStringLiteral("to"), texts, err, ok);
        if (!ok)
            return std::nullopt;
        filter.assignedOnly = parser.isSet(QStringLiteral("assigned"));
        filter.unassignedOnly = parser.isSet(QStringLiteral("unassigned"));
        // Each of the two options excludes what the other keeps, so the pair is refused rather
        // than answered with an empty list.
        if (filter.assignedOnly && filter.unassignedOnly) {
            err << texts.Get(u"@ZUGEORDNETZUGLEICH") << Qt::endl;
            return std::nullopt;
        }
        filter.byTime = parser.isSet(QStringLiteral("by-time"));
        return filter;
    }
};

}  // namespace

std::unique_ptr<Command> MakeListCommand() {
    return std::make_unique<ListCommand>();
}

}  // namespace quarin::cli
