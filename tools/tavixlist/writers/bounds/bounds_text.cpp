#include "bounds/bounds_text.h"

#include "text/text_display.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

// The bound as read, with its text when that is not how the tool writes it.
void AppendBound(std::string &out, const ListBound &bound) {
    const uint64_t value = bound.value();
    AppendDottedVersion(out, value);
    if (IsPackedHex(bound.text, value)) return;
    out += " (";
    AppendQuotedExcerpt(out, bound.text);
    out += ')';
}

}  // namespace

void AppendBoundsText(std::string &out, const ListName &name) {
    // Each bound read once: reading it is most of the work for a plain line.
    const std::optional<ListBound> lowest = name.lowest(), highest = name.highest();
    if (lowest && highest) {
        AppendBound(out, *lowest);
        out += " to ";
        AppendBound(out, *highest);
    } else if (lowest) {
        out += "from ";
        AppendBound(out, *lowest);
        out += " up";
    } else if (highest) {
        out += "up to ";
        AppendBound(out, *highest);
    } else {
        out += "no bounds";
        return;
    }
    if (ListName::RangeOf(lowest, highest).empty) out += ": no version is compatible";
}

std::string BoundsText(const ListName &name) {
    std::string text;
    AppendBoundsText(text, name);
    return text;
}

}  // namespace tavixlist
