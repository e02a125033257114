#include "files/list_lock.h"

#include <algorithm>

#include "files/file_replace_steps.h"
#include "files/list_lock_steps.h"

namespace tavixlist {

NativePath LockPathOf(const NativePath &list) {
    const NativePath folder = lock_steps::FolderOf(list);
    const NativePath::value_type dot[] = {'.', 0}, lock[] = {'.', 'l', 'o', 'c', 'k', 0};
    return folder + dot + list.substr(folder.size()) + lock;
}

Expected<ListLock> ListLock::Take(const NativePath &path, unsigned timeout_ms) {
    using namespace replace_steps;
    const unsigned long long deadline = MillisecondsNow() + timeout_ms;
    // Through a link, the file it names is locked, and replaced.
    const Expected<NativePath> list = FileNamedBy(path);
    if (!list) return list.failure();
    ListLock lock;
    lock.path_ = LockPathOf(*list);
    unsigned pause = 1;
    for (;;) {
        if (DeferredInterrupts::Interrupted()) {
            return Failure{"interrupted while it waited for the lock " + PathText(lock.path_)};
        }
        const Expected<lock_steps::LockStep> step = lock_steps::TryLock(lock.path_, lock.file_);
        if (!step) return Failure{"cannot take the lock " + PathText(lock.path_) + ": " + step.failure().message};
        if (*step == lock_steps::LockStep::kNoFolder) return lock;
        if (*step == lock_steps::LockStep::kHeld) {
            RemoveStaleTemporaries(*list);
            return lock;
        }
        const unsigned long long now = MillisecondsNow();
        if (now >= deadline) {
            return Failure{"another keeper held the list's lock " + PathText(lock.path_) + " until the timeout"};
        }
        // Short pauses first: an edit holds the lock for a moment only.
        SleepFor(static_cast<unsigned>(std::min<unsigned long long>(pause, deadline - now)));
        pause = std::min(pause * 2, 20u);
    }
}

ListLock::~ListLock() {
    // Removed while it is still held: a keeper that waited on it finds it
    // gone once it has the lock, and takes the lock of a new file.
    if (file_) replace_steps::RemoveFile(path_);
}

}  // namespace tavixlist
