#include "list_reader.h"

#include <cstdlib>
#include <cstring>

#include "byte_scan.h"

namespace tavix {
namespace {

// Makes room behind the line being read: moves it to the front of the buffer
// and, when it fills the buffer already, doubles the buffer within the limit.
bool MakeRoom(ListReader &r) {
    if (r.begin > 0) {
        const size_t kept = r.fill - r.begin;
        std::memmove(r.buffer, r.buffer + r.begin, kept);
        r.scanned -= r.begin;
        if (r.has_nul) r.text_end -= r.begin;
        r.fill = kept;
        r.begin = 0;
    }
    // One byte always stays free for the terminator of the last line.
    if (r.fill + 1 < r.capacity) return true;
    if (r.fill > r.max_line) return false;
    const size_t limit = r.max_line + 2;  // the longest line, a line feed and a NUL
    const size_t grown = r.capacity <= limit / 2 ? r.capacity * 2 : limit;
    if (grown <= r.capacity) return false;
    auto *bigger = static_cast<char *>(std::realloc(r.buffer, grown));
    if (bigger == nullptr) return false;
    r.buffer = bigger;
    r.capacity = grown;
    return true;
}

ByteView TakeLine(ListReader &r, size_t line_end, size_t next_begin) {
    const size_t text_end = r.has_nul ? r.text_end : line_end;
    r.buffer[text_end] = '\0';
    ByteView line{r.buffer + r.begin, text_end - r.begin};
    r.begin = r.scanned = next_begin;
    r.has_nul = false;
    return line;
}

}  // namespace

bool ListReader_Open(ListReader &reader, void *source, ReadBlock read, size_t max_line) {
    reader = ListReader{};
    reader.source = source;
    reader.read = read;
    reader.max_line = max_line < kMaxLineLength ? max_line : kMaxLineLength;
    reader.capacity = kBlockSize;
    reader.buffer = static_cast<char *>(std::malloc(reader.capacity));
    return reader.buffer != nullptr;
}

void ListReader_Close(ListReader &reader) {
    std::free(reader.buffer);
    reader.buffer = nullptr;
    reader.capacity = 0;
}

LineStatus ReadListLine(ListReader &r, ByteView *line) {
    const auto fail = [&r] {
        r.failed = true;
        return LineStatus::kFailed;
    };
    if (r.buffer == nullptr || r.failed) return fail();
    for (;;) {
        // A NUL byte ends the line's text; the line itself ends at its line feed.
        while (r.scanned < r.fill) {
            const char *from = r.buffer + r.scanned;
            const size_t left = r.fill - r.scanned;
            const size_t at = r.has_nul ? FindByte(from, left, '\n') : FindEither(from, left, '\n', '\0');
            if (at == left) {
                r.scanned = r.fill;
                break;
            }
            const size_t position = r.scanned + at;
            if (r.buffer[position] == '\n') {
                if (position - r.begin > r.max_line) return fail();
                *line = TakeLine(r, position, position + 1);
                return LineStatus::kLine;
            }
            r.has_nul = true;
            r.text_end = position;
            r.scanned = position + 1;
        }
        if (r.fill - r.begin > r.max_line) return fail();
        if (r.at_end) {
            if (r.begin == r.fill) return LineStatus::kEnd;
            *line = TakeLine(r, r.fill, r.fill);  // the last line, without a line feed
            return LineStatus::kLine;
        }
        if (!MakeRoom(r)) return fail();
        bool failed = false;
        const size_t room = r.capacity - 1 - r.fill;
        const size_t got = r.read(r.source, r.buffer + r.fill, room, &failed);
        if (failed || got > room) return fail();
        if (got == 0) r.at_end = true;
        r.fill += got;
    }
}

}  // namespace tavix
