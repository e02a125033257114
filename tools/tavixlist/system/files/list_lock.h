// The keepers' lock of a list: set, remove and install hold it around their
// reading, their edit and their rename, so that two keepers at once never
// lose each other's edits. It is an OS lock on a file beside the list,
// ".NAME.lock", which the system lets go when its holder dies; the holder
// removes that file when it lets go. Hosts take no lock and are never
// delayed by it: the library reads the list as it always has.
#pragma once

#include "failure/expected.h"
#include "native/argument.h"

#ifdef _WIN32
#include "base/windows/owned_handle.h"
#else
#include "base/owned_descriptor.h"
#endif

namespace tavixlist {

class ListLock {
public:
    // The lock of the list at `path` (through a link, of the file it names),
    // waited for up to `timeout_ms`; then the tool's temporary files of the
    // list that a killed run left are removed. A failure when it cannot be
    // had, naming the lock file when another held it past the timeout.
    static Expected<ListLock> Take(const NativePath &path, unsigned timeout_ms);

    ListLock(ListLock &&) = default;
    ListLock &operator=(ListLock &&) = delete;
    ListLock(const ListLock &) = delete;
    ~ListLock();

private:
    ListLock() = default;
    NativePath path_;
#ifdef _WIN32
    tavix::OwnedHandle file_;
#else
    tavix::OwnedDescriptor file_;
#endif
};

// ".NAME.lock" beside `list`.
NativePath LockPathOf(const NativePath &list);

// Removes the tool's own temporary files of `list` (".NAME.PID-TIME-N.tmp",
// and those of its backup) whose writer is gone, as a killed run leaves
// them: a file of any other naming, or one whose writer runs, stays. Called
// by the holder of the list's lock, before it writes one of its own.
void RemoveStaleTemporaries(const NativePath &list);

}  // namespace tavixlist
