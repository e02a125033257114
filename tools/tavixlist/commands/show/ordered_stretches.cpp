#include "ordered_stretches.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "output/output.h"

namespace tavixlist {
namespace {

// Enough for the bench's lists on a shared machine; more make little
// difference once the writing is what waits.
constexpr unsigned kMostThreads = 8;
// Stretches made ahead of the one being written, for each thread.
constexpr size_t kAheadPerThread = 2;
// Threads cost more than they save for fewer stretches than this, and one
// thread for fewer than kStretchesPerThread each: starting one, with its
// memory, takes about as long as making a stretch or two.
constexpr size_t kFewestStretches = 32;
constexpr size_t kStretchesPerThread = 8;

}  // namespace

// Making a stretch and writing it, for the threads below.
class StretchWriting {
public:
    static void Make(const FormatStretch &format, size_t first, size_t end, StretchText &out) {
        out.text.clear();
        out.ends_.clear();
        out.block_ = 0;
        format(first, end, out);
        if (out.text.size() > out.block_) out.ends_.push_back(out.text.size());
    }

    static void Write(const StretchText &made) {
        size_t begin = 0;
        for (const size_t end : made.ends_) {
            WriteOut(std::string_view(made.text).substr(begin, end - begin));
            begin = end;
        }
    }
};

namespace {

// The stretches that threads make while this thread writes them out.
class StretchQueue {
public:
    StretchQueue(size_t count, size_t stretch, const FormatStretch &format, size_t window)
        : count_(count), stretch_(stretch), format_(format), slots_(window) {}

    size_t stretches() const { return (count_ + stretch_ - 1) / stretch_; }

    // A thread's work: the next stretch, while it is not too far ahead.
    void Make() {
        for (;;) {
            size_t index = 0;
            StretchText made;
            {
                std::unique_lock lock(mutex_);
                ++waiting_;
                free_.wait(lock, [&] { return stop_ || next_ >= stretches() || next_ < taken_ + slots_.size(); });
                --waiting_;
                if (stop_ || next_ >= stretches()) return;
                index = next_++;
                made = std::move(slots_[index % slots_.size()].made);
            }
            bool failed = false;
            try {
                StretchWriting::Make(format_, index * stretch_, std::min(count_, (index + 1) * stretch_), made);
            } catch (...) {
                failed = true;  // made again on the writing thread, which says why it fails there
            }
            {
                const std::lock_guard lock(mutex_);
                Slot &slot = slots_[index % slots_.size()];
                slot.made = std::move(made);
                slot.failed = failed;
                slot.done = true;
            }
            done_.notify_one();  // only the writer waits for it
        }
    }

    // Stretch `index` once a thread has made it, written; false, with
    // nothing written, when the thread failed to make it.
    bool WriteNext(size_t index) {
        Slot &slot = slots_[index % slots_.size()];
        {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [&] { return slot.done; });
        }
        // The slot is this thread's until it is given back below.
        if (slot.failed) return false;
        StretchWriting::Write(slot.made);
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            slot.done = false;
            taken_ = index + 1;
            // Waiting threads are woken once half the slots are free, all
            // at once: waking one for each slot cost this thread more than
            // the writing.
            wake = waiting_ > 0 && taken_ + slots_.size() - next_ >= slots_.size() / 2;
        }
        if (wake) free_.notify_all();
        return true;
    }

    // The threads end after the stretch each is making.
    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        free_.notify_all();
    }

private:
    struct Slot {
        StretchText made;
        bool failed = false;
        bool done = false;
    };

    const size_t count_;
    const size_t stretch_;
    const FormatStretch &format_;
    std::mutex mutex_;
    std::condition_variable done_;  // a slot is done
    std::condition_variable free_;  // a slot is free again, or stop_
    std::vector<Slot> slots_;       // stretch i in slot i % size
    size_t next_ = 0;               // the next stretch to make
    size_t taken_ = 0;              // the stretches written
    size_t waiting_ = 0;            // threads waiting for a free slot
    bool stop_ = false;
};

// The threads of a queue, stopped and joined however the writing ends.
class Makers {
public:
    explicit Makers(StretchQueue &queue) : queue_(queue) {}
    Makers(const Makers &) = delete;
    Makers &operator=(const Makers &) = delete;
    ~Makers() {
        queue_.Stop();
        for (std::thread &thread : threads_) thread.join();
    }

    // As many as start, up to `wanted`.
    void Start(unsigned wanted) {
        try {
            threads_.reserve(wanted);
            while (threads_.size() < wanted) threads_.emplace_back([this] { queue_.Make(); });
        } catch (const std::system_error &) {
        } catch (const std::bad_alloc &) {
        }
    }
    size_t started() const { return threads_.size(); }

private:
    StretchQueue &queue_;
    std::vector<std::thread> threads_;
};

void WriteOnThisThread(size_t first, size_t count, size_t stretch, const FormatStretch &format) {
    StretchText made;
    for (; first < count; first += stretch) {
        StretchWriting::Make(format, first, std::min(count, first + stretch), made);
        StretchWriting::Write(made);
    }
}

// Writes as far as threads make the stretches: the first item not written.
size_t WriteOnThreads(size_t count, size_t stretch, const FormatStretch &format, unsigned threads) {
    std::optional<StretchQueue> queue;
    try {
        queue.emplace(count, stretch, format, threads * kAheadPerThread);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    Makers makers(*queue);
    makers.Start(threads);
    if (makers.started() == 0) return 0;
    for (size_t index = 0; index < queue->stretches(); ++index) {
        if (!queue->WriteNext(index)) return index * stretch;
    }
    return count;
}

}  // namespace

void WriteInOrder(size_t count, size_t stretch, const FormatStretch &format) {
    const size_t stretches = (count + stretch - 1) / stretch;
    const auto threads = static_cast<unsigned>(
        std::min<size_t>({std::thread::hardware_concurrency(), kMostThreads, stretches / kStretchesPerThread}));
    // A small list costs no thread. What threads cannot make (no thread
    // starts, memory runs out on one) is made here, from the first stretch
    // not written, once they have ended and let go of their memory.
    size_t first = 0;
    if (stretches >= kFewestStretches && threads >= 2) first = WriteOnThreads(count, stretch, format, threads);
    WriteOnThisThread(first, count, stretch, format);
}

}  // namespace tavixlist
