// The versions in which a name is compatible, as the check decides: from its
// "MinVersion" to its "MaxVersion", both included, each side open when the
// deciding line has no such bound; every version when the name is not listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/list_model.h"

namespace tavixlist {

// All ones asks the library to read the version from the file, so it is never
// judged against the bounds.
constexpr uint64_t kHighestJudged = UINT64_MAX - 1;

struct VersionSpan {
    uint64_t from = 0;
    uint64_t to = 0;  // included
};

struct NameRange {
    bool empty = false;  // "MinVersion" above "MaxVersion": no version is compatible
    VersionSpan span{0, kHighestJudged};
};

// Null: not listed.
NameRange RangeOf(const ListName *name);

// The versions inside `a` and outside `b`, in increasing order.
std::vector<VersionSpan> VersionsLeaving(const NameRange &a, const NameRange &b);

// "1.2.0.0 to 1.5.65535.65535", "from 1.2.0.0 up", "up to 1.5.0.0", "no bounds",
// or "not listed" for null. A bound that reads otherwise than it is written
// carries its text: 'from 0.0.0.1 ("1.2")'.
std::string BoundsText(const ListName *name);

// "1.2.0.0" or "1.2.0.0 to 1.5.0.0".
std::string SpanText(const VersionSpan &span);

}  // namespace tavixlist
