/*
 * Reads a list through the core's text-mode conversion while noting what that conversion hides:
 * the file's first raw bytes, the lines with NUL bytes and the line where a 0x1A ended the text.
 * Raw bytes pass through `raw_block_`, and converted text is scanned on its way to the caller.
 * MeasureIgnored comes after the last Read, because it takes up the remains of that block and then
 * uses up the file.
 */
#include "lint/text_mode_source.h"

#include <cstring>
#include <new>

namespace tavixlist {
namespace {

constexpr unsigned char kEndMark = 0x1A;
constexpr size_t kStartLength = 3;  // enough for every byte-order mark in question

bool IsBlank(unsigned char byte) { return byte == ' ' || byte == '\t' || byte == '\r' || byte == kEndMark; }

}  // namespace

size_t TextModeSource::ReadRaw(void *self, char *into, size_t capacity, bool *failed) {
    auto &source = *static_cast<TextModeSource *>(self);
    const size_t asked = capacity < sizeof source.raw_block_ ? capacity : sizeof source.raw_block_;
    source.raw_length_ = std::fread(source.raw_block_, 1, asked, source.raw_);
    // An error after some bytes still delivers those bytes; only an empty read is reported as
    // failed.
    if (source.raw_length_ == 0 && std::ferror(source.raw_)) *failed = true;
    std::memcpy(into, source.raw_block_, source.raw_length_);
    for (size_t i = 0; source.start_.size() < kStartLength && i < source.raw_length_; ++i) {
        source.start_ += source.raw_block_[i];
    }
    return source.raw_length_;
}

void TextModeSource::Note(const char *bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\n') {
            // Line numbers only grow, so comparing with the last entry is enough to record a line
            // once, however many NUL bytes it has.
            ++line_;
        } else if (bytes[i] == '\0' && (lines_with_nul_.empty() || lines_with_nul_.back() != line_)) {
            // This runs inside the core's line reader, which no exception may
            // cross: a failed allocation ends the reading as a failed read.
            try {
                lines_with_nul_.push_back(line_);
            } catch (const std::bad_alloc &) {
                out_of_memory_ = true;
            }
        }
    }
}

size_t TextModeSource::Read(void *self, char *into, size_t capacity, bool *failed) {
    auto &source = *static_cast<TextModeSource *>(self);
    const bool stopped_before = source.text_.ended_at_mark();
    const size_t got = tavix::TextModeSource::Read(&source.text_, into, capacity, failed);
    source.Note(into, got);
    // Set only by the read that meets the mark, and after Note, so that `line_` already counts the
    // line feeds before it.
    if (!stopped_before && source.text_.ended_at_mark()) source.end_mark_line_ = source.line_;
    if (source.out_of_memory_) *failed = true;
    return got;
}

bool TextModeSource::MeasureIgnored(Ignored &ignored) {
    ignored = Ignored{};
    if (!text_.ended_at_mark()) return true;
    bool text_on_line = false;
    const auto measure = [&](const char *bytes, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            ++ignored.bytes;
            if (byte == '\n') {
                if (text_on_line) ++ignored.lines_with_text;
                text_on_line = false;
            } else if (!IsBlank(byte)) {
                text_on_line = true;
            }
        }
    };
    // What the last read brought behind the mark, then the rest of the file.
    const size_t behind = text_.raw_behind_mark();
    // The unread bytes are the block's tail: with 100 bytes read and 30 behind the mark, measuring
    // starts at offset 70.
    measure(raw_block_ + raw_length_ - behind, behind);
    for (size_t got; (got = std::fread(raw_block_, 1, sizeof raw_block_, raw_)) != 0;) measure(raw_block_, got);
    raw_length_ = 0;
    // A last line without a line feed has not been counted yet.
    if (text_on_line) ++ignored.lines_with_text;
    return std::ferror(raw_) == 0;
}

}  // namespace tavixlist
