// Counting hooks on a loaded module's imports of the C runtime (msvcrt.dll)
// and of KERNEL32: every block the module allocates and releases and every file
// it opens and closes passes through here, and an allocation can be made to
// fail on purpose.
#pragma once

#include <windows.h>

#include <cstddef>

namespace tavix::test {

struct RuntimeLedger {
    size_t live_blocks = 0;          // allocated by the module and not yet released
    size_t open_files = 0;           // opened by the module and not yet closed
    size_t foreign_releases = 0;     // releases of blocks the module never allocated
    size_t allocation_attempts = 0;  // since the last FailAllocation()
    size_t files_opened = 0;         // in all, since the process started
};

// Redirects the module's imports of malloc, calloc, realloc and free, and of
// _wfopen_s and fclose or CreateFileW and CloseHandle, whichever it opens its
// files with, to the counting hooks. Returns how many imports were redirected.
int HookRuntime(HMODULE module);

// Gives the module its own imports back, before it is unloaded: the C
// runtime's shutdown inside it releases blocks it took before it was hooked.
void UnhookRuntime(HMODULE module);

RuntimeLedger Ledger();

// The allocation attempt with this index, counted from 0 from now on, fails;
// -1 lets every allocation succeed. Also restarts allocation_attempts.
void FailAllocation(long long attempt);

// True when `block` was allocated by a hooked module and not yet released.
bool IsLiveBlock(const void *block);

}  // namespace tavix::test
