// tavixlist install FILE [--to FOLDER] [--force] [--backup] [--timeout SECONDS]:
// the live list replaced in one step, after lint has passed the new one.
#include <cstdio>
#include <optional>

#include "base/owned.h"
#include "command/commands.h"
#include "comparison/list_diff.h"
#include "files/file_replace.h"
#include "files/file_replace_steps.h"
#include "files/list_loading.h"
#include "linting/lint_report.h"
#include "linting/list_lint.h"
#include "list_model/list_model.h"
#include "live_list_folder.h"
#include "output/change_note.h"
#include "output/output.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr int kExitInstalled = 0;
constexpr int kExitLintErrors = 1;
constexpr unsigned kDefaultTimeoutMs = 10000;
constexpr unsigned kLongestTimeoutMs = 24u * 60 * 60 * 1000;

// "10", "0.5", "2.25": seconds to milliseconds, up to a day; nothing else.
std::optional<unsigned> ParseTimeout(std::string_view text) {
    unsigned long long ms = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        ms = ms * 10 + static_cast<unsigned>(text[i] - '0');
        if (ms > kLongestTimeoutMs) return std::nullopt;
    }
    if (i == 0) return std::nullopt;
    ms *= 1000;
    if (i < text.size() && text[i] == '.') {
        unsigned scale = 100;
        size_t digits = 0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            ms += static_cast<unsigned>(text[i] - '0') * scale;
            scale /= 10;
        }
        if (digits == 0) return std::nullopt;
    }
    if (i != text.size() || ms > kLongestTimeoutMs) return std::nullopt;
    return static_cast<unsigned>(ms);
}

}  // namespace

Expected<int> RunInstall(const ParsedArguments &arguments) {
    const Argument &file = arguments.positional[0];

    ReplaceOptions options{kDefaultTimeoutMs, arguments.Has("--backup")};
    if (const Argument *timeout = arguments.Find("--timeout")) {
        const std::optional<unsigned> ms = ParseTimeout(timeout->text);
        if (!ms)
            return UsageFailure("bad timeout " + QuotedArgument(timeout->text) + ": seconds from 0 to 86400");
        options.timeout_ms = *ms;
    }
    NativePath folder;
    if (const Argument *to = arguments.Find("--to")) {
        folder = to->native;
    } else {
        Expected<NativePath> beside_library = DefaultListFolder();
        if (!beside_library) return std::move(beside_library).failure();
        folder = std::move(*beside_library);
    }
    if (const Expected<void> reads = LibraryReadsListIn(folder); !reads)
        return Failure{reads.failure().message + "; nothing was installed"};

    // The bytes that lint passes are the bytes installed: FILE is read once,
    // into the list model that lint judges, through a handle that no writer
    // may share on Windows. A device would read as an empty list, which makes
    // every application compatible.
    ListModel new_list;
    {
        Expected<ListModel> loaded = LoadList(file, {.writers = Writers::kDenied});
        if (!loaded) return std::move(loaded).failure();
        new_list = std::move(*loaded);
        const LintResult lint = LintModel(new_list);
        if (!lint.findings.empty()) WriteErr(LintReportText(file.text, lint));
        if (lint.errors > 0 && !arguments.Has("--force")) {
            WriteErr("tavixlist install: " + file.text +
                     " has errors, so the live list was left as it is; "
                     "--force installs it all the same\n");
            return kExitLintErrors;
        }
    }

    // The live list as it was, for the report of what changed, read just
    // before it is replaced; none is an empty list.
    const NativePath target = ListPathIn(folder);
    const std::string target_text = replace_steps::PathText(target);
    PreviousBytes previous;
    const Expected<Replaced> replaced = ReplaceFileAtomically(target, new_list.Raw(), options, &previous);
    if (!replaced) return Failure{replaced.failure().message + "; the live list " + target_text + " is unchanged"};
    NoteChangeMade();
    const bool backup_placed = replaced->backup_missed.empty();
    if (!backup_placed) WriteErr("tavixlist install: the new list is live, but " + replaced->backup_missed + "\n");
    const bool existed = previous.existed;
    const Expected<ListModel> old_list = existed ? BuildListModel(std::move(previous.bytes)) : ListModel{};
    const bool compared = old_list.has_value();
    std::string report = "installed " + file.text + " as " + target_text + "\n";
    if (options.keep_backup && existed && backup_placed) {
        report += "kept the previous list as " + replace_steps::PathText(BackupPathOf(target)) + "\n";
    }
    if (!compared) {
        // Installing a mended list over one the library cannot read is what install is for.
        report += "the list it replaced cannot be read as the library reads it (" + old_list.failure().message +
                  "), so what changed is not told\n";
    } else {
        report +=
            DiffReportText(existed ? target_text : std::string("no list"), file.text, DiffLists(*old_list, new_list));
    }
    WriteOut(report);
    return backup_placed ? kExitInstalled : kExitChangedIncompletely;
}

}  // namespace tavixlist
