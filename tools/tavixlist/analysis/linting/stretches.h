// Work over many items (a large list's lines or names) split into stretches
// that run on threads of their own: each stretch writes only what is its
// own, and the caller joins the stretches' results in their order, so that
// the result is the same however many threads ran. A small count runs as one
// stretch on the calling thread, and pays for no thread.
#pragma once

#include <cstddef>
#include <functional>

namespace tavixlist {

struct Stretch {
    size_t index;  // counted from 0, in the order of the items
    size_t begin;  // the items [begin, end)
    size_t end;
};

// How many stretches `count` items are split into: 1 below a count that is
// worth a thread, never more than the processor has threads, nor than kMostThreads.
size_t StretchesFor(size_t count);

// Runs `work` for each of `stretches` stretches of `count` items, on the
// calling thread and up to one thread more for each other stretch (RunTasks):
// a thread that cannot start leaves its stretches to the others. An
// exception that a stretch throws is thrown again once every thread has ended.
void RunStretches(size_t count, size_t stretches, const std::function<void(const Stretch &)> &work);

}  // namespace tavixlist
