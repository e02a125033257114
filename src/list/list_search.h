// The search of the list: the first entry in which a key has a given value.
#pragma once

#include "TavixVersions.h"
#include "list/list_reader.h"

namespace tavix {

enum class SearchResult {
    kFound,     // *out holds the first matching entry, owned by the caller
    kNotFound,  // the list was read to its end without a match
    kFailed,    // the list could not be read whole, or memory ran out
};

// Reads lines from `source` from the top until the first line whose entry has
// exactly `value` as its first value for `key`. Only lines that hold the
// value's bytes are looked at; the others cost a scan and no allocation. *out is written only for kFound;
// then *line_number, when given, is the number of that line, counted from 1
// (every line feed ends a line, empty lines included). For kFailed,
// *failure, when given, says why. `wide`: the processor has AVX2; `ends`:
// what ends the source's lines (ListReader).
SearchResult SearchList(void *source, ReadBlock read, const char *key, const char *value, BlacklistEntry **out,
                        size_t max_line = kMaxLineLength, size_t *line_number = nullptr,
                        ReadFailure *failure = nullptr, bool wide = false, LineEnds ends = LineEnds::kLf);

}  // namespace tavix
