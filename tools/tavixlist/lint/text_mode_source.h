// The list's bytes as the library receives them, for the lint: the core's
// own text mode (list/text_mode.h) over the raw bytes of a file, plus what the
// lint reports about them: the first bytes, the lines that hold a NUL byte,
// and what a byte 0x1A hides from the library.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "list/text_mode.h"

namespace tavixlist {

class TextModeSource {
public:
    // Reads `raw`, a file opened in binary mode; the caller keeps and closes it.
    explicit TextModeSource(std::FILE *raw) : raw_(raw), text_(this, ReadRaw) {}
    TextModeSource(const TextModeSource &) = delete;
    TextModeSource &operator=(const TextModeSource &) = delete;

    // A tavix::ReadBlock: up to `capacity` translated bytes into `into`.
    static size_t Read(void *self, char *into, size_t capacity, bool *failed);

    // Up to the first three raw bytes of the file, once anything was read.
    const std::string &Start() const { return start_; }

    // Lines, counted from 1 by the line feeds delivered, that hold a NUL byte,
    // in increasing order.
    const std::vector<size_t> &LinesWithNul() const { return lines_with_nul_; }

    // Whether memory ran out while NUL bytes were noted; the reading then failed.
    bool OutOfMemory() const { return out_of_memory_; }

    // Whether a byte 0x1A ended the contents, and on which line it stands.
    bool StoppedAtEndMark() const { return text_.ended_at_mark(); }
    size_t EndMarkLine() const { return end_mark_line_; }

    // After the contents have been read: what the raw file holds behind the
    // byte 0x1A that ended them. False on a read error.
    struct Ignored {
        size_t bytes = 0;
        size_t lines_with_text = 0;  // lines holding a byte other than white space or 0x1A
    };
    bool MeasureIgnored(Ignored &ignored);

private:
    // The raw ReadBlock under the core's text mode. Each read passes through
    // raw_block_, so that the bytes behind a 0x1A are still there to measure.
    static size_t ReadRaw(void *self, char *into, size_t capacity, bool *failed);
    void Note(const char *bytes, size_t size);

    std::FILE *raw_;
    tavix::TextModeSource text_;
    char raw_block_[64 * 1024];
    size_t raw_length_ = 0;
    size_t line_ = 1;
    size_t end_mark_line_ = 0;
    bool out_of_memory_ = false;
    std::string start_;
    std::vector<size_t> lines_with_nul_;
};

}  // namespace tavixlist
