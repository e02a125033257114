// tavixlist diff OLD NEW [--json]
#include "cli/commands.h"
#include "keeper/list_diff.h"
#include "keeper/list_input.h"
#include "platform/output.h"
#include "text/text_display.h"

namespace tavixlist {

int RunDiff(const ParsedArguments &arguments) {
    // Returned when a list cannot be loaded; LoadList gets its address.
    int status = kExitTrouble;

    const Argument &old_file = arguments.positional[0];
    const Argument &new_file = arguments.positional[1];
    ListModel old_list;
    ListModel new_list;
    // The || stops at the first failure, so NEW is not loaded when OLD cannot be.
    if (!LoadList("diff", old_file, old_list, &status) || !LoadList("diff", new_file, new_list, &status)) return status;

    // The diffs point to names inside both lists, which must outlive the report.
    const std::vector<NameDiff> diffs = DiffLists(old_list, new_list);
    WriteOut(arguments.Has("--json") ? DiffReportJson(old_file.text, new_file.text, diffs)
                                     : DiffReportText(old_file.text, new_file.text, diffs));
    // A difference is a result, not trouble, and has its own exit status.
    return diffs.empty() ? kExitYes : kExitNo;
}

}  // namespace tavixlist
