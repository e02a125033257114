// An entry's pairs as plain strings, for comparing with what a test expects.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "TavixVersions.h"

namespace tavix::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

inline Pairs PairsOf(const BlacklistEntry *entry) {
    Pairs pairs;
    if (entry == nullptr) return pairs;
    for (int32_t i = 0; i < entry->count; ++i) pairs.emplace_back(entry->keys[i], entry->values[i]);
    return pairs;
}

}  // namespace tavix::test
