// Work on a large list spread over a few threads: the model of a list of
// millions of lines is read stretch by stretch, and the fresh memory it fills
// is first touched page by page, so that the system's zeroing of those pages
// is shared out too. A small list is read on the caller's thread alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>

#include "parallel/run_tasks.h"

namespace tavixlist {

// A list below a few megabytes is read before a thread would have started.
constexpr size_t kOneThreadBelow = size_t{4} << 20;

// The threads worth having for a list of `bytes`.
inline size_t ThreadsFor(size_t bytes) {
    if (bytes < kOneThreadBelow) return 1;
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostThreads);
}

// Writes a byte into each page of [block, block + bytes), memory just
// allocated and about to be filled, on up to `threads` threads: the system
// zeroes each fresh page at its first write, which one thread filling a
// large block would wait for page after page.
inline void TouchPages(void *block, size_t bytes, size_t threads) {
    constexpr size_t kPage = 4096;
    constexpr size_t kShare = size_t{4} << 20;  // the bytes of one task
    if (threads <= 1 || block == nullptr) return;
    auto *const first = static_cast<volatile char *>(block);
    RunTasks(threads, (bytes + kShare - 1) / kShare, [&](size_t k) {
        const size_t end = std::min(bytes, (k + 1) * kShare);
        for (size_t at = k * kShare; at < end; at += kPage) first[at] = 0;
    });
}

}  // namespace tavixlist
