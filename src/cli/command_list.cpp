/*
 * Builds the list of console commands: AllCommands calls the factories one after another and
 * returns a vector that owns one new object per command. The factories are only declared here, so
 * the linker has to find a definition for each one that is called. A new command needs a
 * declaration and a push_back in this file; with the declaration alone the code still builds, but
 * the command is absent from the list.
 */
#include "cli/command.h"

// Each command lives in its own <name>_command.cpp and declares its factory here.
namespace quarin::cli {

std::unique_ptr<Command> MakeTextCommand();
std::unique_ptr<Command> MakeDbCommand();
std::unique_ptr<Command> MakeIdentifyCommand();
std::unique_ptr<Command> MakeRenderCommand();
std::unique_ptr<Command> MakeReadoutCommand();
std::unique_ptr<Command> MakeShowCommand();
std::unique_ptr<Command> MakeListCommand();
std::unique_ptr<Command> MakeReportCommand();
std::unique_ptr<Command> MakeSendInstallationsCommand();
std::unique_ptr<Command> MakeSendInspectorsCommand();
std::unique_ptr<Command> MakeClearMemoryCommand();
std::unique_ptr<Command> MakeSetClockCommand();
std::unique_ptr<Command> MakeCsvCommand();
std::unique_ptr<Command> MakeChecklistsCommand();
std::unique_ptr<Command> MakeFooterCommand();
std::unique_ptr<Command> MakeLogoCommand();
std::unique_ptr<Command> MakeTakeoverCommand();
std::unique_ptr<Command> MakeRedecodeCommand();

// The vector's order is the order of the push_back calls, so moving a line moves the command for
// whoever walks the list. Two calls share no command objects.
std::vector<std::unique_ptr<Command>> AllCommands() {
    std::vector<std::unique_ptr<Command>> list;
    list.push_back(MakeTextCommand());
    list.push_back(MakeDbCommand());
    list.push_back(MakeIdentifyCommand());
    list.push_back(MakeRenderCommand());
    list.push_back(MakeReadoutCommand());
    list.push_back(MakeShowCommand());
    list.push_back(MakeListCommand());
    list.push_back(MakeReportCommand());
    list.push_back(MakeSendInstallationsCommand());
    list.push_back(MakeSendInspectorsCommand());
    list.push_back(MakeClearMemoryCommand());
    list.push_back(MakeSetClockCommand());
    list.push_back(MakeCsvCommand());
    list.push_back(MakeChecklistsCommand());
    list.push_back(MakeFooterCommand());
    list.push_back(MakeLogoCommand());
    list.push_back(MakeTakeoverCommand());
    list.push_back(MakeRedecodeCommand());
    return list;
}

}  // namespace quarin::cli
