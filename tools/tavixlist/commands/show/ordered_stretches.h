// The report of a large list, made on several threads and written in order:
// the items are taken in stretches, each made into a text of its own, which
// go out one after the other as one thread would write them. Only a few
// stretches are held at a time, so the report is never held whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tavixlist {

// Standard output takes a block of this many bytes or a little more at a
// time, each ending where an item's report ends, so that a console is never
// given part of a character.
inline constexpr size_t kOrderedBlock = 64 * 1024;

// A stretch's report as it is made, and where each block of it ends.
class StretchText {
public:
    // The report, appended to; it keeps its room from one stretch to the
    // next, so that a thread writes into memory it has touched already.
    std::string text;

    // An item's report ends at `size` bytes of the text: a block ends there
    // when it holds kOrderedBlock bytes or more.
    void ItemEnds(size_t size) {
        if (size - block_ >= kOrderedBlock) ends_.push_back(block_ = size);
    }

private:
    friend class StretchWriting;
    std::vector<size_t> ends_;
    size_t block_ = 0;
};

// Appends the report of the items [first, end) to `out.text`, with
// out.ItemEnds after each. It runs on several threads at once, each on a
// stretch of its own.
using FormatStretch = std::function<void(size_t first, size_t end, StretchText &out)>;

// Writes to standard output the report of `count` items, `stretch` items to
// a thread at a time, a block at a time. A list of a few stretches is made
// on this thread alone, as is all of it when no thread can be started. A
// stretch that a thread fails to make (std::bad_alloc) is made again on this
// thread, with the rest, once every thread has ended; a failure here is
// thrown, after what came before it is written.
void WriteInOrder(size_t count, size_t stretch, const FormatStretch &format);

}  // namespace tavixlist
