// The rules for a line's bounds ("MinVersion", "MaxVersion"): how the
// library reads each one's text, what in it it ignores, and whether the two
// leave any version compatible.
#pragma once

#include <cstdint>
#include <optional>

#include "linting/line_pairs.h"
#include "linting/line_report.h"

namespace tavixlist {

// The bounds that the check reads from a line; none where a key is missing.
struct LineBounds {
    std::optional<uint64_t> lowest;
    std::optional<uint64_t> highest;
    bool operator==(const LineBounds &) const = default;
};

LineBounds BoundsOf(const LinePairs &entry);

void CheckBounds(const LinePairs &entry, LineReport &report);

}  // namespace tavixlist
