#include "cli/link_options.h"

#include <QFileInfo>

#include "base/clock.h"
#include "lang/language_database_source.h"
#include "link/instrument_family.h"
#include "link/program_link.h"
#include "shell/global_config.h"
#include "shell/user_settings.h"

namespace quarin::cli {

QString LanguageDatabaseFile() {
    QString path = Config().LanguageDatabasePath;
    if (!QFileInfo(path).isFile())
        path = Config().ProgramFolder + QStringLiteral("sys/Quarin_lang_18.abs");
    return path;
}

void AddLinkOptions(QCommandLineParser& parser, const QString& familyDefault) {
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("Serial device of the instrument (default: the setting, "
                                     "else the USB scan)."),
                      QStringLiteral("PATH")});
    parser.addOption(
        {QStringLiteral("family"),
         QStringLiteral("Instrument family 1-7 of the device given with --port (default: %1).")
             .arg(familyDefault),
         QStringLiteral("N")});
}

std::unique_ptr<PortFinder> PortFinderFromOptions(const QCommandLineParser& parser,
                                                  QTextStream& err) {
    if (!parser.isSet(QStringLiteral("port"))) {
        if (parser.isSet(QStringLiteral("family"))) {
            err << "--family applies only to a device given with --port." << Qt::endl;
            return nullptr;
        }
        return MakeConfiguredPortFinder();
    }
    int family = 0;
    if (parser.isSet(QStringLiteral("family"))) {
        bool ok = false;
        family = parser.value(QStringLiteral("family")).toInt(&ok);
        if (!ok || family < 1 || family >= kFamilyCount) {
            err << "--family must be a number from 1 to 7." << Qt::endl;
            return nullptr;
        }
    }
    return std::make_unique<FixedPortFinder>(parser.value(QStringLiteral("port")), family);
}

ConsoleLink::ConsoleLink(QTextStream& out, QTextStream& err, std::unique_ptr<PortFinder> finder)
    : session_(out, err) {
    link_ = MakeInstrumentLink(session_.GetServices(), pump_, std::move(finder));
}

}  // namespace quarin::cli
