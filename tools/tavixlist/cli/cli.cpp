// The tool's command line: the command table, which command runs, help, and
// the last line of defence against faults.
#include <cstring>
#include <exception>
#include <new>

#include "cli/commands.h"
#include "lint/rules_help.h"
#include "platform/output.h"
#include "text/text_display.h"
#include "version/tool_identity.h"

namespace tavixlist {
namespace {

// Declared ahead of kCommands, whose last row holds its address; the body in turn needs the
// finished table, through FindCommand and CommandNames.
int RunHelp(std::span<const Argument> arguments);

constexpr char kHelpHelp[] =
    "usage: tavixlist help [COMMAND]\n"
    "\n"
    "Prints the tool's help, or the help of COMMAND, as \"tavixlist COMMAND --help\"\n"
    "does.\n"
    "Exit status: 0 done, 2 bad arguments.\n";

// Adding a command is one row here, its run and its help in its own folder.
constexpr Command kCommands[] = {
    {"check", RunCheck, kCheckHelp, "what TavixVersions.dll answers for the executable PATH, and why"},
    {"lint", RunLint, kLintHelp, "every line of the list FILE that the library would skip or misread", LintRulesHelp},
    {"version", RunVersion, kVersionHelp, "the file version that the library reads from PATH"},
    {"encode", RunEncode, kEncodeHelp, "the packed hexadecimal form of a version, as bounds are written"},
    {"show", RunShow, kShowHelp, "each name of the list LIST: its bounds and deciding line, as the library sees them"},
    {"diff", RunDiff, kDiffHelp, "the names and versions whose answers differ between the lists OLD and NEW"},
    {"test", RunTest, kTestHelp, "decide each case of CASES on the list LIST with the library's own code"},
    {"set", RunSet, kSetHelp, "set the bounds of NAME in the list LIST, changing nothing else"},
    {"remove", RunRemove, kRemoveHelp, "remove every line of NAME from the list LIST"},
    {"install", RunInstall, kInstallHelp, "make the list FILE the live one in one step, after lint"},
    {"scan", RunScan, kScanHelp, "what TavixVersions.dll answers for every program under FOLDER, and why"},
    {"help", RunHelp, kHelpHelp, "this text, or the help of one command"},
};

// UsageOf cuts this off by length without comparing, so the first line of a row's help has to
// begin with exactly these characters.
constexpr std::string_view kUsagePrefix = "usage: tavixlist ";

// What "COMMAND --help" prints.
std::string HelpText(const Command &command) {
    std::string help(command.help);
    if (command.details != nullptr) {
        help += '\n';  // appended apart: GCC 12 sees a false overlap in "\n" + text
        help += command.details();
    }
    return help;
}

// "lint FILE [--json]": the first line of the command's help, after the prefix.
std::string_view UsageOf(const Command &command) {
    // strcspn gives the whole length when there is no newline, so a help of one line works too.
    const std::string_view usage(command.help, std::strcspn(command.help, "\n"));
    // Capping the start at the line's length keeps substr from throwing on a line shorter than the
    // prefix.
    return usage.substr(std::min(usage.size(), kUsagePrefix.size()));
}

std::string OverallHelp() {
    std::string text =
        "usage: tavixlist COMMAND [ARGUMENTS]\n"
        "\n"
        "Explains what TavixVersions.dll answers for an application, and finds the\n"
        "lines of an IncompatibleApps.list that the library would skip or misread.\n"
        "\n"
        "commands:\n";
    // The summary in a column of its own, on the usage's line when it fits.
    constexpr size_t kColumn = 20;
    for (const Command &command : kCommands) {
        const std::string line = "  " + std::string(UsageOf(command));
        text += line;
        // At least two spaces part usage and summary. "  help [COMMAND]" has 16 characters, and 16
        // + 2 fits in 20, so 4 spaces follow; a line of 19 does not fit, and its summary goes on
        // the next line, indented by 20.
        text += line.size() + 2 <= kColumn ? std::string(kColumn - line.size(), ' ') : "\n" + std::string(kColumn, ' ');
        text += command.summary;
        text += '\n';
    }
    text +=
        "\n"
        "\"tavixlist COMMAND --help\" tells more about each command; \"tavixlist --version\"\n"
        "gives the tool's version.\n"
        "Exit status: 0 compatible, clean or done; 1 incompatible, errors found or no\n"
        "version; 2 bad arguments, a file that cannot be read, or a fault.\n" TAVIXLIST_WINDOWS_NOTE;
    return text;
}

// "check, lint, version and encode": the commands that help can explain.
std::string CommandNames() {
    std::string names;
    // With 12 rows kCount is 11, so " and " comes before the name at index 10. The list is right
    // only while help stays the last row.
    constexpr size_t kCount = std::size(kCommands) - 1;  // help itself is last
    for (size_t i = 0; i < kCount; ++i) {
        if (i > 0) names += i + 1 == kCount ? " and " : ", ";
        names += kCommands[i].name;
    }
    return names;
}

bool IsHelp(std::string_view text) { return text == "--help" || text == "-h" || text == "help"; }

// Dispatch comes here for "help", "--help" and "-h" alike, so "tavixlist --help lint" prints the
// help of lint.
int RunHelp(std::span<const Argument> arguments) {
    if (arguments.empty()) {
        WriteOut(OverallHelp());
        return kExitYes;
    }
    const std::string &name = arguments[0].text;
    if (arguments.size() > 1) {
        return UsageError("help", "extra argument " + QuotedArgument(arguments[1].text) + ": give one COMMAND");
    }
    // An option spelling in this place asks about help itself; the table's names hold no dashes,
    // so looking it up would find nothing.
    const Command *command = name == "--help" || name == "-h" ? FindCommand("help") : FindCommand(name);
    if (command == nullptr)
        return UsageError("help", "no command " + QuotedArgument(name) + "; the commands are " + CommandNames());
    WriteOut(HelpText(*command));
    return kExitYes;
}

// Help words and "--version" are tried before the table. Help that was asked for goes through
// WriteOut with kExitYes; the same text after a missing or unknown command goes through WriteErr
// with kExitTrouble, so that it does not pass for a result.
int Dispatch(std::span<const Argument> arguments) {
    if (arguments.empty()) {
        WriteErr("tavixlist: no command given\n");
        WriteErr(OverallHelp());
        return kExitTrouble;
    }
    const std::string_view first = arguments[0].text;
    if (IsHelp(first)) return RunHelp(arguments.subspan(1));
    if (first == "--version") {
        if (arguments.size() > 1) return UsageError("help", "--version takes no arguments");
        WriteOut(std::string(kToolName) + " " + kToolVersion + " (built with TavixVersions.dll " + kLibraryFileVersion +
                 ")\n");
        return kExitYes;
    }
    // subspan(1) drops the command's own name, so a run sees only what follows it.
    if (const Command *command = FindCommand(first)) return command->run(arguments.subspan(1));
    WriteErr("tavixlist: unknown command " + QuotedArgument(first) + "\n");
    WriteErr(OverallHelp());
    return kExitTrouble;
}

}  // namespace

// Names match exactly, case included. The pointer leads into the static table and stays valid for
// the whole run.
const Command *FindCommand(std::string_view name) {
    for (const Command &command : kCommands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

// Takes a name that the table lacks too, and then gives the general usage line. For a known
// command the first help line is printed whole, with the prefix that UsageOf removes.
int UsageError(std::string_view command, const std::string &message) {
    const Command *found = FindCommand(command);
    std::string text = "tavixlist " + std::string(command) + ": " + message + "\n";
    text += found != nullptr ? std::string(found->help, std::strcspn(found->help, "\n"))
                             : std::string("usage: tavixlist COMMAND [ARGUMENTS]");
    text += "\n\"tavixlist ";
    // For help the pointer is to "tavixlist --help", the overall text, not to "tavixlist help
    // --help".
    text += command == "help" ? std::string("--help") : std::string(command) + " --help";
    text += "\" tells more.\n";
    WriteErr(text);
    return kExitTrouble;
}

// An empty result means that the command is over and the caller should return `*status`:
// kExitTrouble after a bad argument, kExitYes after help was printed. On success `*status` is not
// written.
std::optional<ParsedArguments> ParseCommand(std::string_view command, std::span<const Argument> arguments,
                                            std::span<const KnownOption> known, int *status) {
    std::string error;
    std::optional<ParsedArguments> parsed = ParseArguments(arguments, known, error);
    // Tested before the help request, so "--help" beside an unknown option reports the option.
    if (!parsed) {
        *status = UsageError(command, error);
        return std::nullopt;
    }
    if (parsed->help) {
        // The lookup is dereferenced unchecked, so `command` has to be a name from kCommands.
        WriteOut(HelpText(*FindCommand(command)));
        *status = kExitYes;
        return std::nullopt;
    }
    return parsed;
}

int OneTooMany(std::string_view command, std::string_view takes, const Argument &extra) {
    return UsageError(command, std::string(takes) + ": " + QuotedArgument(extra.text) + " is one too many");
}

// Leaves out the usage that UsageError adds, for failures that are not about how the command line
// was written.
int Trouble(std::string_view command, const std::string &message) {
    WriteErr("tavixlist " + std::string(command) + ": " + message + "\n");
    return kExitTrouble;
}

// FinishOutput runs inside the try block, so a fault while output is being finished also ends in a
// message and kExitTrouble. The bad_alloc handler has to stand before the one for std::exception,
// its base, or it would never be chosen.
int RunTool(std::span<const Argument> arguments) {
    try {
        return FinishOutput(Dispatch(arguments));
    } catch (const std::bad_alloc &) {
        // Nothing is joined to this message, as memory has just run out.
        WriteErr("tavixlist: out of memory\n");
    } catch (const std::exception &fault) {
        WriteErr(std::string("tavixlist: ") + fault.what() + "\n");
    } catch (...) {
        WriteErr("tavixlist: unexpected fault\n");
    }
    return kExitTrouble;
}

}  // namespace tavixlist
