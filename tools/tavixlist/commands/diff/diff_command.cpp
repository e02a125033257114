// tavixlist diff OLD NEW [--json]
#include "diff_command.h"

#include "comparison/diff_report.h"
#include "files/list_loading.h"
#include "output/output.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr int kExitSameAnswers = 0;
constexpr int kExitAnswersChange = 1;

}  // namespace

Expected<int> RunDiff(const ParsedArguments &arguments) {
    const Argument &old_file = arguments.positional[0];
    const Argument &new_file = arguments.positional[1];
    Expected<ListModel> old_list = LoadList(old_file);
    if (!old_list) return std::move(old_list).failure();
    Expected<ListModel> new_list = LoadList(new_file);
    if (!new_list) return std::move(new_list).failure();

    const std::vector<NameDiff> diffs = DiffLists(*old_list, *new_list);
    WriteOut(arguments.Has("--json") ? DiffReportJson(old_file.text, new_file.text, diffs)
                                     : DiffReportText(old_file.text, new_file.text, diffs));
    return diffs.empty() ? kExitSameAnswers : kExitAnswersChange;
}

}  // namespace tavixlist
