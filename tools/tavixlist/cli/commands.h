// The tool's commands, each given its own arguments (the command's name taken
// off), and what they share: the command table, exit statuses and messages
// about bad arguments.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/argument.h"
#include "cli/arguments.h"

// The help of a command that needs Windows ends with this note in a build for
// another system.
#ifdef _WIN32
#define TAVIXLIST_WINDOWS_NOTE ""
#else
#define TAVIXLIST_WINDOWS_NOTE                                                     \
    "\nThis build runs on this system with every command but check, version and\n" \
    "scan, which need Windows: run tavixlist.exe, which ships beside\n"            \
    "TavixVersions.dll (under Wine on Linux).\n"
#endif

namespace tavixlist {

constexpr int kExitYes = 0;      // compatible; a clean list; a version read
constexpr int kExitNo = 1;       // incompatible; a list with errors; no version
constexpr int kExitTrouble = 2;  // bad arguments, a file that cannot be read, a disagreement

// One row of the command table (cli/cli.cpp). `help` is what "COMMAND --help"
// prints; its first line is the usage, "usage: tavixlist lint FILE [--json]",
// which the tool's own help lists with `summary` beside it.
struct Command {
    std::string_view name;
    int (*run)(std::span<const Argument> arguments);
    const char *help;
    std::string_view summary;
    // Help made at run time, printed after `help` after an empty line, such
    // as lint's table of rules; null for none.
    std::string (*details)() = nullptr;
};

// Null for a command that does not exist.
const Command *FindCommand(std::string_view name);

// Each command's run and help live in the command's own folder.
int RunCheck(std::span<const Argument> arguments);
int RunLint(std::span<const Argument> arguments);
int RunVersion(std::span<const Argument> arguments);
int RunEncode(std::span<const Argument> arguments);
int RunShow(std::span<const Argument> arguments);
int RunDiff(std::span<const Argument> arguments);
int RunTest(std::span<const Argument> arguments);
int RunSet(std::span<const Argument> arguments);
int RunRemove(std::span<const Argument> arguments);
int RunInstall(std::span<const Argument> arguments);
int RunScan(std::span<const Argument> arguments);
extern const char kCheckHelp[];
extern const char kLintHelp[];
extern const char kVersionHelp[];
extern const char kEncodeHelp[];
extern const char kShowHelp[];
extern const char kDiffHelp[];
extern const char kTestHelp[];
extern const char kSetHelp[];
extern const char kRemoveHelp[];
extern const char kInstallHelp[];
extern const char kScanHelp[];

// Every command line: the command, then its arguments. Never throws.
int RunTool(std::span<const Argument> arguments);

// "tavixlist COMMAND: message", the command's usage and where to read more,
// on standard error; gives kExitTrouble.
int UsageError(std::string_view command, const std::string &message);

// The usage error for a positional argument past the last one the command
// takes: "tavixlist set: a LIST and a NAME: "extra" is one too many".
int OneTooMany(std::string_view command, std::string_view takes, const Argument &extra);

// "tavixlist COMMAND: message" on standard error; gives kExitTrouble.
int Trouble(std::string_view command, const std::string &message);

// A command's arguments taken apart. Nothing when the command is done with
// them already: its help was printed (*status kExitYes) or they are bad (a
// usage error was printed, *status kExitTrouble).
std::optional<ParsedArguments> ParseCommand(std::string_view command, std::span<const Argument> arguments,
                                            std::span<const KnownOption> known, int *status);

}  // namespace tavixlist
