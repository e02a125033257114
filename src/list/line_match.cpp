#include "list/line_match.h"

#include "list/byte_scan.h"
#include "list/list_names.h"

namespace tavix {
namespace {

// The first separator in [from, end), or end.
const char *NextSeparator(const char *from, const char *end) {
    return from + FindByte(from, static_cast<size_t>(end - from), kSeparator);
}

// Compared here rather than with memcmp: the strings are short, and a call
// into the C runtime for each line costs as much as the rest of the check.
bool Equals(const char *from, const char *to, ByteView text) {
    if (static_cast<size_t>(to - from) != text.size) return false;
    for (size_t i = 0; i < text.size; ++i) {
        if (from[i] != text.data[i]) return false;
    }
    return true;
}

}  // namespace

bool LineMatches(ByteView line, ByteView key, ByteView value) {
    const char *p = line.data;
    const char *const end = line.data + line.size;
    for (;;) {
        const char *key_end = NextSeparator(p, end);
        if (key_end == end) return false;  // a key without a value: odd fields
        const char *value_start = key_end + 1;
        const char *value_end = NextSeparator(value_start, end);
        if (Equals(p, key_end, key)) {
            // The first pair with the key decides; the line must still hold an
            // even number of fields, so an even number of separators must
            // follow its value.
            if (!Equals(value_start, value_end, value)) return false;
            size_t separators_after = 0;
            for (const char *q = value_end; q != end; q = NextSeparator(q + 1, end)) ++separators_after;
            return separators_after % 2 == 0;
        }
        if (value_end == end) return false;  // no further pair
        p = value_end + 1;
    }
}

}  // namespace tavix
