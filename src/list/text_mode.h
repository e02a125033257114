// The list's bytes as text mode reads them: a CR directly followed by an LF
// reads as one LF, every other CR stays, and a byte 0x1A ends the list; every
// other byte, NUL included, passes unchanged. The library reads the raw file
// and applies these rules in the same pass as its search: the line reader
// (LineEnds::kTextMode) stops at the 0x1A found by FindEndOfList, or by its
// scan for the value, which compares every byte with kEndOfListMark too, and
// drops the CR of a CR LF pair only from the lines it gives. The list tool's
// lint reads through TextModeSource, with the pairs translated here and the
// 0x1A found by the same FindEndOfList, so both see the same lines.
#pragma once

#include <cstddef>

#include "list/list_reader.h"

namespace tavix {

// The byte that ends the list, wherever it stands.
constexpr unsigned char kEndOfListMark = 0x1A;

// Offset of the first kEndOfListMark in [bytes, bytes + size), or size: where
// the list ends within those bytes.
size_t FindEndOfList(const char *bytes, size_t size, ScanWidth width) noexcept;

// Who turns a CR LF pair into an LF: the source, or the line reader over it
// (ListReader with LineEnds::kCrLfOrLf), which then does it only for the lines
// it gives, so that a search moves no byte of the lines it passes over.
enum class CrLf { kTranslated, kLeftToLines };

// A ReadBlock over another one that delivers the raw bytes. The raw bytes are
// read straight into the caller's buffer and translated there, so that no byte
// is copied twice.
class TextModeSource {
public:
    // `width`: for the scan for a 0x1A in CrLf::kLeftToLines.
    TextModeSource(void *raw, ReadBlock read_raw, ScanWidth width = ScanWidth::k16Bytes,
                   CrLf cr_lf = CrLf::kTranslated) noexcept
        : raw_(raw), read_raw_(read_raw), width_(width), left_to_lines_(cr_lf == CrLf::kLeftToLines) {}

    // A ReadBlock: up to `capacity` translated bytes into `into`. 0 at the end
    // of the raw bytes or at a byte 0x1A; the raw source is never read again
    // after either.
    static size_t Read(void *self, char *into, size_t capacity, bool *failed) noexcept;

    // Whether a byte 0x1A ended the list.
    bool ended_at_mark() const noexcept { return at_mark_; }
    // Once ended_at_mark(): how many raw bytes the last raw read delivered
    // behind the 0x1A. They are what the list holds past its end in that read;
    // the raw source holds the rest.
    size_t raw_behind_mark() const noexcept { return raw_behind_mark_; }

private:
    size_t Deliver(char *into, size_t capacity, bool *failed) noexcept;
    size_t DeliverOne(char *into, bool *failed) noexcept;
    size_t DeliverUpToMark(char *into, size_t capacity, bool *failed) noexcept;

    void *raw_;
    ReadBlock read_raw_;
    ScanWidth width_;
    bool left_to_lines_;  // CR LF pairs pass as they stand
    bool held_cr_ = false;  // a CR whose next raw byte decides what it reads as
    bool has_next_ = false;  // a raw byte read ahead, not yet translated
    char next_ = 0;
    bool at_end_ = false;
    bool at_mark_ = false;
    size_t raw_behind_mark_ = 0;
};

// Translates the raw bytes [bytes, bytes + size) in place and gives how many
// translated bytes now stand at `bytes`. At a byte 0x1A it stops and sets
// *mark to its offset (else *mark is left alone). A CR as the last byte is
// dropped and *trailing_cr set, unless `last` says no raw byte follows; then
// it stays a CR.
size_t TranslateTextMode(char *bytes, size_t size, bool last, size_t *mark, bool *trailing_cr) noexcept;

}  // namespace tavix
