/*
 * Splits a command's arguments into options and positional ones, then holds them to the command's
 * row. ReadCommandLine is the full path: ParseArguments does the splitting and refuses malformed
 * options, then the positional arguments are counted, and EmptyRefused looks for empty values
 * last. The first problem met ends the work with a usage failure, and a request for help skips the
 * checks that follow the parsing.
 */
#include "command_line/arguments.h"

#include "text/text_display.h"

namespace tavixlist {
namespace {

// The pointer returned points into `known`, so it lasts only as long as the caller's options do.
const CommandOption *FindKnown(std::span<const CommandOption> known, std::string_view name) {
    for (const CommandOption &option : known) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// The part of a native argument after "--name=", for an option's value.
NativePath NativeTail(const NativePath &whole, size_t skip) {
    // substr throws when `skip` lies beyond the end, hence the test; `skip` equal to the size
    // gives an empty value.
    return skip <= whole.size() ? whole.substr(skip) : NativePath{};
}

// 'refused NAME "": an empty name' for the first argument given empty that
// the row refuses so; nothing when there is none.
std::string EmptyRefused(const Command &command, const ParsedArguments &parsed) {
    constexpr std::string_view kWhy = " \"\": an empty name";
    // Both bounds are needed: optional arguments may be left out, so fewer may be given than the
    // row names.
    for (size_t i = 0; i < parsed.positional.size() && i < command.positionals.size(); ++i) {
        const PositionalArgument &positional = command.positionals[i];
        if (positional.nonempty && parsed.positional[i].text.empty())
            return "refused " + std::string(positional.name) + std::string(kWhy);
    }
    for (const ParsedOption &given : parsed.options) {
        const CommandOption *option = FindKnown(command.options, given.name);
        if (option != nullptr && option->nonempty && given.value.text.empty())
            return "refused " + std::string(option->name) + " " + std::string(option->value) + std::string(kWhy);
    }
    return {};
}

}  // namespace

bool IsHelpArgument(std::string_view text) { return text == "--help" || text == "-h"; }

Expected<ParsedArguments> ParseArguments(std::span<const Argument> arguments, std::span<const CommandOption> known) {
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
        // Parsing goes on after a help request, so a bad option beside it is still a usage
        // failure.
        if (IsHelpArgument(text)) {
            parsed.help = true;
            continue;
        }
        // Without "=", find gives npos and substr takes the whole text as the name. "--list=a.txt"
        // has it at 6: the name is "--list" and the value starts at 7.
        const size_t equals = text.find('=');
        const std::string_view name = text.substr(0, equals);
        const CommandOption *known_option = FindKnown(known, name);
        if (known_option == nullptr) {
            return UsageFailure("unknown option " + QuotedArgument(name));
        }
        // Looked up by the row's name, so "--list a" followed by "--list=b" counts as a repeat.
        if (parsed.Has(known_option->name)) {
            return UsageFailure("option " + std::string(known_option->name) + " is given twice");
        }
        ParsedOption option{known_option->name, {}};
        if (!known_option->takes_value()) {
            if (equals != std::string_view::npos) {
                return UsageFailure("option " + std::string(known_option->name) + " takes no value");
            }
        } else if (equals != std::string_view::npos) {
            option.value.text = std::string(text.substr(equals + 1));
            // The same number of characters in both forms: the name is ASCII.
            option.value.native = NativeTail(argument.native, equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is the value whatever it looks like, even "--" or "--help"; the
            // increment keeps the loop from reading it again.
            option.value = arguments[++i];
        } else {
            return UsageFailure("option " + std::string(known_option->name) + " needs a value");
        }
        parsed.options.push_back(std::move(option));
    }
    return parsed;
}

Expected<ParsedArguments> ReadCommandLine(const Command &command, std::span<const Argument> arguments) {
    Expected<ParsedArguments> parsed = ParseArguments(arguments, command.options);
    // This comes before the counting, so that help can be had without the required arguments.
    if (!parsed || parsed->help) return parsed;
    size_t required = 0;
    for (const PositionalArgument &positional : command.positionals) required += positional.optional ? 0 : 1;
    if (parsed->positional.size() > command.positionals.size()) {
        const std::string extra = QuotedArgument(parsed->positional[command.positionals.size()].text);
        const std::string_view takes = command.takes;
        const size_t mark = takes.find("{}");
        // A "{}" in `takes` is replaced by the first surplus argument; without one, the argument
        // is named after the text.
        return UsageFailure(mark != std::string_view::npos
                    ? std::string(takes.substr(0, mark)) + extra + std::string(takes.substr(mark + 2))
                    : std::string(takes) + ": " + extra + " is one too many");
    }
    if (parsed->positional.size() < required) {
        return UsageFailure(command.missing.empty() ? "give " + std::string(command.takes) : std::string(command.missing));
    }
    if (std::string refused = EmptyRefused(command, *parsed); !refused.empty()) return UsageFailure(std::move(refused));
    return parsed;
}

}  // namespace tavixlist
