// A command's arguments as the tool hands them to its run: already held to
// the command's row.
#pragma once

#include <string_view>
#include <vector>

#include "native/argument.h"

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
    const Argument *Find(std::string_view name) const {
        for (const ParsedOption &option : options) {
            if (option.name == name) return &option.value;
        }
        return nullptr;
    }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The optional positional argument at `index`, or null when not given.
    const Argument *Positional(size_t index) const { return index < positional.size() ? &positional[index] : nullptr; }
};

}  // namespace tavixlist
