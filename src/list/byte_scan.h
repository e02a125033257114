// Finding bytes sixteen at a time with SSE2 (every x86-64 has it), eight at a
// time in a 64-bit word elsewhere. The list is scanned for the value searched
// for, line feeds, NUL bytes and separators on every search, and the C
// runtime's memchr may be a plain byte loop.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavix {

namespace detail {
constexpr uint64_t kLowBits = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// Non-zero when a byte of `word` is zero. The lowest set bit marks the first
// zero byte exactly; bits above it may be false.
constexpr uint64_t ZeroBytes(uint64_t word) { return (word - kLowBits) & ~word & kHighBits; }

inline uint64_t Load(const char *p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Bytes are numbered from the lowest bits: the word scan relies on
// little-endian loads, as on x86-64 and ARM64.
static_assert(std::endian::native == std::endian::little, "the word scan numbers bytes from the lowest bits");
inline size_t FirstMarked(uint64_t mask) { return static_cast<size_t>(__builtin_ctzll(mask)) / 8; }
}  // namespace detail

// Offset of the first byte in [p, p + n) equal to `a` or to `b`, or n.
inline size_t FindEither(const char *p, size_t n, unsigned char a, unsigned char b) {
    using namespace detail;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen at a time where the processor has SSE2, as every x86-64 has.
    const __m128i wide_a = _mm_set1_epi8(static_cast<char>(a));
    const __m128i wide_b = _mm_set1_epi8(static_cast<char>(b));
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, wide_a), _mm_cmpeq_epi8(bytes, wide_b)));
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    const uint64_t spread_a = kLowBits * a;
    const uint64_t spread_b = kLowBits * b;
    for (; i + 8 <= n; i += 8) {
        const uint64_t word = Load(p + i);
        const uint64_t mask = ZeroBytes(word ^ spread_a) | ZeroBytes(word ^ spread_b);
        if (mask != 0) return i + FirstMarked(mask);
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c == a || c == b) return i;
    }
    return n;
}

// Offset of the first byte in [p, p + n) equal to `c`, or n.
inline size_t FindByte(const char *p, size_t n, unsigned char c) { return FindEither(p, n, c, c); }

// Offset of the last byte in [p, p + n) equal to `c`, or n when there is none.
inline size_t FindLastByte(const char *p, size_t n, unsigned char c) {
    size_t end = n;
#if defined(__SSE2__)
    const __m128i wide = _mm_set1_epi8(static_cast<char>(c));
    for (; end >= 16; end -= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + end - 16));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wide)));
        if (mask != 0) return end - 16 + static_cast<size_t>(31 - __builtin_clz(mask));
    }
#endif
    while (end > 0) {
        if (static_cast<unsigned char>(p[--end]) == c) return end;
    }
    return n;
}

// How many bytes in [p, p + n) equal `c`.
inline size_t CountByte(const char *p, size_t n, unsigned char c) {
    size_t count = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen byte counters, each taking at most 255 rounds before they are summed.
    const __m128i wide = _mm_set1_epi8(static_cast<char>(c));
    while (i + 16 <= n) {
        __m128i counters = _mm_setzero_si128();
        for (size_t rounds = 0; rounds < 255 && i + 16 <= n; ++rounds, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, wide));
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; i < n; ++i) count += static_cast<unsigned char>(p[i]) == c ? 1 : 0;
    return count;
}

// Offset of the first place in [p, p + n) where the `size` bytes of `wanted`
// stand whole (size > 0), or n. Sixteen places are tried at once on their
// first and last byte; only places where both agree are compared in full.
inline size_t FindBytes(const char *p, size_t n, const char *wanted, size_t size) {
    if (size == 0 || size > n) return n;
    const size_t places = n - size + 1;
    const auto equal_inside = [&](size_t at) {
        for (size_t j = 1; j + 1 < size; ++j) {
            if (p[at + j] != wanted[j]) return false;
        }
        return true;
    };
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(wanted[0]);
    const __m128i last = _mm_set1_epi8(wanted[size - 1]);
    for (; i + 16 <= places; i += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + size - 1));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
        while (mask != 0) {
            const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            if (equal_inside(at)) return at;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < places; ++i) {
        if (p[i] == wanted[0] && p[i + size - 1] == wanted[size - 1] && equal_inside(i)) return i;
    }
    return n;
}

}  // namespace tavix
