// The list's text mode as the plainest byte loop, to hold the real one to:
// CR LF reads as LF, every other byte stays, a 0x1A ends the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavix::test {

// The text of `raw`; when a 0x1A ends it, *after_mark is how many raw bytes follow that byte.
inline std::string PlainTextMode(std::string_view raw, size_t *after_mark) {
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\x1a') {
            *after_mark = raw.size() - i - 1;
            return text;
        }
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text += raw[i];
    }
    return text;
}

}  // namespace tavix::test
