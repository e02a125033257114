// Bytes held in memory as a source for the core's reader and search, so that
// a list read once can be searched again and again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace tavixlist {

struct MemoryList {
    std::string_view bytes;
    size_t offset = 0;

    // A tavix::ReadBlock.
    static size_t Read(void *self, char *into, size_t capacity, bool *) {
        auto &list = *static_cast<MemoryList *>(self);
        const size_t n = std::min(capacity, list.bytes.size() - list.offset);
        std::copy_n(list.bytes.data() + list.offset, n, into);
        list.offset += n;
        return n;
    }
};

}  // namespace tavixlist
