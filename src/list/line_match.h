// Deciding whether one line of the list matches a search without building a
// record for it.
#pragma once

#include <cstddef>

namespace tavix {

struct ByteView {
    const char *data;
    size_t size;
};

// True exactly when parsing `line` gives an entry whose first value for `key`
// equals `value`: what ParseEntry, FindValue and a byte-for-byte comparison
// would answer, with no allocation.
// `line` holds no NUL byte; neither do `key` and `value`.
bool LineMatches(ByteView line, ByteView key, ByteView value);

}  // namespace tavix
