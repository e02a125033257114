#include "check/compatible_range.h"

#include "check/version_text.h"
#include "list/entry.h"
#include "list/list_names.h"

namespace tavix {

// A missing bound leaves its edge open; all ones is never judged, so a
// "MaxVersion" above kHighestJudged changes no answer.
CompatibleRange CompatibleRangeOf(std::optional<uint64_t> lowest, std::optional<uint64_t> highest) noexcept {
    CompatibleRange range;
    if (lowest) range.lowest = *lowest;
    if (highest && *highest < range.highest) range.highest = *highest;
    range.empty = range.lowest > range.highest;
    return range;
}

CompatibleRange CompatibleRangeOf(const char *lowest, const char *highest) noexcept {
    return CompatibleRangeOf(lowest != nullptr ? std::optional(ParseVersionText(lowest)) : std::nullopt,
                             highest != nullptr ? std::optional(ParseVersionText(highest)) : std::nullopt);
}

CompatibleRange CompatibleRangeOf(const BlacklistEntry *entry) noexcept {
    if (entry == nullptr) return {};
    return CompatibleRangeOf(FindValue(entry, kMinVersionKey), FindValue(entry, kMaxVersionKey));
}

}  // namespace tavix
