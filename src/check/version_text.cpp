#include "version_text.h"

namespace tavix {
namespace {

// White space as the "C" locale's isspace sees it, whatever the locale.
constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

uint64_t ParseVersionText(const char *text) {
    if (text == nullptr) return 0;
    const char *p = text;
    while (IsSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // "0x" followed by no digit reads as the number 0, as the conversion does.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) p += 2;

    uint64_t number = 0;
    bool overflow = false;
    for (int digit; (digit = HexDigit(*p)) >= 0; ++p) {
        if (number >> 60 != 0) overflow = true;
        number = number << 4 | static_cast<uint64_t>(digit);
    }
    // A number past 64 bits reads as all ones, whatever its sign, as the
    // standard library's unsigned conversions saturate.
    if (overflow) return UINT64_MAX;
    return negative ? 0 - number : number;
}

int CompareVersionToText(uint64_t version, const char *text) {
    const uint64_t bound = ParseVersionText(text);
    if (version < bound) return -1;
    return version > bound ? 1 : 0;
}

}  // namespace tavix
