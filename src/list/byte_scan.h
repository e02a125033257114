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
// letters and the capitals of the keys ("ExeName", "MinVersion",
// "MaxVersion"), which stand on every line, then the other digits, then the
// other capitals, then everything else. The scan for a value tries places on
// its two least common bytes, so that values that share a start and an end
// ("App000123.exe" among "App000124.exe") do not make every line a candidate.
constexpr int Commonness(unsigned char c) {
    if (c == ';' || c == '.' || c == '0' || c == 'F' || c == 'e' || c == 'x') return 4;
    if ((c >= 'a' && c <= 'z') || c == 'E' || c == 'N' || c == 'M' || c == 'V') return 3;
    if (c >= '0' && c <= '9') return 2;
    if (c >= 'A' && c <= 'Z') return 1;
    return 0;
}

}  // namespace detail

// The two places of a value that its scan tries at every place of the text,
// chosen once for a search: `rare`, its least common byte (the earliest of
// equals), and `other`, the least common of the others (the latest of equals,
// to keep them apart). Offsets into the value; equal for a value of one byte.
// `rare_alone`: the rare byte is so rare that a scan tries it alone first and
// the other byte only where it stands.
struct TriedBytes {
    size_t rare = 0;
    size_t other = 0;
    bool rare_alone = false;
};

namespace detail {

// The tried places of `wanted` (size > 0) by `rank`, lower ranks rarer.
template <typename Rank>
TriedBytes ChooseByRank(const char *wanted, size_t size, Rank rank) {
    TriedBytes tried;
    for (size_t i = 1; i < size; ++i) {
        if (rank(wanted[i]) < rank(wanted[tried.rare])) tried.rare = i;
    }
    tried.other = tried.rare;
    for (size_t i = 0; i < size; ++i) {
        if (i == tried.rare) continue;
        if (tried.other == tried.rare || rank(wanted[i]) <= rank(wanted[tried.other])) tried.other = i;
    }
    return tried;
}

}  // namespace detail

// By how common each byte is in lists in general (Commonness).
inline TriedBytes ChooseTriedBytes(const char *wanted, size_t size) {
    return detail::ChooseByRank(wanted, size, [](char c) { return detail::Commonness(static_cast<unsigned char>(c)); });
}

// By how often each byte stands in `sample`, the start of the list itself,
// then by Commonness: in a list whose every line holds the same capital, or
// whose names share their digits, that byte is no rare one. The rare byte is
// tried alone when the sample holds it less than once in 1,024 bytes.
inline TriedBytes ChooseTriedBytes(const char *wanted, size_t size, const char *sample, size_t sample_size) {
    uint32_t counts[256] = {};
    for (size_t i = 0; i < sample_size; ++i) ++counts[static_cast<unsigned char>(sample[i])];
    const auto rank = [&counts](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return static_cast<uint64_t>(counts[byte]) << 8 | static_cast<uint64_t>(detail::Commonness(byte));
    };
    TriedBytes tried = detail::ChooseByRank(wanted, size, rank);
    tried.rare_alone = static_cast<size_t>(counts[static_cast<unsigned char>(wanted[tried.rare])]) * 1024 < sample_size;
    return tried;
}

