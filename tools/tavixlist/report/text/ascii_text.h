// Comparing the list's bytes as people read them: white space at the edges
// and ASCII letter case set aside, every other byte as it stands.
#pragma once

#include <algorithm>
#include <string_view>

#include "base/char_class.h"

namespace tavixlist {

constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Without the white space (as isspace in the "C" locale sees it) at its ends.
inline std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && tavix::IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && tavix::IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace tavixlist
