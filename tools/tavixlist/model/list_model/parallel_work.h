// Work on a large list spread over a few threads: the model of a list of
// millions of lines is read stretch by stretch, and the fresh memory it fills
// is first touched page by page, so that the system's zeroing of those pages
// is shared out too. A small list is read on the caller's thread alone.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace tavixlist {

// Eight threads read a list as fast as its memory allows here; a list
// below a few megabytes is read before a thread would have started.
constexpr size_t kMostThreads = 8;
constexpr size_t kOneThreadBelow = size_t{4} << 20;

// The threads worth having for a list of `bytes`.
inline size_t ThreadsFor(size_t bytes) {
    if (bytes < kOneThreadBelow) return 1;
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostThreads);
}

// Runs task(k) once for each k in [0, tasks), handed out in order to up to
// `threads` threads, the caller's among them: a thread that cannot start
// leaves its share to the others. After every thread has ended, the first
// exception a task threw (by the order of the threads) is thrown again here,
// and no task is begun after it.
template <typename Task>
void RunTasks(size_t threads, size_t tasks, const Task &task) {
    threads = std::clamp<size_t>(std::min(threads, tasks), 1, kMostThreads);
    std::vector<std::exception_ptr> thrown(threads);
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    const auto work = [&](size_t worker) noexcept {
        while (!stop.load(std::memory_order_relaxed)) {
            const size_t k = next.fetch_add(1, std::memory_order_relaxed);
            if (k >= tasks) return;
            try {
                task(k);
            } catch (...) {
                thrown[worker] = std::current_exception();
                stop.store(true, std::memory_order_relaxed);
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (size_t worker = 1; worker < threads; ++worker) {
        try {
            helpers.emplace_back(work, worker);
        } catch (...) {
            break;  // no thread to be had: those started and the caller's do it all
        }
    }
    work(0);
    for (std::thread &helper : helpers) helper.join();
    for (const std::exception_ptr &failure : thrown) {
        if (failure) std::rethrow_exception(failure);
    }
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
