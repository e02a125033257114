#include "files/file_replace.h"

#include <algorithm>

#include "base/owned.h"
#include "files/file_identity.h"
#include "files/file_replace_steps.h"
#include "output/output.h"

namespace tavixlist {
namespace {

using namespace replace_steps;

// Takes the step that `take` makes again and again while another holds
// `target`, until `deadline`.
template <typename Take>
Expected<void> RetryUntil(const Take &take, const NativePath &target, unsigned long long deadline) {
    unsigned pause = 1;
    for (;;) {
        if (DeferredInterrupts::Interrupted()) return Failure{"interrupted"};
        Step step = take();
        if (!step) return std::move(step).failure();
        if (!step->has_value()) return {};
        const unsigned long long now = MillisecondsNow();
        if (now >= deadline) return Failure{"cannot replace " + PathText(target) + " in time: " + (*step)->why};
        // Short pauses first: a reader holds the file for a moment only.
        SleepFor(static_cast<unsigned>(std::min<unsigned long long>(pause, deadline - now)));
        pause = std::min(pause * 2, 50u);
    }
}


// The target read, to be held to its identity just before the rename.
struct AsRead {
    const FileIdentity *identity = nullptr;
    bool *changed = nullptr;

    // A failure, with `changed` set, when `target` is no longer the file read.
    Expected<void> Check(const NativePath &target) const {
        if (identity == nullptr) return {};
        const Expected<FileIdentity> now = IdentityOfPath(target);
        if (!now) return now.failure();
        if (*now == *identity) return {};
        return Changed(PathText(target) + (identity->exists ? " was replaced or changed by another process after it "
                                                              "was read"
                                                            : " was made by another process after it was found "
                                                              "missing"));
    }
    Failure Changed(std::string why) const {
        if (changed != nullptr) *changed = true;
        return Failure{std::move(why) + "; nothing was written"};
    }
};

// Renames `temporary` over `target`, again and again while the system refuses
// it, until `deadline`. The target is held to the file read right before each
// try, so that a pause between tries opens no window for a replacement.
Expected<void> RenameUntil(const NativePath &temporary, const NativePath &target, unsigned long long deadline,
                           const AsRead &read = {}) {
    return RetryUntil(
        [&]() -> Step {
            if (Expected<void> still = read.Check(target); !still) return std::move(still).failure();
            return RenameOver(temporary, target);
        },
        target, deadline);
}

// Puts the temporary file in place where nothing was: what appears there
// meanwhile is not replaced.
Expected<void> PlaceUntil(const NativePath &temporary, const NativePath &target, unsigned long long deadline,
                          const AsRead &read) {
    bool taken = false;
    Expected<void> placed = RetryUntil([&] { return PlaceAsNew(temporary, target, taken); }, target, deadline);
    if (!taken) return placed;
    if (const Expected<FileIdentity> now = IdentityOfPath(target); now && !now->exists) {
        return Failure{PathText(target) + " is a symbolic link to no file that can be replaced"};
    }
    return read.Changed(PathText(target) + " was made by another process after it was found missing");
}

// Writes `bytes` beside `target` and renames them over it; the temporary file
// goes on every path but the one that renamed it. The target read is checked
// just before the rename.
Expected<void> ReplaceOnce(const NativePath &target, std::span<const std::string_view> pieces,
                           unsigned long long deadline, const AsRead &read) {
    if (Expected<void> replaceable = CanBeReplaced(target); !replaceable) return replaceable;
    Expected<NativePath> temporary = WriteTemporaryBeside(target, pieces);
    if (!temporary) return std::move(temporary).failure();
    tavix::ScopeExit remove_temporary([&temporary] { RemoveFile(*temporary); });
    Expected<void> renamed = read.identity != nullptr && !read.identity->exists
                                 ? PlaceUntil(*temporary, target, deadline, read)
                                 : RenameUntil(*temporary, target, deadline, read);
    if (renamed) remove_temporary.Dismiss();
    return renamed;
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

Expected<Replaced> ReplaceFileAtomically(const NativePath &target, std::string_view bytes,
                                         const ReplaceOptions &options, PreviousBytes *previous) {
    const std::string_view pieces[] = {bytes};
    return ReplaceFileAtomically(target, pieces, options, previous);
}

Expected<Replaced> ReplaceFileAtomically(const NativePath &target, std::span<const std::string_view> pieces,
                                         const ReplaceOptions &options, PreviousBytes *previous) {
    const DeferredInterrupts deferred;
    const unsigned long long deadline = MillisecondsNow() + options.timeout_ms;
    // Through a link, the file it names is replaced; the backup stays beside the name given.
    const Expected<NativePath> named = FileNamedBy(target);
    if (!named) return named.failure();
    const NativePath &file = *named;
    PreviousBytes read_here;
    PreviousBytes &before = previous != nullptr && options.read == nullptr ? *previous : read_here;
    if (options.read != nullptr) {
        before.existed = options.read->identity.exists;
        before.identity = options.read->identity;
    } else if (options.keep_backup || previous != nullptr) {
        Expected<void> read = RetryUntil(
            [&]() -> Step {
                Expected<FileReading> reading = ReadWholeFile(file);
                if (!reading) return std::move(reading).failure();
                if (reading->held) return std::move(reading->held);
                before = std::move(reading->file);
                return StepDone();
            },
            file, deadline);
        if (!read) return std::move(read).failure();
    }
    // What was read here is what the rename replaces, as what the caller read is.
    const bool read_here_too = options.read != nullptr || options.keep_backup || previous != nullptr;
    const FileIdentity *expected = options.read != nullptr ? &options.read->identity : options.expected;
    const AsRead as_read{expected != nullptr ? expected : (read_here_too ? &before.identity : nullptr),
                         options.changed_meanwhile};
    if (!options.keep_backup || !before.existed) {
        if (Expected<void> replaced = ReplaceOnce(file, pieces, deadline, as_read); !replaced)
            return std::move(replaced).failure();
        return Replaced{};
    }

    // The previous bytes wait in a temporary file of their own until the
    // target holds the new ones: the old backup is kept until then.
    const NativePath backup = BackupPathOf(target);
    if (Expected<void> replaceable = CanBeReplaced(file); !replaceable) return std::move(replaceable).failure();
    Expected<void> backup_replaceable = CanBeReplaced(backup);
    const std::string_view previous_bytes[] = {options.read != nullptr ? options.read->bytes
                                                                        : std::string_view(before.bytes)};
    Expected<NativePath> kept = backup_replaceable ? WriteTemporaryBeside(backup, previous_bytes)
                                                   : Expected<NativePath>(std::move(backup_replaceable).failure());
    if (!kept) return Failure{"cannot keep the backup: " + kept.failure().message};
    tavix::ScopeExit remove_kept([&kept] { RemoveFile(*kept); });
    if (Expected<void> replaced = ReplaceOnce(file, pieces, deadline, as_read); !replaced) {
        return std::move(replaced).failure();
    }
    // A reader of the backup is waited for as one of the target was.
    const Expected<void> placed = RenameUntil(*kept, backup, MillisecondsNow() + options.timeout_ms);
    // The previous bytes are nowhere else now: the temporary file stays if it must.
    remove_kept.Dismiss();
    if (placed) return Replaced{};
    return Replaced{"cannot put the previous list in place as " + PathText(backup) + " (" + placed.failure().message +
                    "); it is kept as " + PathText(*kept)};
}

}  // namespace tavixlist