namespace detail {

// The tried places of `wanted` (size > 0) in increasing order.
inline void ChooseTriedBytes(const char *wanted, size_t size, size_t *low, size_t *high) {
    const TriedBytes tried = tavix::ChooseTriedBytes(wanted, size);
    *low = tried.rare < tried.other ? tried.rare : tried.other;
    *high = tried.rare < tried.other ? tried.other : tried.rare;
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

namespace detail {

// The first of the places that `mask` marks from `from` on where the `size`
// bytes of `wanted` stand whole, or SIZE_MAX.
inline size_t FirstWhole(const char *p, size_t from, uint64_t mask, const char *wanted, size_t size) {
    for (; mask != 0; mask &= mask - 1) {
        const size_t at = from + static_cast<size_t>(__builtin_ctzll(mask));
        if (SameBytes(p + at, wanted, size)) return at;
    }
    return SIZE_MAX;
}

// The place found in a round of sixty-four places from `from`, given the
// places that agree on both tried bytes (`agree`) and the round's stops
// (`stops`, a stop at from + rare_at + bit): the first whole place before the
// first stop, else n with *stop_at at that stop; SIZE_MAX when the round
// decides nothing. A place that holds the whole value holds no stop (the
// value has none), so any place before the first stop ends before it, and no
// place of a later round lies before a stop of this one.
inline size_t DecideChunk(const char *p, size_t n, size_t from, uint64_t agree, uint64_t stops, const char *wanted,
                          size_t size, size_t rare_at, size_t *stop_at) {
    size_t first_stop = SIZE_MAX;
    if (stops != 0) {
        first_stop = rare_at + static_cast<size_t>(__builtin_ctzll(stops));  // counted from `from`
        if (first_stop < 64) agree &= (uint64_t{1} << first_stop) - 1;
    }
    if (agree != 0) {
        if (const size_t at = FirstWhole(p, from, agree, wanted, size); at != SIZE_MAX) return at;
    }
    if (stops != 0) {
        *stop_at = from + first_stop;
        return n;
    }
    return SIZE_MAX;
}

}  // namespace detail

// FindBytesBefore in one pass, for a `wanted` of 0 < size <= n that holds no
// `stop`, with its tried bytes chosen beforehand: sixty-four places a round,
// each tried on both its bytes at once, and the loads at the rare byte's place
// compared with `stop` too, so that each byte is compared with `stop` once:
// those before the rare byte's place first, the rest in the loads. Only a
// round in which a place agrees on both or a stop stands is looked at closer.
// A rare byte tried alone saves the other's loads in every round without it.
inline size_t FindBytesBeforeOnce(const char *p, size_t n, const char *wanted, size_t size, const TriedBytes &tried,
                                  unsigned char stop, size_t *stop_at) {
    const size_t places = n - size + 1;
    const size_t rare_at = tried.rare;
    // Before the rare byte's place no place can end: a stop there ends the search.
    for (size_t q = 0; q < rare_at; ++q) {
        if (static_cast<unsigned char>(p[q]) == stop) {
            *stop_at = q;
            return n;
        }
    }
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i wide_rare = _mm_set1_epi8(wanted[tried.rare]);
    const __m128i wide_other = _mm_set1_epi8(wanted[tried.other]);
    const __m128i wide_stop = _mm_set1_epi8(static_cast<char>(stop));
    const char *const at_rare = p + tried.rare;
    const char *const at_other = p + tried.other;
    const auto load = [](const char *at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); };
    const auto bits = [](__m128i mask) {
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(mask)));
    };
    // The rare byte alone first, the other only in rounds where it stands.
    for (; tried.rare_alone && i + 64 <= places; i += 64) {
        __m128i rare[4], stops[4];
        for (size_t k = 0; k < 4; ++k) {
            const __m128i r = load(at_rare + i + 16 * k);
            rare[k] = _mm_cmpeq_epi8(r, wide_rare);
            stops[k] = _mm_cmpeq_epi8(r, wide_stop);
        }
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(rare[0], rare[1]), _mm_or_si128(rare[2], rare[3])),
                         _mm_or_si128(_mm_or_si128(stops[0], stops[1]), _mm_or_si128(stops[2], stops[3])));
        if (_mm_movemask_epi8(any) == 0) continue;
        uint64_t agree = bits(rare[0]) | bits(rare[1]) << 16 | bits(rare[2]) << 32 | bits(rare[3]) << 48;
        if (agree != 0) {
            agree &= bits(_mm_cmpeq_epi8(load(at_other + i), wide_other)) |
                     bits(_mm_cmpeq_epi8(load(at_other + i + 16), wide_other)) << 16 |
                     bits(_mm_cmpeq_epi8(load(at_other + i + 32), wide_other)) << 32 |
                     bits(_mm_cmpeq_epi8(load(at_other + i + 48), wide_other)) << 48;
        }
        const uint64_t stop_bits = bits(stops[0]) | bits(stops[1]) << 16 | bits(stops[2]) << 32 | bits(stops[3]) << 48;
        if (const size_t decided = detail::DecideChunk(p, n, i, agree, stop_bits, wanted, size, rare_at, stop_at);
            decided != SIZE_MAX) {
            return decided;
        }
    }
    for (; i + 64 <= places; i += 64) {
        __m128i both[4], stops[4];
        for (size_t k = 0; k < 4; ++k) {
            const __m128i r = load(at_rare + i + 16 * k);
            both[k] =
                _mm_and_si128(_mm_cmpeq_epi8(r, wide_rare), _mm_cmpeq_epi8(load(at_other + i + 16 * k), wide_other));
            stops[k] = _mm_cmpeq_epi8(r, wide_stop);
        }
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(both[0], both[1]), _mm_or_si128(both[2], both[3])),
                         _mm_or_si128(_mm_or_si128(stops[0], stops[1]), _mm_or_si128(stops[2], stops[3])));
        if (_mm_movemask_epi8(any) == 0) continue;
        const uint64_t agree = bits(both[0]) | bits(both[1]) << 16 | bits(both[2]) << 32 | bits(both[3]) << 48;
        const uint64_t stop_bits = bits(stops[0]) | bits(stops[1]) << 16 | bits(stops[2]) << 32 | bits(stops[3]) << 48;
        if (const size_t decided = detail::DecideChunk(p, n, i, agree, stop_bits, wanted, size, rare_at, stop_at);
            decided != SIZE_MAX) {
            return decided;
        }
    }
#endif
    // The rest: the stops among the bytes not compared yet, then the places before the first.
    const size_t end = i + rare_at + FindByte(p + i + rare_at, n - i - rare_at, stop);
    const size_t rest = FindBytes(p + i, end - i, wanted, size);
    *stop_at = end;
    return rest == end - i ? n : i + rest;
}

// FindBytesBefore with the tried bytes chosen beforehand: in one pass
// (FindBytesBeforeOnce) unless the value holds a `stop` of its own or is
// longer than the text, which are rare.
inline size_t FindBytesBefore(const char *p, size_t n, const char *wanted, size_t size, const TriedBytes &tried,
                              unsigned char stop, size_t *stop_at) {
    if (size == 0 || size > n || std::memchr(wanted, stop, size) != nullptr) {
        return FindBytesBefore(p, n, wanted, size, stop, stop_at);
    }
    return FindBytesBeforeOnce(p, n, wanted, size, tried, stop, stop_at);
}

}  // namespace tavix
