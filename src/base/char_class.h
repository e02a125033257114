// Character classes of the list's text, independent of any locale.
#pragma once

namespace tavix {

// White space as the "C" locale's isspace sees it: space, \t, \n, \v, \f, \r.
constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

namespace detail {

struct HexDigitTable {
    signed char value[256];
};

constexpr HexDigitTable MakeHexDigitTable() {
    HexDigitTable table{};
    for (int c = 0; c < 256; ++c) {
        table.value[c] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                         : -1);
    }
    return table;
}

// Constant data, made by the compiler: no code runs to fill it.
inline constexpr HexDigitTable kHexDigits = MakeHexDigitTable();

}  // namespace detail

// The value of a hexadecimal digit in either letter case, or -1. A table,
// not tests: the digits of a bound are a mix of numbers and letters that
// no branch predicts.
constexpr int HexDigit(char c) { return detail::kHexDigits.value[static_cast<unsigned char>(c)]; }

}  // namespace tavix
