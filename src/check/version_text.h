// Reading a version bound of the list: a packed file version written in
// hexadecimal, read the way the C runtime's "%llx" conversion reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavix {

// A bound's text taken apart: the value the check compares with, and where in
// the text each part of it stands, for lint to say what was read and what not.
struct BoundScan {
    uint64_t value = 0;        // the number read; 0 when no digit was read
    bool negative = false;     // a minus sign stood before the digits
    bool prefixed = false;     // a 0x or 0X stood before the digits
    bool overflow = false;     // more than 64 bits of digits: the value is all ones
    size_t digits_begin = 0;   // the digits read are [digits_begin, digits_end)
    size_t digits_end = 0;     // everything from here on is ignored
};

// Skips leading white space, takes an optional sign and an optional 0x or 0X
// (only with a digit after it), then hexadecimal digits; the rest of the text
// is ignored. No digits give 0, and then the sign counts for nothing. A minus
// sign negates modulo 2^64; a number past 64 bits reads as all ones, with or
// without a sign. Never allocates, never fails.
BoundScan ScanVersionText(std::string_view text);

// The value of ScanVersionText for a NUL-terminated bound; 0 for null.
uint64_t ParseVersionText(const char *text);

}  // namespace tavix
