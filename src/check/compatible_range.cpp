#include "check/compatible_range.h"

#include "check/version_text.h"
#include "list/entry.h"
#include "list/list_names.h"

namespace tavix {

// DecideCompatibility answers incompatible exactly when CompareVersionToText
// puts the version below "MinVersion" or above "MaxVersion", and that compares
// with ParseVersionText of the bound: the edges are those values.
CompatibleRange CompatibleRangeOf(const char *lowest, const char *highest) noexcept {
    CompatibleRange range;
    if (lowest != nullptr) range.lowest = ParseVersionText(lowest);
    if (highest != nullptr) {
        const uint64_t bound = ParseVersionText(highest);
        if (bound < range.highest) range.highest = bound;
    }
    range.empty = range.lowest > range.highest;
    return range;
}

CompatibleRange CompatibleRangeOf(const BlacklistEntry *entry) noexcept {
    if (entry == nullptr) return {};
    return CompatibleRangeOf(FindValue(entry, kMinVersionKey), FindValue(entry, kMaxVersionKey));
}

}  // namespace tavix
