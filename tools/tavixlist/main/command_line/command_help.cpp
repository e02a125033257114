/*
 * Writes a command's usage line and its full help from the command's row. HelpOf puts the line
 * from UsageOf first, then the prose, the aligned entries from ArgumentsPart and the notes.
 * OptionLabel serves both the usage line and the entries, so an option reads the same in each.
 */
#include "command_line/command_help.h"

#include <algorithm>
#include <vector>

#include "text/help_entry.h"

namespace tavixlist {
namespace {

// "--list FILE", or "--json".
std::string OptionLabel(const CommandOption &option) {
    std::string label(option.name);
    if (option.takes_value()) {
        label += ' ';
        label += option.value;
    }
    return label;
}

std::string ArgumentsPart(const Command &command) {
    std::vector<std::pair<std::string, std::string_view>> entries;
    for (const PositionalArgument &positional : command.positionals) {
        // An argument without help text gets no entry here, though UsageOf still shows it.
        if (!positional.help.empty()) entries.emplace_back(std::string(positional.name), positional.help);
    }
    for (const CommandOption &option : command.options) {
        if (!option.help.empty()) entries.emplace_back(OptionLabel(option), option.help);
    }
    size_t widest = 0;
    for (const auto &entry : entries) widest = std::max(widest, entry.first.size());
    const size_t column = 2 + widest + 2;
    std::string out;
    for (const auto &[label, help] : entries) AppendHelpEntry(out, label, help, column);
    return out;
}

}  // namespace

std::string UsageOf(const Command &command) {
    std::string usage(command.name);
    for (const PositionalArgument &positional : command.positionals) {
        usage += positional.optional ? " [" : " ";
        usage += positional.name;
        if (positional.optional) usage += ']';
    }
    for (size_t i = 0; i < command.options.size(); ++i) {
        const CommandOption &option = command.options[i];
        usage += option.or_previous ? " | " : " [";
        usage += OptionLabel(option);
        // The bracket stays open while the next option is an alternative to this one: "--json"
        // followed by "--format FORMAT" with `or_previous` gives " [--json | --format FORMAT]".
        // The first option must not have `or_previous` set, as no bracket would be open yet.
        if (i + 1 == command.options.size() || !command.options[i + 1].or_previous) usage += ']';
    }
    return usage;
}

std::string HelpOf(const Command &command) {
    std::string help = "usage: tavixlist " + UsageOf(command) + "\n";
    std::string about(command.about);
    if (command.details != nullptr) about += command.details();
    for (const std::string &part : {about, ArgumentsPart(command), std::string(command.notes)}) {
        // Skipping empty parts avoids stray blank lines.
        if (!part.empty()) help += "\n" + part;
    }
    if (command.needs_windows) help += kWindowsNote;
    return help;
}

}  // namespace tavixlist
