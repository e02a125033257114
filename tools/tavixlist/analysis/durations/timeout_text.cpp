#include "durations/timeout_text.h"

#include <string>

#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr unsigned kLongestTimeoutMs = 24u * 60 * 60 * 1000;

Failure BadTimeout(std::string_view text) {
    return Failure{"bad timeout " + QuotedArgument(text) + ": seconds from 0 to 86400"};
}

}  // namespace

Expected<unsigned> ParseTimeout(std::string_view text) {
    unsigned long long ms = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        ms = ms * 10 + static_cast<unsigned>(text[i] - '0');
        if (ms > kLongestTimeoutMs) return BadTimeout(text);
    }
    if (i == 0) return BadTimeout(text);
    ms *= 1000;
    if (i < text.size() && text[i] == '.') {
        unsigned scale = 100;
        size_t digits = 0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            ms += static_cast<unsigned>(text[i] - '0') * scale;
            scale /= 10;
        }
        if (digits == 0) return BadTimeout(text);
    }
    if (i != text.size() || ms > kLongestTimeoutMs) return BadTimeout(text);
    return static_cast<unsigned>(ms);
}

}  // namespace tavixlist
