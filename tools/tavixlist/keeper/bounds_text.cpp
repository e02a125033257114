#include "keeper/bounds_text.h"

#include "text/text_display.h"
#include "version/version_format.h"

namespace tavixlist {
namespace {

// The bound as read, with its text when that is not how the tool writes it.
std::string BoundText(const ListBound &bound) {
    std::string text = DottedVersion(bound.value);
    if (bound.text != PackedHex(bound.value)) text += " (" + QuotedExcerpt(bound.text) + ")";
    return text;
}

}  // namespace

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
    if (name->range.empty) text += ": no version is compatible";
    return text;
}

}  // namespace tavixlist
