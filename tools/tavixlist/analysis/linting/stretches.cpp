#include "linting/stretches.h"

#include <algorithm>
#include <thread>

#include "parallel/run_tasks.h"

namespace tavixlist {
namespace {

// Below this many items a thread costs more than the work it takes over.
constexpr size_t kItemsWorthAThread = 1 << 15;

}  // namespace

size_t StretchesFor(size_t count) {
    const size_t threads = std::max<size_t>(1, std::thread::hardware_concurrency());
    return std::clamp<size_t>(count / kItemsWorthAThread, 1, std::min(threads, kMostThreads));
}

void RunStretches(size_t count, size_t stretches, const std::function<void(const Stretch &)> &work) {
    stretches = std::max<size_t>(1, stretches);
    RunTasks(stretches, stretches, [&](size_t index) {
        work(Stretch{index, count * index / stretches, count * (index + 1) / stretches});
    });
}

}  // namespace tavixlist
