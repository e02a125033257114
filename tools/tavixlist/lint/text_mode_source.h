// The list's bytes as the library receives them. The library opens the list
// in the C runtime's text mode: a CR LF pair reads as one LF, and a byte 0x1A
// ends the contents; every other byte, a CR not before an LF and NUL bytes
// included, passes unchanged. This source reads the raw bytes of any file and
// applies the same translation, so that a line reader over it sees exactly the
// lines that the library sees, on any platform.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace tavixlist {

class TextModeSource {
public:
    // Reads `raw`, a file opened in binary mode; the caller keeps and closes it.
    explicit TextModeSource(std::FILE *raw) : raw_(raw) {}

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
    bool StoppedAtEndMark() const { return stopped_; }
    size_t EndMarkLine() const { return end_mark_line_; }

    // After the contents have been read: what the raw file holds behind the
    // byte 0x1A that ended them. False on a read error.
    struct Ignored {
        size_t bytes = 0;
        size_t lines_with_text = 0;  // lines holding a byte other than white space or 0x1A
    };
    bool MeasureIgnored(Ignored &ignored);

private:
    size_t Deliver(char *into, size_t capacity, bool *failed);
    bool Refill(bool *failed);
    void Emit(char *into, size_t &out, char byte);

    std::FILE *raw_;
    unsigned char buffer_[64 * 1024];
    size_t position_ = 0;
    size_t length_ = 0;
    bool raw_end_ = false;
    bool pending_cr_ = false;  // a CR whose next byte decides what it becomes
    bool stopped_ = false;
    bool out_of_memory_ = false;
    size_t line_ = 1;
    size_t end_mark_line_ = 0;
    std::string start_;
    std::vector<size_t> lines_with_nul_;
};

}  // namespace tavixlist
