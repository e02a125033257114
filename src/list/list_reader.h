// Reading the list forwards, one line at a time, each byte once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "line_match.h"

namespace tavix {

// Fills up to `capacity` bytes at `into` with the next bytes of the list and
// gives how many it delivered. 0 means the end of the list, or a read error
// when it sets *failed.
using ReadBlock = size_t (*)(void *source, char *into, size_t capacity, bool *failed);

// Lengths of lines are signed 32-bit numbers, terminator included.
constexpr size_t kMaxLineLength = INT32_MAX - 1;
constexpr size_t kBlockSize = 64 * 1024;

struct ListReader {
    void *source = nullptr;
    ReadBlock read = nullptr;
    size_t max_line = kMaxLineLength;
    char *buffer = nullptr;
    size_t capacity = 0;
    size_t begin = 0;     // start of the line being read
    size_t text_end = 0;  // its first NUL byte, once found
    bool has_nul = false;
    size_t scanned = 0;   // bytes before this hold no line end of the line
    size_t fill = 0;      // bytes in the buffer
    bool at_end = false;
    bool failed = false;  // sticky: no line is given after a failure
};

enum class LineStatus { kLine, kEnd, kFailed };

// Prepares a reader over `source`. False when its buffer cannot be allocated.
bool ListReader_Open(ListReader &reader, void *source, ReadBlock read, size_t max_line = kMaxLineLength);
void ListReader_Close(ListReader &reader);

// The next line without its line feed, up to its first NUL byte and
// NUL-terminated there; it stays valid until the next call. Empty lines are
// given too. kEnd after the last line; kFailed on a read error, a line longer
// than the limit, or a failed allocation, after which no line is given.
LineStatus ReadListLine(ListReader &reader, ByteView *line);

}  // namespace tavix
