#include "files/file_replace.h"

#include <algorithm>

#include "base/owned.h"
#include "files/file_replace_steps.h"
#include "output/output.h"

namespace tavixlist {
namespace {

using namespace replace_steps;

// Takes `step` again and again while the system refuses it (another holds
// `target`), until `deadline`.
template <typename Step>
ReplaceOutcome RetryUntil(const Step &step, const NativePath &target, unsigned long long deadline, std::string &error) {
    unsigned pause = 1;
    for (;;) {
        if (DeferredInterrupts::Interrupted()) {
            error = "interrupted";
            return ReplaceOutcome::kFailed;
        }
        const StepResult result = step();
        if (result == StepResult::kDone) return ReplaceOutcome::kReplaced;
        if (result == StepResult::kFailed) return ReplaceOutcome::kFailed;
        const unsigned long long now = MillisecondsNow();
        if (now >= deadline) {
            error = "cannot replace " + PathText(target) + " in time: " + error;
            return ReplaceOutcome::kTimedOut;
        }
        // Short pauses first: a reader holds the file for a moment only.
        SleepFor(static_cast<unsigned>(std::min<unsigned long long>(pause, deadline - now)));
        pause = std::min(pause * 2, 50u);
    }
}

// Renames `temporary` over `target`, again and again while the system refuses
// it, until `deadline`.
ReplaceOutcome RenameUntil(const NativePath &temporary, const NativePath &target, unsigned long long deadline,
                           std::string &error) {
    return RetryUntil([&] { return RenameOver(temporary, target, error); }, target, deadline, error);
}

// Writes `bytes` beside `target` and renames them over it; the temporary file
// goes on every path but the one that renamed it.
ReplaceOutcome ReplaceOnce(const NativePath &target, std::string_view bytes, unsigned long long deadline,
                           std::string &error) {
    if (!CanBeReplaced(target, error)) return ReplaceOutcome::kFailed;
    NativePath temporary;
    if (!WriteTemporaryBeside(target, bytes, temporary, error)) return ReplaceOutcome::kFailed;
    tavix::ScopeExit remove_temporary([&temporary] { RemoveFile(temporary); });
    const ReplaceOutcome outcome = RenameUntil(temporary, target, deadline, error);
    if (outcome == ReplaceOutcome::kReplaced) remove_temporary.Dismiss();
    return outcome;
}

}  // namespace

namespace replace_steps {

void NoteOtherHardLinks(const NativePath &target, unsigned long long others) {
    WriteErr("tavixlist: note: " + PathText(target) + " has " + std::to_string(others) +
             " other hard link(s), which keep the old bytes: only this name gets the new ones\n");
}

}  // namespace replace_steps

NativePath BackupPathOf(const NativePath &target) {
#ifdef _WIN32
    return target + L".bak";
#else
    return target + ".bak";
#endif
}

ReplaceOutcome ReplaceFileAtomically(const NativePath &target, std::string_view bytes, const ReplaceOptions &options,
                                     std::string &error, PreviousBytes *previous) {
    const DeferredInterrupts deferred;
    const unsigned long long deadline = MillisecondsNow() + options.timeout_ms;
    // Through a link, the file it names is replaced; the backup stays beside the name given.
    NativePath file;
    if (!FileNamedBy(target, file, error)) return ReplaceOutcome::kFailed;
    PreviousBytes read_here;
    PreviousBytes &before = previous != nullptr ? *previous : read_here;
    if (options.keep_backup || previous != nullptr) {
        const ReplaceOutcome read = RetryUntil(
            [&] { return ReadWholeFile(file, before.bytes, before.existed, error); }, file, deadline, error);
        if (read != ReplaceOutcome::kReplaced) return read;
    }
    if (!options.keep_backup || !before.existed) return ReplaceOnce(file, bytes, deadline, error);

    // The previous bytes wait in a temporary file of their own until the
    // target holds the new ones: the old backup is kept until then.
    const NativePath backup = BackupPathOf(target);
    NativePath kept;
    if (!CanBeReplaced(file, error)) return ReplaceOutcome::kFailed;
    if (!CanBeReplaced(backup, error) || !WriteTemporaryBeside(backup, before.bytes, kept, error)) {
        error = "cannot keep the backup: " + error;
        return ReplaceOutcome::kFailed;
    }
    tavix::ScopeExit remove_kept([&kept] { RemoveFile(kept); });
    const ReplaceOutcome replaced = ReplaceOnce(file, bytes, deadline, error);
    if (replaced != ReplaceOutcome::kReplaced) return replaced;
    // A reader of the backup is waited for as one of the target was.
    const ReplaceOutcome placed = RenameUntil(kept, backup, MillisecondsNow() + options.timeout_ms, error);
    // The previous bytes are nowhere else now: the temporary file stays if it must.
    remove_kept.Dismiss();
    if (placed == ReplaceOutcome::kReplaced) return ReplaceOutcome::kReplaced;
    error = "cannot put the previous list in place as " + PathText(backup) + " (" + error + "); it is kept as " +
            PathText(kept);
    return ReplaceOutcome::kReplacedWithoutBackup;
}

}  // namespace tavixlist
