// The whole tool, given its command line.
#pragma once

#include <span>
#include <string_view>

#include "command/command_row.h"
#include "native/argument.h"

namespace tavixlist {

// Every command line: the command, then its arguments. Never throws.
int RunTool(std::span<const Argument> arguments);

// The tool's own words in its help and its man page: what it does, and what
// its exit statuses mean.
inline constexpr std::string_view kToolPurpose =
    "Explains what TavixVersions.dll answers for an application, and finds the\n"
    "lines of an IncompatibleApps.list that the library would skip or misread.\n";
inline constexpr std::string_view kToolExitStatuses =
    "Exit status: 0 compatible, clean or done; 1 incompatible, errors found or no\n"
    "version; 2 bad arguments, a file that cannot be read, or a fault (a file the\n"
    "command changes is then as it was); 3 a file was changed (set, remove,\n"
    "install), but what should have followed, such as its report, failed.\n";

// The table of commands in the order of the tool's help, help and --version
// among them.
std::span<const Command *const> ToolCommands();

}  // namespace tavixlist
