// The list's text mode as a source that translates the raw bytes before any
// line reader sees them: a CR directly followed by an LF reads as one LF,
// every other CR stays, and a byte 0x1A ends the list. The library never
// reads this way (its line reader applies the rules to the raw bytes, in
// LineEnds::kTextMode); the tests hold the library's reading to this one, and
// this one to the plainest byte loop (plain_text_mode.h) and to the C
// runtime's, so that a fault shows as a disagreement. The raw bytes are read
// straight into the caller's buffer and translated there, sixteen at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "list/byte_scan.h"
#include "list/list_reader.h"
#include "list/text_mode.h"

namespace tavix::test {
namespace translating {

// Moves `size` bytes from `from` down to `to` (to < from), sixteen at a time.
inline void MoveDown(char *to, const char *from, size_t size) {
#if defined(__SSE2__)
    if (size >= 16) {
        // The last sixteen are loaded before any store can reach them.
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + size - 16));
        for (size_t i = 0; i + 16 <= size; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + size - 16), tail);
        return;
    }
#endif
    for (size_t i = 0; i < size; ++i) to[i] = from[i];
}

// Moves the bytes from *read on down to *written up to the next CR or 0x1A
// (or the end), and gives its offset; both advance to it. In a list with CR
// LF line ends every line moves by one more byte than the last; once the
// bytes have moved by sixteen or more, each sixteen can be stored whole while
// they are scanned, since a store then only reaches bytes already read.
inline size_t MoveToNextSpecial(char *bytes, size_t size, size_t *read, size_t *written) {
    size_t r = *read;
    size_t w = *written;
#if defined(__SSE2__)
    if (r == w || r - w >= 16) {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i end_mark = _mm_set1_epi8(static_cast<char>(tavix::kEndOfListMark));
        for (; r + 16 <= size; r += 16, w += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + r));
            const int special = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, end_mark)));
            if (r != w) _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes + w), chunk);
            if (special != 0) {
                const auto k = static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(special)));
                *read = r + k;
                *written = w + k;
                return r + k;
            }
        }
    }
#endif
    const size_t at = r + tavix::FindEither(bytes + r, size - r, '\r', tavix::kEndOfListMark);
    if (w != r) MoveDown(bytes + w, bytes + r, at - r);
    *read = at;
    *written = w + (at - r);
    return at;
}

}  // namespace translating

// Translates the raw bytes [bytes, bytes + size) in place and gives how many
// translated bytes now stand at `bytes`. At a byte 0x1A it stops and sets
// *mark to its offset (else *mark is left alone). A CR as the last byte is
// dropped and *trailing_cr set, unless `last` says no raw byte follows; then
// it stays a CR.
inline size_t TranslateTextMode(char *bytes, size_t size, bool last, size_t *mark, bool *trailing_cr) {
    size_t read = 0;
    size_t written = 0;
    for (;;) {
        const size_t at = translating::MoveToNextSpecial(bytes, size, &read, &written);
        if (at == size) return written;
        if (static_cast<unsigned char>(bytes[at]) == tavix::kEndOfListMark) {
            *mark = at;
            return written;
        }
        if (at + 1 == size) {  // a CR whose next byte is not here yet
            if (last) {
                bytes[written++] = '\r';
            } else {
                *trailing_cr = true;
            }
            return written;
        }
        const bool pair = bytes[at + 1] == '\n';
        bytes[written++] = pair ? '\n' : '\r';
        read = at + (pair ? 2 : 1);
    }
}

// A ReadBlock over another one that delivers the raw bytes.
class TranslatingSource {
public:
    TranslatingSource(void *raw, ReadBlock read_raw) : raw_(raw), read_raw_(read_raw) {}

    // A ReadBlock: up to `capacity` translated bytes into `into`. 0 at the end
    // of the raw bytes or at a byte 0x1A; the raw source is never read again
    // after either.
    static size_t Read(void *self, char *into, size_t capacity, bool *failed) {
        return static_cast<TranslatingSource *>(self)->Deliver(into, capacity, failed);
    }

    // Whether a byte 0x1A ended the list.
    bool ended_at_mark() const { return at_mark_; }
    // Once ended_at_mark(): how many raw bytes the last raw read delivered
    // after the 0x1A. They are what the list holds past its end in that read;
    // the raw source holds the rest.
    size_t raw_after_mark() const { return raw_after_mark_; }

private:
    size_t Deliver(char *into, size_t capacity, bool *failed);
    size_t DeliverOne(char *into, bool *failed);

    void *raw_;
    ReadBlock read_raw_;
    bool held_cr_ = false;   // a CR whose next raw byte decides what it reads as
    bool has_next_ = false;  // a raw byte read ahead, not yet translated
    char next_ = 0;
    bool at_end_ = false;
    bool at_mark_ = false;
    size_t raw_after_mark_ = 0;
};

// One byte of room and a byte carried over from the last read: the carried
// byte is translated alone, reading one raw byte ahead for a CR.
inline size_t TranslatingSource::DeliverOne(char *into, bool *failed) {
    if (has_next_) {
        has_next_ = false;
        if (static_cast<unsigned char>(next_) == tavix::kEndOfListMark) {
            at_mark_ = true;
            raw_after_mark_ = 0;
            return 0;
        }
        if (next_ != '\r') {
            into[0] = next_;
            return 1;
        }
        held_cr_ = true;
    }
    held_cr_ = false;
    char ahead = 0;
    const size_t got = at_end_ ? 0 : read_raw_(raw_, &ahead, 1, failed);
    if (*failed || got > 1) {
        *failed = true;
        return 0;
    }
    if (got == 0) at_end_ = true;
    into[0] = got == 1 && ahead == '\n' ? '\n' : '\r';
    if (got == 1 && ahead != '\n') {
        has_next_ = true;
        next_ = ahead;
    }
    return 1;
}

inline size_t TranslatingSource::Deliver(char *into, size_t capacity, bool *failed) {
    for (;;) {
        if (at_mark_ || capacity == 0) return 0;
        if (at_end_ && !held_cr_ && !has_next_) return 0;
        if (capacity == 1 && (held_cr_ || has_next_)) return DeliverOne(into, failed);

        size_t carried = 0;
        if (held_cr_ || has_next_) {
            into[0] = held_cr_ ? '\r' : next_;
            carried = 1;
            held_cr_ = has_next_ = false;
        }
        size_t got = 0;
        if (!at_end_) {
            got = read_raw_(raw_, into + carried, capacity - carried, failed);
            if (*failed || got > capacity - carried) {
                *failed = true;
                return 0;
            }
            if (got == 0) at_end_ = true;
        }
        size_t mark = SIZE_MAX;
        bool trailing_cr = false;
        const size_t delivered = TranslateTextMode(into, carried + got, at_end_, &mark, &trailing_cr);
        if (mark != SIZE_MAX) {
            at_mark_ = true;
            raw_after_mark_ = carried + got - mark - 1;
            return delivered;
        }
        held_cr_ = trailing_cr;
        // Nothing yet only when the one byte read was a CR: read on for its next.
        if (delivered > 0 || (at_end_ && !held_cr_)) return delivered;
    }
}

}  // namespace tavix::test
