#include "cli/command.h"

// Each command lives in its own <name>_command.cpp and declares its factory here.
namespace quarin::cli {

std::unique_ptr<Command> MakeTextCommand();
std::unique_ptr<Command> MakeDbCommand();
std::unique_ptr<Command> MakeIdentifyCommand();
std::unique_ptr<Command> MakeRenderCommand();
std::unique_ptr<Command> MakeReadoutCommand();
std::unique_ptr<Command> MakeShowCommand();
std::unique_ptr<Command> MakeReportCommand();

std::vector<std::unique_ptr<Command>> AllCommands() {
    std::vector<std::unique_ptr<Command>> list;
    list.push_back(MakeTextCommand());
    list.push_back(MakeDbCommand());
    list.push_back(MakeIdentifyCommand());
    list.push_back(MakeRenderCommand());
    list.push_back(MakeReadoutCommand());
    list.push_back(MakeShowCommand());
    list.push_back(MakeReportCommand());
    return list;
}

}  // namespace quarin::cli
