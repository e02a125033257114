// Taking a command's arguments apart, and holding them to the command's row:
// its options, and how many positional arguments it takes. The tool's own
// parser, not a library's: its messages and exit statuses are part of the
// tool's interface, and the arguments come in UTF-16 and UTF-8 at once.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command/command_row.h"
#include "command/parsed_arguments.h"
#include "failure/expected.h"
#include "native/argument.h"

namespace tavixlist {

// Whether `text` asks for a command's help: "--help" or "-h".
bool IsHelpArgument(std::string_view text);

// Options may stand before or after the positional arguments, as "--name
// value" or "--name=value"; "--" ends the options. An unknown option, a
// repeated one or a missing value is a usage failure.
Expected<ParsedArguments> ParseArguments(std::span<const Argument> arguments, std::span<const CommandOption> known);

// The arguments of `command` parsed and counted against its row: too few or
// too many positional arguments, or an empty one that the row refuses so,
// are a usage failure. Asked for help, they are not counted.
Expected<ParsedArguments> ReadCommandLine(const Command &command, std::span<const Argument> arguments);

}  // namespace tavixlist
