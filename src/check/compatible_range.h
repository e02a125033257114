// The versions in which a listed application is compatible: the range that
// DecideCompatibility judges a version by, and that show and diff give whole.
#pragma once

#include <cstdint>
#include <optional>

#include "TavixVersions.h"

namespace tavix {

// All ones asks the decision to read the version from the file, so it is
// never judged against the bounds: the highest version judged is one below.
constexpr uint64_t kHighestJudged = UINT64_MAX - 1;

// [lowest, highest], both included; no version at all when `empty`.
struct CompatibleRange {
    bool empty = false;  // "MinVersion" reads above "MaxVersion": every version is incompatible
    uint64_t lowest = 0;
    uint64_t highest = kHighestJudged;

    bool Contains(uint64_t version) const noexcept {
        return !empty && version >= lowest && version <= highest;
    }
    bool operator==(const CompatibleRange &) const = default;
    // Whether every version gets the same answer from both: bounds that
    // differ in text or value may give the same edges, and two empty ranges
    // answer alike whatever edges made them empty.
    bool SameAnswers(const CompatibleRange &other) const noexcept { return empty ? other.empty : *this == other; }
};

// The range of a deciding line with the bound texts `lowest` ("MinVersion")
// and `highest` ("MaxVersion"), null for a bound it does not have: the bounds
// read as the check reads them, so a bound without digits reads as 0.
CompatibleRange CompatibleRangeOf(const char *lowest, const char *highest) noexcept;

// The same range from the values the bounds read as (ParseVersionText), for
// callers that keep the values rather than NUL-terminated texts.
CompatibleRange CompatibleRangeOf(std::optional<uint64_t> lowest, std::optional<uint64_t> highest) noexcept;

// The range of a deciding entry; every version for null (not listed).
CompatibleRange CompatibleRangeOf(const BlacklistEntry *entry) noexcept;

}  // namespace tavix
