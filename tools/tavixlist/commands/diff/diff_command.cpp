// tavixlist diff OLD NEW [--json]
#include "diff_command.h"

#include <filesystem>
#include <future>
#include <system_error>

#include "comparison/diff_report.h"
#include "files/list_loading.h"
#include "output/output.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr int kExitSameAnswers = 0;
constexpr int kExitAnswersChange = 1;

// Lists of this many bytes together are read on two threads at once; a
// thread costs more than smaller ones take to read.
constexpr uintmax_t kTwoThreadsFrom = uintmax_t{4} << 20;

uintmax_t SizeOf(const Argument &file) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(std::filesystem::path(file.native), error);
    return error ? 0 : size;
}

}  // namespace

Expected<int> RunDiff(const ParsedArguments &arguments) {
    const Argument &old_file = arguments.positional[0];
    const Argument &new_file = arguments.positional[1];
    // NEW is read beside OLD when both are large; where no thread can start
    // it is read after OLD, and the failure of OLD is told first, as when
    // they are read in turn.
    const auto load_new = [&new_file] { return LoadList(new_file); };
    std::future<Expected<ListModel>> new_loading;
    if (SizeOf(old_file) + SizeOf(new_file) >= kTwoThreadsFrom) {
        try {
            new_loading = std::async(std::launch::async, load_new);
        } catch (const std::system_error &) {
        }
    }
    if (!new_loading.valid()) new_loading = std::async(std::launch::deferred, load_new);
    Expected<ListModel> old_list = LoadList(old_file);
    if (!old_list) return std::move(old_list).failure();
    Expected<ListModel> new_list = new_loading.get();
    if (!new_list) return std::move(new_list).failure();

    const std::vector<NameDiff> diffs = DiffLists(*old_list, *new_list);
    WriteOut(arguments.Has("--json") ? DiffReportJson(old_file.text, new_file.text, diffs)
                                     : DiffReportText(old_file.text, new_file.text, diffs));
    return diffs.empty() ? kExitSameAnswers : kExitAnswersChange;
}

}  // namespace tavixlist
