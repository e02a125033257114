// The memory of one call: the loaded library's imports of malloc, calloc,
// realloc and free redirected to counters of the bytes it holds, so that the
// bench can show the most a call held at once and how many blocks it took.
#pragma once

#include <windows.h>

#include <cstddef>

struct AllocationMeter {
    size_t allocations = 0;  // blocks taken, a grown block counted again
    size_t peak_bytes = 0;   // the most held at once
};

// Redirects the imports of `module`; false when one of the four is missing.
bool MeterAllocations(HMODULE module);

// Restarts the counts: what a call holds from now on.
void ResetMeter();
AllocationMeter ReadMeter();
