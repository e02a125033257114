#include "lint/text_mode_source.h"

#include <new>

namespace tavixlist {
namespace {

constexpr unsigned char kEndMark = 0x1A;
constexpr size_t kStartLength = 3;  // enough for every byte-order mark in question

bool IsBlank(unsigned char byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == kEndMark; }

}  // namespace

size_t TextModeSource::Read(void *self, char *into, size_t capacity, bool *failed) {
    return static_cast<TextModeSource *>(self)->Deliver(into, capacity, failed);
}

bool TextModeSource::Refill(bool *failed) {
    position_ = 0;
    length_ = std::fread(buffer_, 1, sizeof buffer_, raw_);
    if (length_ == 0) {
        if (std::ferror(raw_)) *failed = true;
        raw_end_ = true;
        return false;
    }
    for (size_t i = 0; start_.size() < kStartLength && i < length_; ++i) start_ += static_cast<char>(buffer_[i]);
    return true;
}

void TextModeSource::Emit(char *into, size_t &out, char byte) {
    into[out++] = byte;
    if (byte == '\n') {
        ++line_;
    } else if (byte == '\0' && (lines_with_nul_.empty() || lines_with_nul_.back() != line_)) {
        // This runs inside the core's line reader, which no exception may
        // cross: a failed allocation ends the reading as a failed read.
        try {
            lines_with_nul_.push_back(line_);
        } catch (const std::bad_alloc &) {
            out_of_memory_ = true;
        }
    }
}

size_t TextModeSource::Deliver(char *into, size_t capacity, bool *failed) {
    size_t out = 0;
    while (out < capacity && !stopped_) {
        if (position_ == length_) {
            if (raw_end_ || !Refill(failed)) break;
        }
        const unsigned char byte = buffer_[position_];
        if (pending_cr_) {
            pending_cr_ = false;
            if (byte == '\n') {
                ++position_;  // CR LF reads as LF
                Emit(into, out, '\n');
            } else {
                Emit(into, out, '\r');  // the byte behind it is taken in the next round
            }
            continue;
        }
        ++position_;
        if (byte == kEndMark) {
            stopped_ = true;
            end_mark_line_ = line_;
        } else if (byte == '\r') {
            pending_cr_ = true;
        } else {
            Emit(into, out, static_cast<char>(byte));
        }
    }
    // A CR as the file's last byte stays a CR.
    if (pending_cr_ && raw_end_ && out < capacity) {
        pending_cr_ = false;
        Emit(into, out, '\r');
    }
    if (out_of_memory_) *failed = true;
    return out;
}

bool TextModeSource::MeasureIgnored(Ignored &ignored) {
    ignored = Ignored{};
    if (!stopped_) return true;
    bool failed = false;
    bool text_on_line = false;
    for (;;) {
        if (position_ == length_ && (raw_end_ || !Refill(&failed))) break;
        const unsigned char byte = buffer_[position_++];
        ++ignored.bytes;
        if (byte == '\n') {
            if (text_on_line) ++ignored.lines_with_text;
            text_on_line = false;
        } else if (!IsBlank(byte)) {
            text_on_line = true;
        }
    }
    if (text_on_line) ++ignored.lines_with_text;
    return !failed;
}

}  // namespace tavixlist
