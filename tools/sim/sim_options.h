#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quarin::sim {

struct SimOptions {
    QString fixture;
    QString linkPath;
    QString transcriptPath;
    QString flashDumpPath;
    int latencyMs = 0;
    int trickleMs = 0;  // 0: bytes follow each other at line speed
    bool crlf = false;
    bool garbageFirst = false;
    int silentAfter = -1;  // commands answered before the instrument goes quiet
    int closeAfter = -1;   // commands answered before the line is closed
    int memoryFullAfter = -1;
    bool freezeClock = false;
    int handoverUs = -1;  // the pseudo-terminal's own delay; -1: measured at start
};

struct OptionsResult {
    std::optional<SimOptions> options;  // empty: exit with exitCode
    int exitCode = 0;
    QString output;  // help text, or the reason for refusing the command line
};

OptionsResult ParseSimOptions(const QStringList& arguments);

}  // namespace quarin::sim
