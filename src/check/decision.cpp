#include "check/decision.h"

#include "check/compatible_range.h"
#include "list/entry.h"
#include "list/list_names.h"

namespace tavix {

Verdict DecideCompatibility(uint64_t version, CheckSteps &steps) {
    Verdict verdict;
    verdict.version = version;
    verdict.name = steps.FormName();
    if (!verdict.name) {
        verdict.reason = Reason::kNoName;
        return verdict;
    }
    verdict.search = steps.SearchByName(verdict.name.get());
    if (verdict.search.result == SearchResult::kFailed) {
        verdict.reason = Reason::kNoList;
        return verdict;
    }
    if (verdict.search.result == SearchResult::kNotFound || !verdict.search.entry) {
        verdict.reason = Reason::kNotListed;
        return verdict;
    }
    const BlacklistEntry *entry = verdict.search.entry.get();
    verdict.lowest = FindValue(entry, kMinVersionKey);
    verdict.highest = FindValue(entry, kMaxVersionKey);
    if (verdict.lowest == nullptr && verdict.highest == nullptr) {
        verdict.reason = Reason::kNoBounds;
        return verdict;
    }
    // Only a bound needs the version.
    if (verdict.version == TAVIXVERSIONS_FILE_VERSION_NUMBER) {
        verdict.version = steps.ReadVersion();
        if (verdict.version == TAVIXVERSIONS_FILE_VERSION_NUMBER) {
            verdict.reason = Reason::kNoVersion;
            return verdict;
        }
    }
    // The answer is the range's: only a version outside it is incompatible.
    const CompatibleRange range = CompatibleRangeOf(verdict.lowest, verdict.highest);
    if (range.Contains(verdict.version)) {
        verdict.reason = Reason::kInsideRange;
    } else {
        verdict.compatible = false;
        verdict.reason = verdict.version < range.lowest ? Reason::kBelowMin : Reason::kAboveMax;
    }
    return verdict;
}

}  // namespace tavix
