// An entry's pairs as plain strings, for comparing with what a test expects:
// the one reading of a record shared by the core's tests and the Windows tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "TavixVersions.h"

namespace tavix::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs in the order of the line; none for a null entry.
inline Pairs PairsOf(const BlacklistEntry *entry) {
    Pairs pairs;
    if (entry == nullptr) return pairs;
    for (int32_t i = 0; i < entry->count; ++i) pairs.emplace_back(entry->keys[i], entry->values[i]);
    return pairs;
}

}  // namespace tavix::test
