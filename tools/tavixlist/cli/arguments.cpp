/*
 * Sorts a command's arguments into positional ones, options and a help request in one pass from
 * left to right, holding each option to the caller's table. Later lookups go by name over the
 * parsed options, and the pass uses the same lookup to refuse a repeat. The first mistake ends the
 * pass with a message and no result.
 */
#include "cli/arguments.h"

#include "text/text_display.h"

namespace tavixlist {
namespace {

const KnownOption *FindKnown(std::span<const KnownOption> known, std::string_view name) {
    for (const KnownOption &option : known) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// The part of a native argument behind "--name=", for an option's value.
NativePath NativeTail(const NativePath &whole, size_t skip) {
    // substr throws when its start lies past the end, so a native form shorter than the UTF-8 one
    // gives an empty value instead.
    return skip <= whole.size() ? whole.substr(skip) : NativePath{};
}

}  // namespace

// The pointer leads into `options` and lasts only while that vector is neither changed nor
// destroyed.
const Argument *ParsedArguments::Find(std::string_view name) const {
    for (const ParsedOption &option : options) {
        if (option.name == name) return &option.value;
    }
    return nullptr;
}

std::optional<ParsedArguments> ParseArguments(std::span<const Argument> arguments, std::span<const KnownOption> known,
                                              std::string &error) {
    ParsedArguments parsed;
    bool options_ended = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const Argument &argument = arguments[i];
        const std::string_view text = argument.text;
        if (options_ended || text.size() < 2 || text[0] != '-') {
            parsed.positional.push_back(argument);  // "-" alone is a name too
            continue;
        }
        if (text == "--") {
            options_ended = true;
            continue;
        }
        if (text == "--help" || text == "-h") {
            // Parsing goes on after a help request, so a mistake later in the line still fails.
            parsed.help = true;
            continue;
        }
        // Only the first '=' splits: "--list=a=b" gives the name "--list" and the value "a=b".
        const size_t equals = text.find('=');
        const std::string_view name = text.substr(0, equals);
        const KnownOption *known_option = FindKnown(known, name);
        if (known_option == nullptr) {
            error = "unknown option " + QuotedArgument(name);
            return std::nullopt;
        }
        if (parsed.Has(known_option->name)) {
            error = "option " + std::string(known_option->name) + " is given twice";
            return std::nullopt;
        }
        // The name views the table's characters, not the argument's, so the table has to outlive
        // the result.
        ParsedOption option{known_option->name, {}};
        if (!known_option->takes_value) {
            if (equals != std::string_view::npos) {
                error = "option " + std::string(known_option->name) + " takes no value";
                return std::nullopt;
            }
        } else if (equals != std::string_view::npos) {
            option.value.text = std::string(text.substr(equals + 1));
            // The same number of characters in both forms: the name is ASCII.
            option.value.native = NativeTail(argument.native, equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like: "--list --help" makes "--help"
            // the value, not a request.
            option.value = arguments[++i];
        } else {
            error = "option " + std::string(known_option->name) + " needs a value";
            return std::nullopt;
        }
        parsed.options.push_back(std::move(option));
    }
    return parsed;
}

}  // namespace tavixlist
