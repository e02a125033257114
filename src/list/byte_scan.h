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

namespace detail {

// How common a byte is in a list, roughly: the separator, the points and the
// "exe" of file names and the zeros and Fs of versions most, then lower-case
// letters, then the other digits, then capitals, then everything else. The
// scan for a value tries places on its two least common bytes, so that values
// that share a start and an end ("App000123.exe" among "App000124.exe") do
// not make every line a candidate.
constexpr int Commonness(unsigned char c) {
    if (c == ';' || c == '.' || c == '0' || c == 'F' || c == 'e' || c == 'x') return 4;
    if (c >= 'a' && c <= 'z') return 3;
    if (c >= '0' && c <= '9') return 2;
    if (c >= 'A' && c <= 'Z') return 1;
    return 0;
}

// The two places of `wanted` (size > 0) that its scan tries first: the least
// common byte (the earliest of equals) and the least common of the others (the
// latest of equals, to keep them apart), in increasing order.
inline void ChooseTriedBytes(const char *wanted, size_t size, size_t *low, size_t *high) {
    size_t first = 0;
    for (size_t i = 1; i < size; ++i) {
        if (Commonness(static_cast<unsigned char>(wanted[i])) < Commonness(static_cast<unsigned char>(wanted[first])))
            first = i;
    }
    size_t second = first;
    for (size_t i = 0; i < size; ++i) {
        if (i == first) continue;
        if (second == first || Commonness(static_cast<unsigned char>(wanted[i])) <=
                                   Commonness(static_cast<unsigned char>(wanted[second])))
            second = i;
    }
    *low = first < second ? first : second;
    *high = first < second ? second : first;
}

inline bool SameBytes(const char *a, const char *b, size_t size) {
    for (size_t j = 0; j < size; ++j) {
        if (a[j] != b[j]) return false;
    }
    return true;
}

}  // namespace detail

// Offset of the first place in [p, p + n) where the `size` bytes of `wanted`
// stand whole (size > 0), or n. Thirty-two places are tried at once on two of
// the value's bytes; only places where both agree are compared in full.
inline size_t FindBytes(const char *p, size_t n, const char *wanted, size_t size) {
    using namespace detail;
    if (size == 0 || size > n) return n;
    const size_t places = n - size + 1;
    size_t low = 0, high = 0;
    ChooseTriedBytes(wanted, size, &low, &high);
    const char want_low = wanted[low];
    const char want_high = wanted[high];
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i wide_low = _mm_set1_epi8(want_low);
    const __m128i wide_high = _mm_set1_epi8(want_high);
    const char *const at_low = p + low;
    const char *const at_high = p + high;
    const auto tried = [&](size_t from) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at_low + from));
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at_high + from));
        return _mm_and_si128(_mm_cmpeq_epi8(l, wide_low), _mm_cmpeq_epi8(h, wide_high));
    };
    const auto first_equal = [&](unsigned mask, size_t from) {
        for (; mask != 0; mask &= mask - 1) {
            const size_t at = from + static_cast<size_t>(__builtin_ctz(mask));
            if (SameBytes(p + at, wanted, size)) return at;
        }
        return n;
    };
    for (; i + 32 <= places; i += 32) {
        const __m128i first = tried(i);
        const __m128i second = tried(i + 16);
        if (_mm_movemask_epi8(_mm_or_si128(first, second)) == 0) continue;
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(first)) |
                              static_cast<unsigned>(_mm_movemask_epi8(second)) << 16;
        if (const size_t at = first_equal(mask, i); at != n) return at;
    }
    for (; i + 16 <= places; i += 16) {
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(tried(i)));
        if (const size_t at = first_equal(mask, i); at != n) return at;
    }
#endif
    for (; i < places; ++i) {
        if (p[i + low] == want_low && p[i + high] == want_high && SameBytes(p + i, wanted, size)) return i;
    }
    return n;
}

// FindBytes on the bytes before the first byte `stop`: the first place in
// [p, p + n) where the `size` bytes of `wanted` (size > 0) stand whole before
// any `stop`, or n. When it gives n, *stop_at is the offset of that first
// `stop`, or n when there is none.
inline size_t FindBytesBefore(const char *p, size_t n, const char *wanted, size_t size, unsigned char stop,
                              size_t *stop_at) {
    const size_t end = FindByte(p, n, stop);
    const size_t found = FindBytes(p, end, wanted, size);
    *stop_at = end;
    return found == end ? n : found;
}

}  // namespace tavix
