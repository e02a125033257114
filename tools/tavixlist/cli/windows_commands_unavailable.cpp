// check, version and scan ask the Windows library and the Windows version
// functions; a build for another system says so.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "platform/output.h"

namespace tavixlist {
namespace {

int NeedsWindows(std::string_view command, std::span<const Argument> arguments) {
    for (const Argument &argument : arguments) {
        if (argument.text == "--") break;
        if (argument.text == "--help" || argument.text == "-h") {
            WriteOut(FindCommand(command)->help);
            return kExitYes;
        }
    }
    return Trouble(command, "needs Windows: it asks TavixVersions.dll and the Windows version functions. Run "
                            "tavixlist.exe, which ships beside the library (under Wine on Linux); this build offers "
                            "every other command");
}

}  // namespace

int RunCheck(std::span<const Argument> arguments) { return NeedsWindows("check", arguments); }
int RunVersion(std::span<const Argument> arguments) { return NeedsWindows("version", arguments); }
int RunScan(std::span<const Argument> arguments) { return NeedsWindows("scan", arguments); }

}  // namespace tavixlist
