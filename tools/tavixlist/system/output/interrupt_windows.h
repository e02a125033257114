// Ctrl+C and Ctrl+Break while the tool holds temporary files: instead of
// ending the process at once, the interruption is noted, a copy in progress
// is cancelled, and the tool removes its files before it stops.
#pragma once

#include <windows.h>

namespace tavixlist {

class InterruptGuard {
public:
    InterruptGuard();   // from here on an interruption is only noted
    ~InterruptGuard();  // and from here on it ends the process again
    InterruptGuard(const InterruptGuard &) = delete;
    InterruptGuard &operator=(const InterruptGuard &) = delete;

    // Whether Ctrl+C or Ctrl+Break came since the guard was made.
    static bool Interrupted();
    // For CopyFileExW: set once an interruption came.
    static BOOL *CancelFlag();
};

}  // namespace tavixlist
