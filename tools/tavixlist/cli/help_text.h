// What --help prints, for the tool and for each command.
#pragma once

#include <string_view>

namespace tavixlist {

std::string_view OverallHelp();
// Null for a command that does not exist.
const char *CommandHelp(std::string_view command);
// The command's first help line: "usage: tavixlist lint FILE [--json]".
std::string_view CommandUsage(std::string_view command);

}  // namespace tavixlist
