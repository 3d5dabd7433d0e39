/*
 * Turns the simulator's command line into an OptionsResult without printing or exiting itself.
 * ParseSimOptions declares the options, lets Qt split the arguments, then checks for help, the
 * numeric values and the single fixture path, in that order. The first check that ends the run
 * returns early with text and an exit code; the options field is filled only when all of them
 * pass.
 */
#include "sim_options.h"

#include <QCommandLineParser>

namespace quarin::sim {
namespace {

// Leaves *target alone when the option is absent, so the default in SimOptions survives. That
// keeps "not given" (-1) apart from an explicit 0 for options such as --silent-after. On failure
// *error is set and *target is again untouched.
bool ReadCount(const QCommandLineParser& parser, const QCommandLineOption& option, int* target,
               QString* error) {
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int n = parser.value(option).toInt(&ok);
    // toInt clears ok for text that is not wholly a number and for values beyond int, so "12ms"
    // and "3000000000" are refused here. "--latency=-5" converts well and is caught by n < 0,
    // which keeps -1 out of reach of the user.
    if (!ok || n < 0) {
        *error = QStringLiteral("--%1 needs a number of 0 or more").arg(option.names().first());
        return false;
    }
    *target = n;
    return true;
}

}  // namespace

// Expects the program name as the first element, as QCommandLineParser skips it.
OptionsResult ParseSimOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Instrument simulator: answers the instruments' serial protocol on a pseudo-terminal\n"
        "from a memory fixture. Prints the device path as its first line on stdout, then\n"
        "serves until SIGTERM or SIGINT (or a --close-after fault)."));
    parser.addPositionalArgument(
        QStringLiteral("fixture"),
        QStringLiteral("Memory fixture (*.sim, format in tools/sim/README.md)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption link(
        QStringLiteral("link"),
        QStringLiteral("Also make a symbolic link PATH to the device; removed at exit."),
        QStringLiteral("PATH"));
    const QCommandLineOption transcript(
        QStringLiteral("transcript"),
        QStringLiteral("Write one line per exchange: time, line speed, command, reply, note."),
        QStringLiteral("PATH"));
    const QCommandLineOption latency(QStringLiteral("latency"),
                                     QStringLiteral("Wait MS milliseconds before each reply."),
                                     QStringLiteral("MS"));
    const QCommandLineOption trickle(QStringLiteral("trickle"),
                                     QStringLiteral("Send replies one byte every MS milliseconds."),
                                     QStringLiteral("MS"));
    const QCommandLineOption crlf(QStringLiteral("crlf"),
                                  QStringLiteral("End replies with CR LF instead of CR."));
    const QCommandLineOption garbage(QStringLiteral("garbage-first"),
                                     QStringLiteral("Answer the first command with line noise."));
    const QCommandLineOption silent(QStringLiteral("silent-after"),
                                    QStringLiteral("Answer K commands, then stay silent."),
                                    QStringLiteral("K"));
    const QCommandLineOption close(
        QStringLiteral("close-after"),
        QStringLiteral("Answer K commands, then close the line and exit."), QStringLiteral("K"));
    const QCommandLineOption full(
        QStringLiteral("memory-full-after"),
        QStringLiteral("Accept K customer or inspector records, then report a full memory."),
        QStringLiteral("K"));
    const QCommandLineOption freeze(
        QStringLiteral("freeze-clock"),
        QStringLiteral("The instrument clock stands still at its set time."));
    const QCommandLineOption flash(
        QStringLiteral("flash-dump"),
        QStringLiteral("At exit, write the flash blocks received in loader frames to PATH."),
        QStringLiteral("PATH"));
    const QCommandLineOption handover(
        QStringLiteral("handover"),
        QStringLiteral(
            "Microseconds the pseudo-terminal needs to carry bytes across, taken off "
            "the pacing (default: measured at start, none with --latency or --trickle; 0: "
            "none)."),
        QStringLiteral("US"));
    parser.addOptions({help, link, transcript, latency, trickle, crlf, garbage, silent, close, full,
                       freeze, flash, handover});

    // Starts with no options and exit code 0, which is just what the help branch returns; the
    // error branches have to set 2 themselves.
    OptionsResult result;
    // parse() reports an unknown option or a missing value through its return value, where
    // process() would end the program.
    if (!parser.parse(arguments)) {
        result.exitCode = 2;
        result.output = parser.errorText() + QLatin1Char('\n');
        return result;
    }
    // Comes before the value and fixture checks, so --help works without a fixture and even beside
    // a bad number.
    if (parser.isSet(help)) {
        result.output = parser.helpText();
        return result;
    }
    SimOptions o;
    QString error;
    // The || chain stops at the first bad value, so error names one option. Values already stored
    // in o are dropped with it.
    if (!ReadCount(parser, latency, &o.latencyMs, &error) ||
        !ReadCount(parser, trickle, &o.trickleMs, &error) ||
        !ReadCount(parser, silent, &o.silentAfter, &error) ||
        !ReadCount(parser, close, &o.closeAfter, &error) ||
        !ReadCount(parser, full, &o.memoryFullAfter, &error) ||
        !ReadCount(parser, handover, &o.handoverUs, &error)) {
        result.exitCode = 2;
        result.output = error + QLatin1Char('\n');
        return result;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        result.exitCode = 2;
        result.output = QStringLiteral("exactly one fixture file expected (see --help)\n");
        return result;
    }
    o.fixture = positional.first();
    // value() gives an empty string for an option that was not set, so an empty path means the
    // option was not given.
    o.linkPath = parser.value(link);
    o.transcriptPath = parser.value(transcript);
    o.flashDumpPath = parser.value(flash);
    o.crlf = parser.isSet(crlf);
    o.garbageFirst = parser.isSet(garbage);
    o.freezeClock = parser.isSet(freeze);
    result.options = o;
    return result;
}

}  // namespace quarin::sim
