// Reading the list forwards, one line at a time, each byte once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "list/byte_scan.h"
#include "list/line_match.h"
#include "list/scan_width.h"

namespace tavix {

// Fills up to `capacity` bytes at `into` with the next bytes of the list and
// gives how many it delivered. 0 means the end of the list, or a read error
// when it sets *failed.
using ReadBlock = size_t (*)(void *source, char *into, size_t capacity, bool *failed);

// Lengths of lines are signed 32-bit numbers, terminator included.
constexpr size_t kMaxLineLength = INT32_MAX - 1;
// The reader's buffer: reads of whole pages (16 of them, 64 KiB, while the
// unfinished line kept from the last read is short) that land on a 64-byte
// boundary of the buffer, after that line and before the byte kept free for
// a terminator. Reads of 64 KiB less the line kept, at any boundary, cost the
// platform's copy more; a larger first block cost short lists more than its
// reads saved (kLongBlockSize).
constexpr size_t kBlockSize = 64 * 1024 + 256;
// A list that has delivered kLongList bytes is read on into a block of
// kLongBlockSize, once: reads of 96 KiB cost the platform's copy less on a
// long list, while a block of that size from the first read cost a list of
// 10,000 lines (0.6 MB) more than the reads saved. At most 1.5 x kBlockSize.
constexpr size_t kLongList = 1024 * 1024;
constexpr size_t kLongBlockSize = 96 * 1024 + 256;
constexpr size_t kPageSize = 4096;
constexpr size_t kReadAlignment = 64;

enum class LineStatus { kLine, kEnd, kFailed };

// How the source's bytes are read. kLf: they are text already, and an LF
// alone ends a line. kTextMode: the raw bytes of the list, read as text mode
// reads them (text_mode.h): a CR LF pair ends a line too, its CR dropped only
// from the lines given, and the list ends at its first kEndOfListMark.
enum class LineEnds { kLf, kTextMode };

// Why a reader stopped giving lines.
enum class ReadFailure { kNone, kReadError, kLineTooLong, kNoMemory };

// What the reader knows of a line it gave, beyond its text: for a reader of
// the whole list that must say where each line stands in the raw bytes.
struct LineFacts {
    size_t number = 0;          // counted from 1 among the lines given by ReadLine(line, facts)
    size_t raw_length = 0;      // the line's bytes as the source delivered them, its line end included
    bool cut_by_nul = false;    // a NUL byte ended its text before its line end
    bool has_line_end = false;  // false for a last line that ends with the list
};

// Splits the bytes of a source into lines. It owns one buffer of kBlockSize
// bytes, grown to kLongBlockSize once the list proves long, and (doubling, up
// to the longest line allowed) for a line longer than it.
//
// The buffer: [0, begin) is spent (or left free so that reads land on a
// 64-byte boundary); [begin, fill) is the line being read and
// what follows it; no line feed lies in [begin, scanned); when has_nul,
// text_end is the first NUL byte of that line. One byte after fill always
// stays free for the terminator of a last line without a line feed.
class ListReader {
public:
    ListReader(void *source, ReadBlock read, size_t max_line = kMaxLineLength,
               ScanWidth width = ScanWidth::k16Bytes, LineEnds ends = LineEnds::kLf) noexcept;
    ~ListReader();
    ListReader(const ListReader &) = delete;
    ListReader &operator=(const ListReader &) = delete;

    // False when the buffer could not be allocated; every read then fails.
    bool ok() const noexcept { return buffer_ != nullptr; }

    // The next line without its line feed, up to its first NUL byte and
    // NUL-terminated there; it stays valid until the next call. Empty lines
    // are given too. kEnd after the last line; kFailed on a read error, a line
    // longer than the limit, or a failed allocation, after which no line is
    // given.
    LineStatus ReadLine(ByteView *line) noexcept;

    // ReadLine, and what the reader knows of the line given. A reader that
    // gives lines only this way numbers them from 1, every line feed ending one.
    LineStatus ReadLine(ByteView *line, LineFacts *facts) noexcept;

    // Whether a kEndOfListMark ended the list (LineEnds::kTextMode only);
    // once kEnd came, the mark stands right after the last line given.
    bool ended_at_mark() const noexcept { return ended_at_mark_; }

    // ReadLine for a search of `wanted`: lines that cannot hold its bytes are
    // passed over unseen, within the buffer and at the speed of a scan; every
    // line that holds them is given (and maybe a few that do not). *passed,
    // when given, counts the lines passed over before the one given. Reads,
    // failures and the buffer's growth are those of ReadLine: only the lines
    // given differ.
    LineStatus ReadLineHolding(ByteView wanted, ByteView *line, size_t *passed) noexcept;

    // Why the last kFailed came; kNone before any.
    ReadFailure failure() const noexcept { return failure_; }

private:
    size_t ReadStart(size_t kept) const noexcept;
    ReadFailure MakeRoom() noexcept;
    ByteView TakeLine(size_t line_end, size_t next_begin) noexcept;
    LineStatus Fail(ReadFailure why) noexcept;
    void PassLinesTo(size_t next_begin, size_t *passed) noexcept;
    void GrowForLongList() noexcept;
    bool ReadMore() noexcept;
    size_t DroppedCrBefore(size_t end) const noexcept;
    size_t UnfinishedLength() const noexcept;
    void EndAtMark() noexcept;

    void *source_;
    ReadBlock read_;
    size_t max_line_;
    ScanWidth width_;
    bool wide_;  // width_ is ScanWidth::k32Bytes
    // LineEnds::kTextMode: a CR before an LF is no part of the line, and the
    // list ends at its first kEndOfListMark.
    bool text_mode_;
    char *buffer_ = nullptr;
    size_t capacity_ = 0;
    size_t begin_ = 0;
    size_t text_end_ = 0;
    bool has_nul_ = false;
    size_t scanned_ = 0;
    size_t fill_ = 0;
    size_t delivered_ = 0;  // the bytes the source has delivered
    size_t checked_ = 0;  // with text_mode_: [0, checked_) holds no kEndOfListMark
    bool at_end_ = false;
    bool ended_at_mark_ = false;
    // Of the line that TakeLine gave last, for ReadLine(line, facts).
    bool taken_cut_ = false;
    bool taken_line_end_ = false;
    size_t lines_given_ = 0;
    // The tried bytes of the value that ReadLineHolding was last asked for.
    TriedBytes tried_;
    const char *tried_value_ = nullptr;
    size_t tried_size_ = 0;
    ReadFailure failure_ = ReadFailure::kNone;  // sticky: no line is given after a failure
};

}  // namespace tavix
