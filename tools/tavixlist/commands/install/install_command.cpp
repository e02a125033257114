// tavixlist install FILE [--to FOLDER] [--force] [--backup] [--timeout SECONDS]:
// the live list replaced in one step, after lint has passed the new one.
#include "install_command.h"

#include <cstdio>
#include <filesystem>
#include <future>
#include <exception>
#include <optional>
#include <system_error>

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

// Lists of this many bytes together are worth a second thread: the live list
// read ahead beside FILE and its lint, and the answers compared while the
// new list is written.
constexpr uintmax_t kTwoThreadsFrom = uintmax_t{4} << 20;

uintmax_t SizeOf(const NativePath &path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(std::filesystem::path(path), error);
    return error ? 0 : size;
}

// The live list read ahead, before the lock is taken: its model, and the
// identity of the file read. It stands for the live list only if, once the
// lock is held, the live list is still that file as it was read; else the
// live list is read again as it is replaced, as without it.
struct ReadAhead {
    std::optional<ListModel> model;
    FileIdentity identity;
};

ReadAhead ReadLiveAhead(const NativePath &target) {
    ReadAhead ahead;
    try {
        Expected<ListModel> model = LoadList(target, std::string(), {.identity = &ahead.identity});
        if (model) ahead.model = std::move(*model);
    } catch (const std::exception &) {
        // Out of memory, say: the reading as the list is replaced tells what it must.
        ahead.model.reset();
    }
    return ahead;
}

// A thread that reads the live list ahead; none for small lists, or when no
// thread can start.
std::future<ReadAhead> StartReadingAhead(const NativePath &file, const NativePath &target) {
    const uintmax_t live_size = SizeOf(target);
    if (live_size == 0 || SizeOf(file) + live_size < kTwoThreadsFrom) return {};
    try {
        return std::async(std::launch::async, ReadLiveAhead, target);
    } catch (const std::system_error &) {
        return {};
    }
}

// The model read ahead, when the live list at `target` is still the file it
// was read from.
std::optional<ListModel> StillLive(std::future<ReadAhead> &reading, const NativePath &target, FileIdentity &identity) {
    if (!reading.valid()) return std::nullopt;
    ReadAhead ahead = reading.get();
    const Expected<FileIdentity> now = IdentityOfPath(target);
    if (!ahead.model || !now || !ahead.identity.exists || *now != ahead.identity) return std::nullopt;
    identity = ahead.identity;
    return std::move(ahead.model);
}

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

    const NativePath target = ListPathIn(folder);
    const std::string target_text = PathText(target);
    std::future<ReadAhead> reading_ahead = StartReadingAhead(file.native, target);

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

    // Another keeper's install, set or remove of the live list is waited
    // for, within the same timeout.
    const Expected<ListLock> lock = ListLock::Take(target, options.timeout_ms);
    if (!lock) return Failure{lock.failure().message + "; the live list " + target_text + " is unchanged"};
    bool changed = false;
    options.changed_meanwhile = &changed;
    // The live list as it was, for the report of what changed: the one read
    // ahead, held to its identity before each try of the rename as the one
    // read here would be, its answers compared and told meanwhile; else read just
    // before it is replaced. None is an empty list.
    PreviousBytes previous;
    FileIdentity read_ahead;
    const std::optional<ListModel> live_ahead = StillLive(reading_ahead, target, read_ahead);
    std::future<std::string> comparing;
    if (live_ahead) {
        const auto compare = [&] { return DiffReportText(target_text, file.text, DiffLists(*live_ahead, new_list)); };
        try {
            comparing = std::async(std::launch::async, compare);
        } catch (const std::system_error &) {
            comparing = std::async(std::launch::deferred, compare);  // no thread: after the rename
        }
    }
    // The backup, if kept, is written from the model's bytes.
    const ReadAlready live_read{live_ahead ? live_ahead->Raw() : std::string_view(), read_ahead};
    ReplaceOptions replacing = options;
    if (live_ahead) replacing.read = &live_read;
    const Expected<Replaced> replaced = ReplaceFileAtomically(target, new_list.Raw(), replacing, &previous);
    if (!replaced && changed) return Failure{replaced.failure().message + "; nothing was installed"};
    if (!replaced) return Failure{replaced.failure().message + "; the live list " + target_text + " is unchanged"};
    NoteChangeMade();
    const bool backup_placed = replaced->backup_missed.empty();
    if (!backup_placed) WriteErr("tavixlist install: the new list is live, but " + replaced->backup_missed + "\n");
    const bool existed = live_ahead || previous.existed;
    const Expected<ListModel> old_list =
        live_ahead || !existed ? ListModel{} : ListModelOfBytes(std::move(previous.bytes));
    const bool compared = old_list.has_value();
    std::string report = "installed " + file.text + " as " + target_text + "\n";
    if (options.keep_backup && existed && backup_placed) {
        report += "kept the previous list as " + PathText(BackupPathOf(target)) + "\n";
    }
    if (!compared) {
        // Installing a mended list over one the library cannot read is what install is for.
        report += "the list it replaced cannot be read as the library reads it (" + old_list.failure().message +
                  "), so what changed is not told\n";
    } else if (live_ahead) {
        report += comparing.get();
    } else {
        report +=
            DiffReportText(existed ? target_text : std::string("no list"), file.text, DiffLists(*old_list, new_list));
    }
    WriteOut(report);
    return backup_placed ? kExitInstalled : kExitChangedIncompletely;
}

}  // namespace tavixlist
