/*
 * Turns a name's optional bounds into one closed span of versions, subtracts such spans to find
 * what a change takes away, and words both for reports. Calling VersionsLeaving with old and new
 * swapped gives the versions gained.
 */
#include "keeper/name_range.h"

#include <algorithm>

#include "text/text_display.h"
#include "version/version_format.h"

namespace tavixlist {
namespace {

// The bound as read, with its text when that is not how the tool writes it.
std::string BoundText(const ListBound &bound) {
    std::string text = DottedVersion(bound.value);
    if (bound.text != PackedHex(bound.value)) text += " (" + Quoted(bound.text) + ")";
    return text;
}

}  // namespace

NameRange RangeOf(const ListName *name) {
    NameRange range;
    if (name == nullptr) return range;
    if (name->lowest) range.span.from = name->lowest->value;
    // A bound can only lower the end, so a "MaxVersion" of all ones stays capped at
    // kHighestJudged. A "MinVersion" of all ones therefore leaves the range empty even without a
    // "MaxVersion".
    if (name->highest && name->highest->value < range.span.to) range.span.to = name->highest->value;
    range.empty = range.span.from > range.span.to;
    return range;
}

std::vector<VersionSpan> VersionsLeaving(const NameRange &a, const NameRange &b) {
    std::vector<VersionSpan> spans;
    if (a.empty) return spans;
    if (b.empty) return {a.span};
    // a minus b: the part of a below b, and the part above it.
    if (a.span.from < b.span.from) {
        // Here b starts above a, so the subtraction cannot wrap. With a 1 to 9 and b 4 to 6 this
        // gives 1 to 3, and the part above gives 7 to 9; with b 20 to 30 the minimum keeps it at 1
        // to 9.
        spans.push_back({a.span.from, std::min(a.span.to, b.span.from - 1)});
    }
    if (a.span.to > b.span.to) {
        spans.push_back({std::max(a.span.from, b.span.to + 1), a.span.to});
    }
    return spans;
}

std::string BoundsText(const ListName *name) {
    if (name == nullptr) return "not listed";
    std::string text;
    if (name->lowest && name->highest) {
        text = BoundText(*name->lowest) + " to " + BoundText(*name->highest);
    } else if (name->lowest) {
        text = "from " + BoundText(*name->lowest) + " up";
    } else if (name->highest) {
        text = "up to " + BoundText(*name->highest);
    } else {
        return "no bounds";
    }
    if (RangeOf(name).empty) text += ": no version is compatible";
    return text;
}

std::string SpanText(const VersionSpan &span) {
    if (span.from == span.to) return DottedVersion(span.from);
    return DottedVersion(span.from) + " to " + DottedVersion(span.to);
}

}  // namespace tavixlist
