// The pairs of a line's entry as views of its text, split by the core's
// grammar (tavix::ForEachEntryPair): what the line rules read, with no
// NUL-terminated copy of the line and no array of pointers for each one. A
// line's text holds no NUL byte, so a view says what the library's record
// of the line holds. The buffer is reused from line to line.
#pragma once

#include <string_view>
#include <vector>

#include "list/entry.h"

namespace tavixlist {

struct LinePair {
    std::string_view key;
    std::string_view value;
};

class LinePairs {
public:
    // The pairs of `text`, a line that the grammar takes for an entry;
    // valid while its text is. Throws std::bad_alloc when memory runs out.
    void Read(std::string_view text) {
        pairs_.clear();
        tavix::ForEachEntryPair(text, [&](std::string_view key, std::string_view value) {
            pairs_.push_back({key, value});
            return true;
        });
    }

    const std::vector<LinePair> &pairs() const { return pairs_; }

    // The value of the first pair whose key is `key`, as the library's
    // FindValue finds it; null when there is none.
    const std::string_view *Find(std::string_view key) const {
        for (const LinePair &pair : pairs_) {
            if (pair.key == key) return &pair.value;
        }
        return nullptr;
    }

private:
    std::vector<LinePair> pairs_;
};

}  // namespace tavixlist
