// The tool's command line: the command table, which command runs, help, and
// the last line of defence against faults.
#include <exception>
#include <new>

#include "command_line/arguments.h"
#include "command_line/command_help.h"
#include "command_line/tool.h"
#include "json/tool_identity.h"
#include "output/change_note.h"
#include "output/output.h"
#include "text/text_display.h"

// Each command's row and run, from the include folder of its own library.
#include "check_command.h"
#include "diff_command.h"
#include "encode_command.h"
#include "install_command.h"
#include "lint_command.h"
#include "remove_command.h"
#include "scan_command.h"
#include "set_command.h"
#include "show_command.h"
#include "test_command.h"
#include "version_command.h"

namespace tavixlist {
namespace {

Expected<int> RunHelp(const ParsedArguments &arguments);
Expected<int> RunToolVersion(const ParsedArguments &arguments);
const Command *FindCommand(std::string_view name);

constexpr PositionalArgument kHelpPositionals[] = {{"COMMAND", true}};

const Command kHelpCommand = {
    .name = "help",
    .run = RunHelp,
    .summary = "this text, or the help of one command",
    .positionals = kHelpPositionals,
    .takes = "extra argument {}: give one COMMAND",
    .about =
        "Prints the tool's help, or the help of COMMAND, as \"tavixlist COMMAND --help\"\n"
        "does.\n"
        "Exit status: 0 done, 2 bad arguments.\n",
};

const Command kToolVersionCommand = {
    .name = "--version",
    .run = RunToolVersion,
    .summary = "the tool's version",
    .takes = "--version takes no arguments",
    .about =
        "Prints the tool's name and version, and the file version of the\n"
        "TavixVersions.dll built with it.\n"
        "Exit status: 0 done, 2 bad arguments.\n",
    .listed = false,
};

// Adding a command is its header, row and run in its own folder, and its name here.
const Command *const kCommands[] = {
    &kCheckCommand, &kLintCommand, &kVersionCommand,     &kEncodeCommand, &kShowCommand,
    &kDiffCommand,  &kTestCommand, &kSetCommand,         &kRemoveCommand, &kInstallCommand,
    &kScanCommand,  &kHelpCommand, &kToolVersionCommand,
};

std::string OverallHelp() {
    std::string text = "usage: tavixlist COMMAND [ARGUMENTS]\n\n";
    text += kToolPurpose;
    text += "\ncommands:\n";
    // The summary in a column of its own, on the usage's line when it fits.
    constexpr size_t kColumn = 20;
    for (const Command *command : kCommands) {
        if (!command->listed) continue;
        const std::string line = "  " + UsageOf(*command);
        text += line;
        text += line.size() + 2 <= kColumn ? std::string(kColumn - line.size(), ' ') : "\n" + std::string(kColumn, ' ');
        text += command->summary;
        text += '\n';
    }
    text +=
        "\n"
        "\"tavixlist COMMAND --help\" tells more about each command; \"tavixlist --version\"\n"
        "gives the tool's version.\n";
    text += kToolExitStatuses;
    text += kWindowsNote;
    return text;
}

// "check, lint, ... and scan": the commands that help can explain, but help.
std::string CommandNames() {
    std::vector<std::string_view> names;
    for (const Command *command : kCommands) {
        if (command->listed && command != &kHelpCommand) names.push_back(command->name);
    }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

Expected<int> RunHelp(const ParsedArguments &arguments) {
    const Argument *name = arguments.Positional(0);
    if (name == nullptr) {
        WriteOut(OverallHelp());
        return kExitDone;
    }
    const Command *command = FindCommand(name->text);
    if (command == nullptr)
        return UsageFailure("no command " + QuotedArgument(name->text) + "; the commands are " + CommandNames());
    WriteOut(HelpOf(*command));
    return kExitDone;
}

Expected<int> RunToolVersion(const ParsedArguments &) {
    WriteOut(std::string(kToolName) + " " + kToolVersion + " (built with TavixVersions.dll " + kLibraryFileVersion +
             ")\n");
    return kExitDone;
}

// "tavixlist COMMAND: message" on standard error, and after a usage error the
// command's usage and where to read more; gives the failure's status.
int Report(const Command &command, const Failure &failure) {
    std::string text = "tavixlist " + std::string(command.name) + ": " + failure.message + "\n";
    if (failure.usage) {
        text += "usage: tavixlist " + UsageOf(command);
        text += "\n\"tavixlist ";
        text += &command == &kHelpCommand ? std::string("--help") : std::string(command.name) + " --help";
        text += "\" tells more.\n";
    }
    WriteErr(text);
    return failure.status;
}

// A command that needs Windows, in a build for another system: its help, or
// what to run instead.
int NeedsWindows(const Command &command, std::span<const Argument> arguments) {
    for (const Argument &argument : arguments) {
        if (argument.text == "--") break;
        if (IsHelpArgument(argument.text)) {
            WriteOut(HelpOf(command));
            return kExitDone;
        }
    }
    return Report(command, {"needs Windows: it asks TavixVersions.dll and the Windows version functions. Run "
                            "tavixlist.exe, which ships beside the library (under Wine on Linux); this build "
                            "offers every other command"});
}

// The command's arguments held to its row, then its run, its help, or the
// usage error.
int RunCommand(const Command &command, std::span<const Argument> arguments) {
    if (command.run == nullptr) return NeedsWindows(command, arguments);
    const Expected<ParsedArguments> parsed = ReadCommandLine(command, arguments);
    if (!parsed) return Report(command, parsed.failure());
    if (parsed->help) {
        WriteOut(HelpOf(command));
        return kExitDone;
    }
    const Expected<int> status = command.run(*parsed);
    return status ? *status : Report(command, status.failure());
}

int Dispatch(std::span<const Argument> arguments) {
    if (arguments.empty()) {
        WriteErr("tavixlist: no command given\n");
        WriteErr(OverallHelp());
        return kExitFailed;
    }
    const std::string_view first = arguments[0].text;
    // "tavixlist --help lint" as "tavixlist help lint".
    if (IsHelpArgument(first)) return RunCommand(kHelpCommand, arguments.subspan(1));
    if (const Command *command = FindCommand(first)) return RunCommand(*command, arguments.subspan(1));
    WriteErr("tavixlist: unknown command " + QuotedArgument(first) + "\n");
    WriteErr(OverallHelp());
    return kExitFailed;
}

const Command *FindCommand(std::string_view name) {
    for (const Command *command : kCommands) {
        if (name == command->name) return command;
    }
    return nullptr;
}

}  // namespace

std::span<const Command *const> ToolCommands() { return kCommands; }

int RunTool(std::span<const Argument> arguments) {
    try {
        return StatusAfterChange(FinishOutput(Dispatch(arguments)));
    } catch (const std::bad_alloc &) {
        WriteErr("tavixlist: out of memory\n");
    } catch (const std::exception &fault) {
        WriteErr(std::string("tavixlist: ") + fault.what() + "\n");
    } catch (...) {
        WriteErr("tavixlist: unexpected fault\n");
    }
    return StatusAfterChange(kExitFailed);
}

}  // namespace tavixlist
