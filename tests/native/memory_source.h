// A list held in memory and handed to the reader in chunks of a fixed size,
// optionally with a read error at a chosen offset.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "list/list_reader.h"

namespace tavix::test {

constexpr size_t kWhole = std::numeric_limits<size_t>::max();  // one read delivers all it can

struct MemorySource {
    std::string_view bytes;
    size_t chunk = kWhole;
    size_t fail_at = kWhole;  // the read that reaches this offset reports an error, once
    size_t offset = 0;
    int failures = 0;

    static size_t Read(void *self, char *into, size_t capacity, bool *failed) {
        auto &source = *static_cast<MemorySource *>(self);
        if (source.offset == source.fail_at && source.failures == 0) {
            // The error is reported once; a reader that asked again would get
            // the rest of the bytes, so only a reader that stays failed passes.
            ++source.failures;
            *failed = true;
            return 0;
        }
        size_t end = source.failures == 0 ? std::min(source.fail_at, source.bytes.size()) : source.bytes.size();
        size_t n = std::min({capacity, source.chunk, end - source.offset});
        std::copy_n(source.bytes.data() + source.offset, n, into);
        source.offset += n;
        return n;
    }
};

// The chunk sizes every reading test runs with: byte by byte, an odd size that
// splits line ends and NUL bytes at every place, and as much as fits at once.
constexpr size_t kChunkSizes[] = {1, 7, kWhole};

}  // namespace tavix::test
