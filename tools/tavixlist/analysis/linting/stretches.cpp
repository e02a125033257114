#include "linting/stretches.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tavixlist {
namespace {

// Below this many items a thread costs more than the work it takes over.
constexpr size_t kItemsWorthAThread = 1 << 15;
constexpr size_t kMost = 8;

}  // namespace

size_t StretchesFor(size_t count) {
    const size_t threads = std::max<size_t>(1, std::thread::hardware_concurrency());
    return std::clamp<size_t>(count / kItemsWorthAThread, 1, std::min(threads, kMost));
}

void RunStretches(size_t count, size_t stretches, const std::function<void(const Stretch &)> &work) {
    stretches = std::max<size_t>(1, stretches);
    std::vector<std::exception_ptr> failures(stretches);
    const auto run = [&](size_t index) {
        const Stretch stretch{index, count * index / stretches, count * (index + 1) / stretches};
        try {
            work(stretch);
        } catch (...) {
            failures[index] = std::current_exception();
        }
    };
    // Room for every thread and every stretch left over, made before any
    // thread starts, so that nothing below can fail with threads running
    // but a thread that does not start.
    std::vector<std::thread> threads;
    threads.reserve(stretches - 1);
    std::vector<size_t> left;  // stretches whose thread did not start
    left.reserve(stretches - 1);
    for (size_t index = 1; index < stretches; ++index) {
        try {
            threads.emplace_back(run, index);
        } catch (const std::system_error &) {
            left.push_back(index);
        }
    }
    run(0);
    for (const size_t index : left) run(index);
    for (std::thread &thread : threads) thread.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace tavixlist
