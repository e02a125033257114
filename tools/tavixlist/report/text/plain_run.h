// The bytes that a quoted text holds as themselves, both as the tool shows
// text to a person and in JSON: printable ASCII but the double quote and the
// backslash, which are escaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tavixlist {

constexpr bool IsPlainAscii(char c) { return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\'; }

// How many bytes from the start of `bytes` are plain ASCII. Eight at a time:
// a report of a large list runs through hundreds of megabytes of them.
inline size_t PlainAsciiRun(std::string_view bytes) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighs = 0x8080808080808080;
    size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        // Each term has a byte's high bit set, somewhere in the word, when
        // some byte is under 0x20, over 0x7E, a '"' or a '\\'.
        const uint64_t below = (word - kOnes * 0x20) & ~word;
        const uint64_t above = word + kOnes * (0x7F - 0x7E);
        const uint64_t quote = word ^ (kOnes * '"');
        const uint64_t backslash = word ^ (kOnes * '\\');
        const uint64_t escaped = ((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash);
        if (((below | above | word | escaped) & kHighs) != 0) break;
    }
    while (at < bytes.size() && IsPlainAscii(bytes[at])) ++at;
    return at;
}

}  // namespace tavixlist
