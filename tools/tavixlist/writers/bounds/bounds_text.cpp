#include "bounds/bounds_text.h"

#include "text/text_display.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

// The bound as read, with its text when that is not how the tool writes it.
std::string BoundText(const ListBound &bound) {
    const uint64_t value = bound.value();
    std::string text = DottedVersion(value);
    if (!IsPackedHex(bound.text, value)) text += " (" + QuotedExcerpt(bound.text) + ")";
    return text;
}

}  // namespace

std::string BoundsText(const ListName &name) {
    const std::optional<ListBound> lowest = name.lowest(), highest = name.highest();
    std::string text;
    if (lowest && highest) {
        text = BoundText(*lowest) + " to " + BoundText(*highest);
    } else if (lowest) {
        text = "from " + BoundText(*lowest) + " up";
    } else if (highest) {
        text = "up to " + BoundText(*highest);
    } else {
        return "no bounds";
    }
    if (ListName::RangeOf(lowest, highest).empty) text += ": no version is compatible";
    return text;
}

}  // namespace tavixlist
