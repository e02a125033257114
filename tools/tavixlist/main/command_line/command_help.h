// What a command's row says to people: its usage line and its help.
#pragma once

#include <string>
#include <string_view>

#include "command/command_row.h"

namespace tavixlist {

// The help of a command that needs Windows ends with this note in a build for
// another system, and so does the tool's own help.
#ifdef _WIN32
inline constexpr std::string_view kWindowsNote;
#else
inline constexpr std::string_view kWindowsNote =
    "\nThis build runs on this system with every command but check, version and\n"
    "scan, which need Windows: run tavixlist.exe, which ships beside\n"
    "TavixVersions.dll (under Wine on Linux).\n";
#endif

// "lint FILE [--json | --format FORMAT] [--strict] [--all]".
std::string UsageOf(const Command &command);

// What "tavixlist COMMAND --help" prints: "usage: tavixlist " and the usage,
// the prose, and each argument that has help with its help wrapped beside it.
std::string HelpOf(const Command &command);

}  // namespace tavixlist
