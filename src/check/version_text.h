// Reading a version bound of the list: a packed file version written in
// hexadecimal, read the way the C runtime's "%llx" conversion reads it.
#pragma once

#include <cstdint>

namespace tavix {

// Skips leading white space, takes an optional sign and an optional 0x or 0X,
// then hexadecimal digits; the rest of the text is ignored. No digits give 0.
// A minus sign negates modulo 2^64; a number past 64 bits reads as all ones,
// with or without a sign. Never allocates, never fails.
uint64_t ParseVersionText(const char *text);

// -1, 0 or 1 as `version` lies below, at or above the bound `text`.
int CompareVersionToText(uint64_t version, const char *text);

}  // namespace tavix
