#include "cli/instrument_write_support.h"

#include <QFileInfo>

#include "cli/command.h"
#include "db/db_error.h"
#include "db/settings.h"
#include "shell/global_config.h"
#include "shell/stored_settings.h"

namespace quarin::cli {

std::unique_ptr<db::Connection> OpenWritableMainDatabase(const QCommandLineParser& parser,
                                                         QTextStream& err) {
    const QString path = MainDatabaseOption(parser);
    if (!QFileInfo(path).isFile()) {
        err << "The main database " << path
            << " does not exist; create it with: quarin-cli db create PATH" << Qt::endl;
        return nullptr;
    }
    std::unique_ptr<db::Connection> database;
    try {
        database = db::Connection::Open(path, db::DatabaseKind::Main);
    } catch (const db::DbError& error) {
        err << "Cannot open " << path << ": " << error.what() << Qt::endl;
        return nullptr;
    }
    db::Settings settings(database.get());
    ApplyStoredSettings(Config(), [&settings](const QString& name, const QString& fallback) {
        return settings.ReadSetting(name, fallback);
    });
    return database;
}

std::optional<std::vector<std::int64_t>> PositiveNumbers(const QStringList& arguments,
                                                         QTextStream& err) {
    std::vector<std::int64_t> numbers;
    for (const QString& argument : arguments) {
        bool ok = false;
        const std::int64_t n = argument.toLongLong(&ok);
        if (!ok || n <= 0) {
            err << "Not a number above 0: " << argument << Qt::endl;
            return std::nullopt;
        }
        numbers.push_back(n);
    }
    return numbers;
}

void PrintInstrumentResult(const InstrumentLink& link, QTextStream& out) {
    const InstrumentDisplay& d = link.Display();
    for (const QString& line : d.Info) {
        if (!line.isEmpty())
            out << line << '\n';
    }
    out << "measurements " << d.Measurements << ", customers " << d.Customers << ", inspectors "
        << d.Inspectors << '\n';
    out.flush();
}

}  // namespace quarin::cli
