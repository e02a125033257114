// Taking a command's arguments apart: positional arguments and options.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/argument.h"

namespace tavixlist {

struct KnownOption {
    std::string_view name;  // with its dashes: "--list"
    bool takes_value;
};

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
};

// Options may stand before or after the positional arguments, as "--name
// value" or "--name=value"; "--" ends the options. An unknown option, a
// repeated one or a missing value gives nothing and a message in `error`.
std::optional<ParsedArguments> ParseArguments(std::span<const Argument> arguments, std::span<const KnownOption> known,
                                              std::string &error);

}  // namespace tavixlist
