// tavixlist install FILE [--to FOLDER] [--force] [--backup] [--timeout SECONDS]:
// the live list replaced in one step, after lint has passed the new one.
#include "install_command.h"

#include <cstdio>
#include <optional>

#include "base/owned.h"
#include "comparison/diff_report.h"
#include "durations/timeout_text.h"
#include "files/file_replace.h"
#include "files/list_loading.h"
#include "files/list_lock.h"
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
}  // namespace

Expected<int> RunInstall(const ParsedArguments &arguments) {
    const Argument &file = arguments.positional[0];

    const Argument *given_timeout = arguments.Find("--timeout");
    const Expected<unsigned> timeout = given_timeout ? ParseTimeout(given_timeout->text) : kDefaultTimeoutMs;
    if (!timeout) return UsageFailure(timeout.failure().message);
    ReplaceOptions options{*timeout, arguments.Has("--backup")};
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
    const std::string target_text = PathText(target);
    // Another keeper's install, set or remove of the live list is waited
    // for, within the same timeout.
    const Expected<ListLock> lock = ListLock::Take(target, options.timeout_ms);
    if (!lock) return Failure{lock.failure().message + "; the live list " + target_text + " is unchanged"};
    PreviousBytes previous;
    bool changed = false;
    options.changed_meanwhile = &changed;
    const Expected<Replaced> replaced = ReplaceFileAtomically(target, new_list.Raw(), options, &previous);
    if (!replaced && changed) return Failure{replaced.failure().message + "; nothing was installed"};
    if (!replaced) return Failure{replaced.failure().message + "; the live list " + target_text + " is unchanged"};
    NoteChangeMade();
    const bool backup_placed = replaced->backup_missed.empty();
    if (!backup_placed) WriteErr("tavixlist install: the new list is live, but " + replaced->backup_missed + "\n");
    const bool existed = previous.existed;
    const Expected<ListModel> old_list = existed ? ListModelOfBytes(std::move(previous.bytes)) : ListModel{};
    const bool compared = old_list.has_value();
    std::string report = "installed " + file.text + " as " + target_text + "\n";
    if (options.keep_backup && existed && backup_placed) {
        report += "kept the previous list as " + PathText(BackupPathOf(target)) + "\n";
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
