// The tool's commands, each given its own arguments (the command's name taken
// off), and what they share: exit statuses and messages about bad arguments.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/argument.h"
#include "cli/arguments.h"

namespace tavixlist {

constexpr int kExitYes = 0;      // compatible; a clean list; a version read
constexpr int kExitNo = 1;       // incompatible; a list with errors; no version
constexpr int kExitTrouble = 2;  // bad arguments, a file that cannot be read, a disagreement

int RunCheck(std::span<const Argument> arguments);
int RunLint(std::span<const Argument> arguments);
int RunVersion(std::span<const Argument> arguments);
int RunEncode(std::span<const Argument> arguments);

// Every command line: the command, then its arguments. Never throws.
int RunTool(std::span<const Argument> arguments);

// "tavixlist COMMAND: message", the command's usage and where to read more,
// on standard error; gives kExitTrouble.
int UsageError(std::string_view command, const std::string &message);

// "tavixlist COMMAND: message" on standard error; gives kExitTrouble.
int Trouble(std::string_view command, const std::string &message);

// A command's arguments taken apart. Nothing when the command is done with
// them already: its help was printed (*status kExitYes) or they are bad (a
// usage error was printed, *status kExitTrouble).
std::optional<ParsedArguments> ParseCommand(std::string_view command, std::span<const Argument> arguments,
                                            std::span<const KnownOption> known, int *status);

}  // namespace tavixlist
