// One command of the tool, declared once: its name, its positional
// arguments, its options and its prose. Its usage line, the arguments part of
// its help, and the usage errors about its arguments are all made from here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "command/parsed_arguments.h"
#include "failure/expected.h"

// The run of a command that needs Windows; a build for another system has
// none, and says so when the command is asked for.
#ifdef _WIN32
#define TAVIXLIST_WINDOWS_RUN(run) run
#else
#define TAVIXLIST_WINDOWS_RUN(run) nullptr
#endif

namespace tavixlist {

struct PositionalArgument {
    std::string_view name = {};  // "LIST", as the usage writes it
    bool optional = false;       // written [NAME]; only the last ones may be
    std::string_view help = {};  // its line in the help; none leaves it out
    // Refused when given empty: the name of a file, a folder or a program,
    // which an empty text would not name (to Windows, "" joined to a name
    // is the root of the current drive).
    bool nonempty = false;
};

struct CommandOption {
    std::string_view name = {};   // with its dashes: "--list"
    std::string_view value = {};  // "FILE", as the usage writes it; none for a switch
    std::string_view help = {};   // its entry in the help, wrapped there
    // Written in one bracket with the option before it: [--min V | --no-min].
    bool or_previous = false;
    // Its value refused when empty, as a positional argument's can be.
    bool nonempty = false;

    bool takes_value() const { return !value.empty(); }
};

struct Command {
    std::string_view name = {};
    // Given the arguments already checked against this row, it gives its
    // exit status or its failure. Null for a command that needs Windows, in a
    // build for another system.
    Expected<int> (*run)(const ParsedArguments &arguments) = nullptr;
    // Its line in the tool's own help.
    std::string_view summary = {};
    std::span<const PositionalArgument> positionals = {};
    std::span<const CommandOption> options = {};
    // The usage error for too few positional arguments; none gives "give "
    // and `takes`.
    std::string_view missing = {};
    // What it takes, for the usage error about an argument too many: "a LIST
    // and a NAME" gives 'a LIST and a NAME: "x" is one too many'. A "{}" in
    // it stands for the quoted argument instead.
    std::string_view takes = {};
    // The help: the usage, this prose, the arguments, then `notes`, each
    // part after an empty line. `details` adds text made at run time after
    // `about`, such as a table of rules.
    std::string_view about = {};
    std::string (*details)() = nullptr;
    std::string_view notes = {};
    bool needs_windows = false;  // a build for another system says so in the help
    bool listed = true;          // in the tool's own help and its list of commands
};

}  // namespace tavixlist
