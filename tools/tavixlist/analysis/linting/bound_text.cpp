#include "linting/bound_text.h"

#include "base/char_class.h"
#include "check/version_text.h"

namespace tavixlist {

bool OnlyWhiteSpace(std::string_view text) {
    for (const char c : text) {
        if (!tavix::IsSpace(c)) return false;
    }
    return true;
}

BoundText ReadBoundText(std::string_view text) {
    // The library's own scan: the value it compares with, and where the parts
    // it read stand in the text.
    const tavix::BoundScan scan = tavix::ScanVersionText(text);
    BoundText bound{};
    bound.value = scan.value;
    bound.negative = scan.negative;
    bound.digits = scan.digits_end - scan.digits_begin;
    bound.read = text.substr(scan.digits_begin, bound.digits);
    size_t leading_zeros = 0;
    while (leading_zeros < bound.read.size() && bound.read[leading_zeros] == '0') ++leading_zeros;
    bound.significant_digits = bound.digits - leading_zeros;
    // Nothing read: the whole text is ignored, a sign too.
    bound.ignored = bound.digits == 0 ? text : text.substr(scan.digits_end);
    return bound;
}

}  // namespace tavixlist
