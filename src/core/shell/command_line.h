#pragma once

#include <QString>
#include <QStringList>

namespace quarin {

struct GlobalConfig;

// The start options carried by a command line: what the program does after
// start-up (customer to show, file to import) and in which mode it runs.
struct StartRequest {
    bool CustomerGiven = false;
    QString CustomerNr;
    QString InstallationNr;
    QString File;
};

// Reads the program's own arguments (without the program path) into the
// configuration: "/F2", "/F3", "/F4" set the mode (case-sensitive, the last
// wins), "/K…" and "/A…" the start customer and installation, "LOKAL" in
// any case is accepted and ignored, anything else is the start file (a later
// one replaces an earlier one).
void ApplyCommandLine(const QStringList& arguments, GlobalConfig& config);

// A second start's hand-over: the first line is the other process's program
// path, then one argument per line. Mode switches have no meaning here: they
// are taken as a file name, as the running instance cannot change its mode.
StartRequest ParseSecondStart(const QStringList& lines);

// The hand-over text a second start sends: its program path, then every
// argument, one per line.
QString BuildSecondStartText(const QString& programPath, const QStringList& arguments);
QStringList SplitSecondStartText(const QString& text);

// Puts a second start's request into the configuration; the start customer
// and installation are cleared first, the start file kept unless replaced.
void ApplySecondStart(const StartRequest& request, GlobalConfig& config);

}  // namespace quarin
