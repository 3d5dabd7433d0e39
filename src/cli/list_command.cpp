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
    QString Summary() const override {
        return QStringLiteral(
            "List measurements: list [--group N] [--kind CODE] "
            "[--from DD.MM.YYYY] [--to DD.MM.YYYY].");
    }
    void Configure(QCommandLineParser& parser) const override {
        parser.addOption({QStringLiteral("group"),
                          QStringLiteral("Group 0-8: all, last transfer, RQ110, TD4/TD6, TB2000, "
                                         "HW3000, HW8000, TC5200, HW3500."),
                          QStringLiteral("N")});
        parser.addOption({QStringLiteral("kind"),
                          QStringLiteral("A kind code (402) or a range (202-213)."),
                          QStringLiteral("CODE")});
        parser.addOption(
            {QStringLiteral("from"), QStringLiteral("First day."), QStringLiteral("DD.MM.YYYY")});
        parser.addOption({QStringLiteral("to"), QStringLiteral("Last day (taken whole)."),
                          QStringLiteral("DD.MM.YYYY")});
        parser.addOption(
            {QStringLiteral("assigned"), QStringLiteral("Only assigned measurements.")});
        parser.addOption(
            {QStringLiteral("unassigned"), QStringLiteral("Only unassigned measurements.")});
        parser.addOption({QStringLiteral("by-time"), QStringLiteral("Order by time, not by MID.")});
    }
    bool UsesMainDatabase() const override { return true; }

    int Run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override {
        const std::optional<views::MeasurementFilter> filter = ReadFilter(parser, err);
        if (!filter)
            return 2;
        const std::unique_ptr<db::Connection> database = OpenMainDatabaseToRead(parser, err);
        if (!database)
            return 1;
        try {
            db::Query query =
                views::MeasurementQuery(*database, *filter, views::LastTransferNumber(*database));
            query.Fields({QStringLiteral("MID"), QStringLiteral("Messart"),
                          QStringLiteral("Messnr"), QStringLiteral("Zeit"),
                          QStringLiteral("Bezeichnung"), QStringLiteral("AID")});
            out << "MID\tMessart\tMessnr\tZeit\tBezeichnung\tAID\n";
            const std::vector<std::int64_t> ids = query.RowIds();
            constexpr std::size_t kSlice = 1000;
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
            err << ConsoleTexts()
                       .Get(u"@DBNICHTOFFEN")
                       .arg(database->Path(), QString::fromUtf8(error.what()))
                << Qt::endl;
            return 1;
        }
        return 0;
    }

private:
    static std::optional<QDate> Day(const QCommandLineParser& parser, const QString& option,
                                    QTextStream& err, bool& ok) {
        if (!parser.isSet(option))
            return std::nullopt;
        const QDate day = QDate::fromString(parser.value(option), QStringLiteral("dd.MM.yyyy"));
        if (!day.isValid()) {
            err << "--" << option << " wants a day as DD.MM.YYYY." << Qt::endl;
            ok = false;
        }
        return day;
    }

    static std::optional<views::MeasurementFilter> ReadFilter(const QCommandLineParser& parser,
                                                              QTextStream& err) {
        views::MeasurementFilter filter;
        if (!parser.positionalArguments().isEmpty()) {
            err << "Usage: quarin-cli list [--group N] [--kind CODE] [--from DD.MM.YYYY] "
                   "[--to DD.MM.YYYY]"
                << Qt::endl;
            return std::nullopt;
        }
        if (parser.isSet(QStringLiteral("group"))) {
            bool ok = false;
            filter.group = parser.value(QStringLiteral("group")).toInt(&ok);
            if (!ok || filter.group < 0 || filter.group >= views::kGroupCount) {
                err << "--group wants a number from 0 to 8." << Qt::endl;
                return std::nullopt;
            }
        }
        if (parser.isSet(QStringLiteral("kind"))) {
            const std::optional<records::KindFilterEntry> kind =
                views::KindEntryFromText(parser.value(QStringLiteral("kind")));
            if (!kind) {
                err << "--kind wants a kind code (402) or a range (202-213)." << Qt::endl;
                return std::nullopt;
            }
            filter.kind = *kind;
        }
        bool ok = true;
        filter.from = Day(parser, QStringLiteral("from"), err, ok);
        filter.to = Day(parser, QStringLiteral("to"), err, ok);
        if (!ok)
            return std::nullopt;
        filter.assignedOnly = parser.isSet(QStringLiteral("assigned"));
        filter.unassignedOnly = parser.isSet(QStringLiteral("unassigned"));
        if (filter.assignedOnly && filter.unassignedOnly) {
            err << "--assigned and --unassigned exclude each other." << Qt::endl;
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
