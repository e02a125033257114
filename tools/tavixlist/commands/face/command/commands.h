// The tool's commands. Each is declared once, by its row
// (commands/<name>/<name>_row.cpp), which names its arguments and holds its
// help; its run (<name>_command.cpp) is given arguments already checked
// against the row. A command's files are its own: what two commands share
// lies in a tier below them.
#pragma once

#include "command/command_row.h"
#include "command/parsed_arguments.h"
#include "failure/expected.h"

// The run of a command that needs Windows; a build for another system has
// none, and says so when the command is asked for.
#ifdef _WIN32
#define TAVIXLIST_WINDOWS_RUN(run) run
#else
#define TAVIXLIST_WINDOWS_RUN(run) nullptr
#endif

namespace tavixlist {

// The rows, each in its command's folder; the tool's table lists them in the
// order of its help.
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

Expected<int> RunCheck(const ParsedArguments &arguments);
Expected<int> RunLint(const ParsedArguments &arguments);
Expected<int> RunVersion(const ParsedArguments &arguments);
Expected<int> RunEncode(const ParsedArguments &arguments);
Expected<int> RunShow(const ParsedArguments &arguments);
Expected<int> RunDiff(const ParsedArguments &arguments);
Expected<int> RunTest(const ParsedArguments &arguments);
Expected<int> RunSet(const ParsedArguments &arguments);
Expected<int> RunRemove(const ParsedArguments &arguments);
Expected<int> RunInstall(const ParsedArguments &arguments);
Expected<int> RunScan(const ParsedArguments &arguments);

}  // namespace tavixlist
