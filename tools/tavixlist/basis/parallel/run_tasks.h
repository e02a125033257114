// Work shared out over a few threads, the caller's among them, for the
// commands that read a list of millions of lines: the model's reading, lint's
// rules, diff's comparison. Each task writes only what is its own, so that
// what the caller joins is the same however many threads ran.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace tavixlist {

// Eight threads read and judge a list as fast as its memory allows here.
constexpr size_t kMostThreads = 8;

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

}  // namespace tavixlist
