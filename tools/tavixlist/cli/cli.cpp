// The tool's command line: which command runs, help, and the last line of
// defence against faults.
#include <exception>
#include <new>

#include "cli/commands.h"
#include "cli/help_text.h"
#include "platform/output.h"

namespace tavixlist {
namespace {

struct Command {
    std::string_view name;
    int (*run)(std::span<const Argument>);
};
constexpr Command kCommands[] = {
    {"check", RunCheck}, {"lint", RunLint}, {"version", RunVersion}, {"encode", RunEncode}};

bool IsHelp(std::string_view text) { return text == "--help" || text == "-h" || text == "help"; }

int Dispatch(std::span<const Argument> arguments) {
    if (arguments.empty()) {
        WriteErr("tavixlist: no command given\n");
        WriteErr(OverallHelp());
        return kExitTrouble;
    }
    const std::string_view first = arguments[0].text;
    if (IsHelp(first)) {
        if (arguments.size() == 1) {
            WriteOut(OverallHelp());
            return kExitYes;
        }
        const char *help = CommandHelp(arguments[1].text);
        if (help == nullptr || arguments.size() > 2) {
            return UsageError("help", "no command " + arguments[1].text + "; the commands are check, lint, version "
                                                                           "and encode");
        }
        WriteOut(help);
        return kExitYes;
    }
    for (const Command &command : kCommands) {
        if (first == command.name) return command.run(arguments.subspan(1));
    }
    WriteErr("tavixlist: unknown command " + std::string(first) + "\n");
    WriteErr(OverallHelp());
    return kExitTrouble;
}

}  // namespace

int UsageError(std::string_view command, const std::string &message) {
    std::string text = "tavixlist " + std::string(command) + ": " + message + "\n";
    text += CommandUsage(command);
    text += "\n\"tavixlist ";
    text += command == "help" ? std::string("--help") : std::string(command) + " --help";
    text += "\" tells more.\n";
    WriteErr(text);
    return kExitTrouble;
}

std::optional<ParsedArguments> ParseCommand(std::string_view command, std::span<const Argument> arguments,
                                            std::span<const KnownOption> known, int *status) {
    std::string error;
    std::optional<ParsedArguments> parsed = ParseArguments(arguments, known, error);
    if (!parsed) {
        *status = UsageError(command, error);
        return std::nullopt;
    }
    if (parsed->help) {
        WriteOut(CommandHelp(command));
        *status = kExitYes;
        return std::nullopt;
    }
    return parsed;
}

int Trouble(std::string_view command, const std::string &message) {
    WriteErr("tavixlist " + std::string(command) + ": " + message + "\n");
    return kExitTrouble;
}

int RunTool(std::span<const Argument> arguments) {
    try {
        return Dispatch(arguments);
    } catch (const std::bad_alloc &) {
        WriteErr("tavixlist: out of memory\n");
    } catch (const std::exception &fault) {
        WriteErr(std::string("tavixlist: ") + fault.what() + "\n");
    } catch (...) {
        WriteErr("tavixlist: unexpected fault\n");
    }
    return kExitTrouble;
}

}  // namespace tavixlist
