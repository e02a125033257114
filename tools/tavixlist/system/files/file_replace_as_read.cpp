#include "files/file_replace_as_read.h"

#include <algorithm>

#include "base/owned.h"
#include "files/file_replace_steps.h"

namespace tavixlist {
namespace {

using namespace replace_steps;

// Renames `from` over `to`, again and again while the system refuses it,
// until `deadline`: with the pauses of ReplaceFileAtomically.
Expected<void> RenameUntil(const NativePath &from, const NativePath &to, unsigned long long deadline) {
    unsigned pause = 1;
    for (;;) {
        if (DeferredInterrupts::Interrupted()) return Failure{"interrupted"};
        Step step = RenameOver(from, to);
        if (!step) return std::move(step).failure();
        if (!step->has_value()) return {};
        const unsigned long long now = MillisecondsNow();
        if (now >= deadline) return Failure{"cannot replace " + PathText(to) + " in time: " + (*step)->why};
        SleepFor(static_cast<unsigned>(std::min<unsigned long long>(pause, deadline - now)));
        pause = std::min(pause * 2, 50u);
    }
}

}  // namespace

Expected<Replaced> ReplaceFileAsRead(const NativePath &target, std::string_view bytes, const ReadFile &read,
                                     const ReplaceOptions &options) {
    ReplaceOptions replacing = options;
    replacing.keep_backup = false;
    replacing.expected = &read.identity;
    if (!options.keep_backup || !read.identity.exists) return ReplaceFileAtomically(target, bytes, replacing);

    // The steps of ReplaceFileAtomically's backup, the bytes read given: the
    // previous bytes wait in a temporary file of their own until the target
    // holds the new ones, so that the old backup is kept until then.
    const DeferredInterrupts deferred;
    const Expected<NativePath> named = FileNamedBy(target);
    if (!named) return named.failure();
    const NativePath &file = *named;
    const NativePath backup = BackupPathOf(target);
    if (Expected<void> replaceable = CanBeReplaced(file); !replaceable) return std::move(replaceable).failure();
    Expected<void> backup_replaceable = CanBeReplaced(backup);
    Expected<NativePath> kept = backup_replaceable ? WriteTemporaryBeside(backup, read.bytes)
                                                   : Expected<NativePath>(std::move(backup_replaceable).failure());
    if (!kept) return Failure{"cannot keep the backup: " + kept.failure().message};
    tavix::ScopeExit remove_kept([&kept] { RemoveFile(*kept); });
    if (Expected<Replaced> replaced = ReplaceFileAtomically(file, bytes, replacing); !replaced) return replaced;
    const Expected<void> placed = RenameUntil(*kept, backup, MillisecondsNow() + options.timeout_ms);
    // The previous bytes are nowhere else now: the temporary file stays if it must.
    remove_kept.Dismiss();
    if (placed) return Replaced{};
    return Replaced{"cannot put the previous list in place as " + PathText(backup) + " (" + placed.failure().message +
                    "); it is kept as " + PathText(*kept)};
}

}  // namespace tavixlist
