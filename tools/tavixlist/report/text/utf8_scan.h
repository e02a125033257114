// Reading UTF-8 one character at a time, strictly: the list may hold any
// bytes, and only well-formed sequences pass as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavixlist {

struct Utf8Char {
    char32_t code;  // the character; meaningless when !valid
    size_t length;  // bytes taken: the sequence, or 1 for a byte that starts none
    bool valid;
};

// The character at the start of `bytes` (not empty). Overlong forms,
// surrogates and values past U+10FFFF are no characters.
Utf8Char NextUtf8Char(std::string_view bytes);

// Whether all of `bytes` is well-formed UTF-8, as NextUtf8Char reads it.
bool IsUtf8(std::string_view bytes);

}  // namespace tavixlist
