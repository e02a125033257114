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

#include "cli/argument.h"
#include "cli/command_row.h"

namespace tavixlist {

struct ParsedOption {
    std::string_view name;
    Argument value;  // empty for a switch
};

struct ParsedArguments {
    std::vector<Argument> positional;
    std::vector<ParsedOption> options;
    bool help = false;  // --help or -h anywhere before "--"

    // The option's value, or null when it was not given.
    const Argument *Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The optional positional argument at `index`, or null when not given.
    const Argument *Positional(size_t index) const { return index < positional.size() ? &positional[index] : nullptr; }
};

// Whether `text` asks for a command's help: "--help" or "-h".
bool IsHelpArgument(std::string_view text);

// Options may stand before or after the positional arguments, as "--name
// value" or "--name=value"; "--" ends the options. An unknown option, a
// repeated one or a missing value gives nothing and a message in `error`.
std::optional<ParsedArguments> ParseArguments(std::span<const Argument> arguments, std::span<const CommandOption> known,
                                              std::string &error);

// The arguments of `command` parsed and counted against its row: too few or
// too many positional arguments, or an empty one that the row refuses so,
// give nothing and the message in `error`. Asked for help, they are not
// counted.
std::optional<ParsedArguments> ReadCommandLine(const Command &command, std::span<const Argument> arguments,
                                               std::string &error);

}  // namespace tavixlist
