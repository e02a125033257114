// The search of the list: the first entry in which a key has a given value.
#pragma once

#include <cstddef>

#include "TavixVersions.h"
#include "base/owned.h"
#include "list/list_reader.h"
#include "list/scan_width.h"

namespace tavix {

enum class SearchResult {
    kFound,     // the entry is the first matching one
    kNotFound,  // the list was read to its end without a match
    kFailed,    // the list could not be located, opened or read whole, or memory ran out
};

// Why a search gave no answer from the list.
enum class ListProblem {
    kNone,
    kNoPlace,     // the module's path gives no place for a list
    kCannotOpen,  // the list cannot be opened; `open_error` holds the C runtime's error number for it
    kCannotRead,  // it cannot be read whole; `read_failure` says why
};

// How a search reads its source.
struct SearchOptions {
    size_t max_line = kMaxLineLength;       // a longer line fails the search
    bool count_lines = false;               // number the line found (only an explanation shows it)
    ScanWidth width = ScanWidth::k16Bytes;  // as the processor allows
    LineEnds ends = LineEnds::kLf;          // what ends the source's lines (ListReader)
};

// What a search found, and why it found nothing when it failed.
struct ListSearch {
    SearchResult result = SearchResult::kFailed;
    OwnedEntry entry;        // the first matching entry, owned by the caller, for kFound
    size_t line_number = 0;  // for kFound with count_lines: counted from 1, every line feed ends a line
    ListProblem problem = ListProblem::kNone;
    int open_error = 0;
    ReadFailure read_failure = ReadFailure::kNone;
};

// Reads lines from `source` from the top until the first line whose entry has
// exactly `value` as its first value for `key`. Only lines that hold the
// value's bytes are looked at; the others cost a scan and no allocation.
ListSearch SearchList(void *source, ReadBlock read, const char *key, const char *value,
                      const SearchOptions &options = {});

}  // namespace tavix
