#include "bound_text.h"

#include <string>

#include "version_text.h"

namespace tavixlist {
namespace {

// White space as the C locale's isspace sees it, as the conversion skips it.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool OnlyWhiteSpace(std::string_view text) {
    for (const char c : text) {
        if (!IsSpace(c)) return false;
    }
    return true;
}

BoundText ReadBoundText(std::string_view text) {
    BoundText bound{};
    const std::string terminated(text);
    bound.value = tavix::ParseVersionText(terminated.c_str());

    size_t at = 0;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) bound.negative = text[at++] == '-';
    // A 0x prefix counts only with a digit behind it; "0x" alone reads as 0.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        IsHexDigit(text[at + 2])) {
        at += 2;
    }
    const size_t first = at;
    while (at < text.size() && IsHexDigit(text[at])) ++at;
    bound.digits = at - first;
    bound.read = text.substr(first, bound.digits);
    size_t leading_zeros = 0;
    while (leading_zeros < bound.read.size() && bound.read[leading_zeros] == '0') ++leading_zeros;
    bound.significant_digits = bound.digits - leading_zeros;
    bound.ignored = text.substr(at);
    if (bound.digits == 0) {  // nothing read: the whole text is ignored, a sign too
        bound.negative = false;
        bound.ignored = text;
    }
    return bound;
}

}  // namespace tavixlist
