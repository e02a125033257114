#include "check/version_text.h"

#include <cstring>

#include "base/char_class.h"

namespace tavix {

BoundScan ScanVersionText(std::string_view text) {
    BoundScan scan;
    size_t at = 0;
    const auto has = [&text](size_t i) { return i < text.size(); };
    while (has(at) && IsSpace(text[at])) ++at;
    bool negative = false;
    if (has(at) && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // "0x" followed by no digit reads as the number 0, as the conversion does.
    if (has(at + 2) && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') && HexDigit(text[at + 2]) >= 0) {
        scan.prefixed = true;
        at += 2;
    }
    scan.digits_begin = at;
    uint64_t number = 0;
    for (int digit; has(at) && (digit = HexDigit(text[at])) >= 0; ++at) {
        if (number >> 60 != 0) scan.overflow = true;
        number = number << 4 | static_cast<uint64_t>(digit);
    }
    scan.digits_end = at;
    if (scan.digits_end == scan.digits_begin) {
        // Nothing read: neither the sign nor the prefix took effect.
        scan.prefixed = false;
        return scan;
    }
    scan.negative = negative;
    // A number past 64 bits reads as all ones, whatever its sign, as the
    // standard library's unsigned conversions saturate.
    if (scan.overflow) {
        scan.value = UINT64_MAX;
    } else {
        scan.value = negative ? 0 - number : number;
    }
    return scan;
}

uint64_t ParseVersionText(const char *text) {
    if (text == nullptr) return 0;
    return ScanVersionText(std::string_view(text, std::strlen(text))).value;
}

}  // namespace tavix
