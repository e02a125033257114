// tavixlist diff OLD NEW [--json]
#include "cli/commands.h"
#include "keeper/list_diff.h"
#include "keeper/list_input.h"
#include "platform/output.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr KnownOption kOptions[] = {{"--json", false}};

}  // namespace

int RunDiff(std::span<const Argument> arguments) {
    int status = kExitTrouble;
    const std::optional<ParsedArguments> parsed = ParseCommand("diff", arguments, kOptions, &status);
    if (!parsed) return status;
    if (parsed->positional.size() > 2) return OneTooMany("diff", "two lists, OLD and NEW", parsed->positional[2]);

    if (parsed->positional.size() != 2) return UsageError("diff", "give two lists, OLD and NEW");
    const Argument &old_file = parsed->positional[0];
    const Argument &new_file = parsed->positional[1];
    ListModel old_list;
    ListModel new_list;
    if (!LoadList("diff", old_file, old_list, &status) || !LoadList("diff", new_file, new_list, &status)) return status;

    const std::vector<NameDiff> diffs = DiffLists(old_list, new_list);
    WriteOut(parsed->Has("--json") ? DiffReportJson(old_file.text, new_file.text, diffs)
                                   : DiffReportText(old_file.text, new_file.text, diffs));
    return diffs.empty() ? kExitYes : kExitNo;
}

}  // namespace tavixlist
