// The list entry record: parsing one line of the list into key/value pairs,
// looking a key up, and releasing a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TavixVersions.h"
#include "list/list_names.h"

namespace tavix {

// The grammar of a line: its fields are split at each kSeparator, and a line
// of an even number of fields is an entry, its fields taken in pairs of a key
// and its value. The count of pairs of `line`, or 0 for a line that is no
// entry (a record counts its pairs in a signed 32-bit field).
inline size_t EntryPairCount(std::string_view line) {
    size_t fields = 1;
    for (const char c : line) fields += c == kSeparator ? 1 : 0;
    if (fields % 2 != 0 || fields / 2 > static_cast<size_t>(INT32_MAX)) return 0;
    return fields / 2;
}

// Hands each pair of `line`, an entry by EntryPairCount, to `each(key,
// value)` as views of the line, in order, until `each` gives false; whether
// every pair was handed. Never allocates.
template <typename Each>
bool ForEachEntryPair(std::string_view line, Each &&each) {
    size_t start = 0;
    for (;;) {
        const size_t key_end = line.find(kSeparator, start);
        if (key_end == std::string_view::npos) return true;
        size_t value_end = line.find(kSeparator, key_end + 1);
        if (value_end == std::string_view::npos) value_end = line.size();
        if (!each(line.substr(start, key_end - start), line.substr(key_end + 1, value_end - key_end - 1))) {
            return false;
        }
        if (value_end == line.size()) return true;
        start = value_end + 1;
    }
}

// A new record for a line with an even number of fields, or null for a null
// line, a line that is no entry, or a failed allocation (then nothing stays
// allocated). The line is only read.
BlacklistEntry *ParseEntry(const char *line);

// The entry's own value of its first pair whose key is `key`, or null (also
// for a null entry or a null key).
const char *FindValue(const BlacklistEntry *entry, const char *key);

// Releases the strings and arrays of a record and leaves it empty (count 0,
// keys and values null). The record itself stays allocated.
void ClearEntry(BlacklistEntry *entry);

// Releases a record from ParseEntry and everything it holds; null is ignored.
void FreeEntry(BlacklistEntry *entry);

}  // namespace tavix
