#include "list/list_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "list/byte_scan.h"
#include "list/text_mode.h"
#include "list/wide_scan.h"

namespace tavix {
namespace {

// How many of the list's first bytes the choice of the tried bytes counts.
constexpr size_t kTriedSample = 2048;

}  // namespace

ListReader::ListReader(void *source, ReadBlock read, size_t max_line, ScanWidth width, LineEnds ends) noexcept
    : source_(source),
      read_(read),
      max_line_(max_line < kMaxLineLength ? max_line : kMaxLineLength),
      width_(width),
      wide_(width == ScanWidth::k32Bytes),
      text_mode_(ends == LineEnds::kTextMode) {
    buffer_ = static_cast<char *>(std::malloc(kBlockSize));
    if (buffer_ != nullptr) {
        capacity_ = kBlockSize;
        begin_ = text_end_ = scanned_ = fill_ = checked_ = ReadStart(0);
    }
}

// Where `kept` bytes of an unfinished line go in the buffer before the next
// read: so that the read lands on a 64-byte boundary, when that leaves room
// for a read of a page or more; at the front otherwise.
size_t ListReader::ReadStart(size_t kept) const noexcept {
    const size_t misaligned = (reinterpret_cast<uintptr_t>(buffer_) + kept) % kReadAlignment;
    const size_t start = misaligned == 0 ? 0 : kReadAlignment - misaligned;
    return start + kept + 1 + kPageSize <= capacity_ ? start : 0;
}

ListReader::~ListReader() { std::free(buffer_); }

// 1 when the line that ends at the LF at `end` ends in a CR LF pair whose CR
// is no part of it.
size_t ListReader::DroppedCrBefore(size_t end) const noexcept {
    return text_mode_ && end > begin_ && buffer_[end - 1] == '\r' ? 1 : 0;
}

// The length of the line that the buffer ends in, as far as it is known: a CR
// at the very end may yet turn out to stand before an LF, and is counted only
// once the list has ended.
size_t ListReader::UnfinishedLength() const noexcept {
    const bool open_cr = text_mode_ && !at_end_ && fill_ > begin_ && buffer_[fill_ - 1] == '\r';
    return fill_ - begin_ - (open_cr ? 1 : 0);
}

// Ends the list at the first kEndOfListMark among the bytes not checked yet,
// if any: the source is not read again.
void ListReader::EndAtMark() noexcept {
    if (!text_mode_ || checked_ >= fill_) return;
    const size_t end = checked_ + FindEndOfList(buffer_ + checked_, fill_ - checked_, width_);
    if (end < fill_) {
        fill_ = end;
        at_end_ = true;
        ended_at_mark_ = true;
    }
    checked_ = fill_;
}

LineStatus ListReader::Fail(ReadFailure why) noexcept {
    if (failure_ == ReadFailure::kNone) failure_ = why;
    return LineStatus::kFailed;
}

// Makes room after the line being read: moves it to the front of the buffer
// and, when it fills the buffer already, doubles the buffer within the limit.
ReadFailure ListReader::MakeRoom() noexcept {
    // Moved only when that frees the bytes spent (or all the room there is),
    // never again and again while a long line arrives in short reads.
    const size_t kept = fill_ - begin_;
    if (const size_t start = ReadStart(kept); start != begin_ && (begin_ >= kReadAlignment || start == 0)) {
        std::memmove(buffer_ + start, buffer_ + begin_, kept);
        scanned_ = scanned_ - begin_ + start;
        checked_ = (checked_ > begin_ ? checked_ - begin_ : 0) + start;
        if (has_nul_) text_end_ = text_end_ - begin_ + start;
        fill_ = start + kept;
        begin_ = start;
    }
    if (fill_ + 1 < capacity_) return ReadFailure::kNone;
    if (UnfinishedLength() > max_line_) return ReadFailure::kLineTooLong;
    const size_t limit = max_line_ + 2;  // the longest line, a line feed and a NUL
    const size_t grown = capacity_ <= limit / 2 ? capacity_ * 2 : limit;
    if (grown <= capacity_) return ReadFailure::kLineTooLong;
    auto *bigger = static_cast<char *>(std::realloc(buffer_, grown));
    if (bigger == nullptr) return ReadFailure::kNoMemory;
    buffer_ = bigger;
    capacity_ = grown;
    return ReadFailure::kNone;
}

ByteView ListReader::TakeLine(size_t line_end, size_t next_begin) noexcept {
    const size_t text_end = has_nul_ ? text_end_ : line_end;
    buffer_[text_end] = '\0';
    ByteView line{buffer_ + begin_, text_end - begin_};
    taken_cut_ = has_nul_;
    taken_line_end_ = next_begin != line_end;
    begin_ = scanned_ = next_begin;
    has_nul_ = false;
    return line;
}

LineStatus ListReader::ReadLine(ByteView *line) noexcept {
    if (buffer_ == nullptr) return Fail(ReadFailure::kNoMemory);
    if (failure_ != ReadFailure::kNone) return LineStatus::kFailed;
    for (;;) {
        EndAtMark();
        // A NUL byte ends the line's text; the line itself ends at its line feed.
        while (scanned_ < fill_) {
            const char *from = buffer_ + scanned_;
            const size_t left = fill_ - scanned_;
            const size_t at = has_nul_ ? FindByte(from, left, '\n') : FindEither(from, left, '\n', '\0');
            if (at == left) {
                scanned_ = fill_;
                break;
            }
            const size_t position = scanned_ + at;
            if (buffer_[position] == '\n') {
                const size_t line_end = position - DroppedCrBefore(position);
                if (line_end - begin_ > max_line_) return Fail(ReadFailure::kLineTooLong);
                *line = TakeLine(line_end, position + 1);
                return LineStatus::kLine;
            }
            has_nul_ = true;
            text_end_ = position;
            scanned_ = position + 1;
        }
        if (UnfinishedLength() > max_line_) return Fail(ReadFailure::kLineTooLong);
        if (at_end_) {
            if (begin_ == fill_) return LineStatus::kEnd;
            *line = TakeLine(fill_, fill_);  // the last line, without a line feed
            return LineStatus::kLine;
        }
        if (!ReadMore()) return LineStatus::kFailed;
    }
}

LineStatus ListReader::ReadLine(ByteView *line, LineFacts *facts) noexcept {
    const LineStatus status = ReadLine(line);
    if (status != LineStatus::kLine) return status;
    // The line stands at the front of what is left of the buffer: it ends
    // where the next one begins.
    facts->number = ++lines_given_;
    facts->raw_length = begin_ - static_cast<size_t>(line->data - buffer_);
    facts->cut_by_nul = taken_cut_;
    facts->has_line_end = taken_line_end_;
    return status;
}

// The larger block for a list that has proved long, once, unless the block
// grew for a long line already or a limit on lines below its size makes
// ReadLineHolding look at every line (which must not change in a search).
// When it cannot be had the list is read on in the block there is.
void ListReader::GrowForLongList() noexcept {
    if (capacity_ != kBlockSize || delivered_ < kLongList || max_line_ + 2 < kLongBlockSize) return;
    auto *bigger = static_cast<char *>(std::realloc(buffer_, kLongBlockSize));
    if (bigger == nullptr) return;
    buffer_ = bigger;
    capacity_ = kLongBlockSize;
}

// Makes room after the line being read and fills it from the source; false
// after a failure.
bool ListReader::ReadMore() noexcept {
    GrowForLongList();
    if (const ReadFailure no_room = MakeRoom(); no_room != ReadFailure::kNone) {
        Fail(no_room);
        return false;
    }
    bool failed = false;
    // Whole pages where the room holds one: the list's file is then read
    // from page boundaries, into a 64-byte boundary of the buffer.
    const size_t free = capacity_ - 1 - fill_;
    const size_t room = free >= kPageSize ? free / kPageSize * kPageSize : free;
    const size_t got = read_(source_, buffer_ + fill_, room, &failed);
    if (failed || got > room) {
        Fail(ReadFailure::kReadError);
        return false;
    }
    if (got == 0) at_end_ = true;
    fill_ += got;
    delivered_ += got;
    return true;
}

void ListReader::PassLinesTo(size_t next_begin, size_t *passed) noexcept {
    if (passed != nullptr) {
        const size_t size = next_begin - begin_;
        *passed += wide_ ? CountByteWide(buffer_ + begin_, size, '\n') : CountByte(buffer_ + begin_, size, '\n');
    }
    begin_ = scanned_ = next_begin;
    has_nul_ = false;
}

LineStatus ListReader::ReadLineHolding(ByteView wanted, ByteView *line, size_t *passed) noexcept {
    if (passed != nullptr) *passed = 0;
    // Every line may hold no bytes at all. A limit below the buffer's size is
    // held against each line, so each is looked at.
    if (wanted.size == 0 || max_line_ + 2 < capacity_) return ReadLine(line);
    if (buffer_ == nullptr) return Fail(ReadFailure::kNoMemory);
    if (failure_ != ReadFailure::kNone) return LineStatus::kFailed;
    // Past `searched` the wanted bytes may still begin; [begin_, feed_free)
    // holds no line feed.
    size_t searched = begin_;
    size_t feed_free = begin_;
    // With AVX2 the lines passed are counted in the scan itself: the line
    // feeds in [searched, found) are those of the lines before the one found,
    // since [begin_, searched) never holds one.
    size_t *const counted_apart = wide_ ? nullptr : passed;
    for (;;) {
        const size_t left = fill_ - searched;
        // The value's tried bytes, chosen once for the search, not for each
        // block: by the first bytes of the list it reads.
        if (left != 0 && (wanted.data != tried_value_ || wanted.size != tried_size_)) {
            tried_ = ChooseTriedBytes(wanted.data, wanted.size, buffer_ + searched,
                                      left < kTriedSample ? left : kTriedSample);
            tried_value_ = wanted.data;
            tried_size_ = wanted.size;
        }
        size_t feeds = 0;
        size_t *const feeds_wanted = passed != nullptr ? &feeds : nullptr;
        size_t found = 0;
        if (text_mode_) {
            // The scan for the value stops at the list's end too, in the same
            // pass at either width: [searched, fill_) holds every byte not yet
            // checked for it. Thirty-two bytes at a time it counts the lines
            // it passes when asked; sixteen at a time they are counted apart.
            size_t end = left;
            const char *const from = buffer_ + searched;
            if (wide_ && feeds_wanted != nullptr) {
                found = searched +
                        FindBytesBeforeWide(from, left, wanted.data, wanted.size, kEndOfListMark, &end, feeds_wanted);
            } else if (wide_) {
                found =
                    searched + FindBytesBeforeWide(from, left, wanted.data, wanted.size, tried_, kEndOfListMark, &end);
            } else {
                found = searched + FindBytesBefore(from, left, wanted.data, wanted.size, tried_, kEndOfListMark, &end);
            }
            if (found == fill_ && end < left) {
                fill_ = searched + end;
                at_end_ = true;
                ended_at_mark_ = true;
            }
            if (found >= fill_) {
                checked_ = fill_;
            } else if (found > checked_) {
                checked_ = found;
            }
        } else {
            found = searched + (wide_ ? FindBytesWide(buffer_ + searched, left, wanted.data, wanted.size, feeds_wanted)
                                      : FindBytes(buffer_ + searched, left, wanted.data, wanted.size));
        }
        if (passed != nullptr) *passed += feeds;
        if (found < fill_) {
            // The line that holds them begins after the last line feed before
            // them, if any lies past feed_free.
            if (found > feed_free) {
                const size_t before = FindLastByte(buffer_ + feed_free, found - feed_free, '\n');
                if (before != found - feed_free) PassLinesTo(feed_free + before + 1, counted_apart);
            }
            return ReadLine(line);
        }
        const size_t last_feed = FindLastByte(buffer_ + feed_free, fill_ - feed_free, '\n');
        if (last_feed != fill_ - feed_free) PassLinesTo(feed_free + last_feed + 1, counted_apart);
        feed_free = fill_;
        // Bytes that may begin the wanted ones are searched again once more follow.
        const size_t tail = fill_ - begin_ < wanted.size - 1 ? fill_ - begin_ : wanted.size - 1;
        searched = fill_ - tail;

        // The checks and reads of ReadLine, on the line that the buffer ends in.
        if (UnfinishedLength() > max_line_) return Fail(ReadFailure::kLineTooLong);
        if (at_end_) {
            begin_ = scanned_ = fill_;  // a last line without a line feed, which does not hold them
            has_nul_ = false;
            return LineStatus::kEnd;
        }
        // ReadMore may move the line to the front of the buffer.
        const size_t searched_in_line = searched - begin_;
        const size_t feed_free_in_line = feed_free - begin_;
        if (!ReadMore()) return LineStatus::kFailed;
        searched = begin_ + searched_in_line;
        feed_free = begin_ + feed_free_in_line;
    }
}

}  // namespace tavix
