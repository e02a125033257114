// How the library reads a version bound ("MinVersion", "MaxVersion"), taken
// apart so that lint can say what in the text it reads and what it ignores.
// The value and the positions come from the core's ScanVersionText.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavixlist {

struct BoundText {
    uint64_t value;             // what the library compares with
    bool negative;              // a minus sign before the digits
    size_t digits;              // hexadecimal digits read, 0 when none
    size_t significant_digits;  // the digits without their leading zeros
    std::string_view read;      // the digits that make the number
    std::string_view ignored;   // the rest of the text after the digits
};

// `text` holds no NUL byte and is the whole bound.
BoundText ReadBoundText(std::string_view text);

// True when only spaces, tabs and the like follow the digits.
bool OnlyWhiteSpace(std::string_view text);

}  // namespace tavixlist
