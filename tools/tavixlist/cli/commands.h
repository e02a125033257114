// The tool's commands and what they share. Each command is declared once, by
// its row (<feature>/<name>_row.cpp), which names its arguments and holds its
// help; its run (<feature>/<name>_command.cpp) is given arguments already
// checked against the row.
#pragma once

#include <string>
#include <string_view>

#include "cli/argument.h"
#include "cli/arguments.h"
#include "cli/command_row.h"

// The run of a command that needs Windows; a build for another system has
// none, and says so when the command is asked for.
#ifdef _WIN32
#define TAVIXLIST_WINDOWS_RUN(run) run
#else
#define TAVIXLIST_WINDOWS_RUN(run) nullptr
#endif

namespace tavixlist {

constexpr int kExitYes = 0;      // compatible; a clean list; a version read
constexpr int kExitNo = 1;       // incompatible; a list with errors; no version
constexpr int kExitTrouble = 2;  // bad arguments, a file that cannot be read, a disagreement
// A file was changed, but what should have followed did not: its report could
// not be written whole, or install could not put the backup in place. Never
// given for a file that is as it was, as kExitTrouble is.
constexpr int kExitChangedIncompletely = 3;

// Tells that the command has changed a file: from then on, a failure (a report
// that cannot be written, a fault) gives kExitChangedIncompletely in place of
// kExitTrouble, so that a change that was made is never reported as not made.
void NoteChangeMade();

// The rows, each in its command's folder; cli/cli.cpp lists them in the order
// of the tool's help.
extern const Command kCheckCommand;
extern const Command kLintCommand;
extern const Command kVersionCommand;
extern const Command kEncodeCommand;
extern const Command kShowCommand;
extern const Command kDiffCommand;
extern const Command kTestCommand;
extern const Command kSetCommand;
extern const Command kRemoveCommand;
extern const Command kInstallCommand;
extern const Command kScanCommand;

int RunCheck(const ParsedArguments &arguments);
int RunLint(const ParsedArguments &arguments);
int RunVersion(const ParsedArguments &arguments);
int RunEncode(const ParsedArguments &arguments);
int RunShow(const ParsedArguments &arguments);
int RunDiff(const ParsedArguments &arguments);
int RunTest(const ParsedArguments &arguments);
int RunSet(const ParsedArguments &arguments);
int RunRemove(const ParsedArguments &arguments);
int RunInstall(const ParsedArguments &arguments);
int RunScan(const ParsedArguments &arguments);

// Null for a command that does not exist.
const Command *FindCommand(std::string_view name);

// Every command line: the command, then its arguments. Never throws.
int RunTool(std::span<const Argument> arguments);

// "tavixlist COMMAND: message", the command's usage and where to read more,
// on standard error; gives kExitTrouble.
int UsageError(std::string_view command, const std::string &message);

// "tavixlist COMMAND: message" on standard error; gives kExitTrouble.
int Trouble(std::string_view command, const std::string &message);

}  // namespace tavixlist
