#include "list/wide_scan.h"

#include "list/byte_scan.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define TAVIX_WIDE __attribute__((target("avx2")))
// A lambda within a TAVIX_WIDE function does not take the function's target.
#define TAVIX_WIDE_LAMBDA __attribute__((target("avx2,popcnt")))
#endif

namespace tavix {

#if defined(__x86_64__)

bool ProcessorHasAvx2() noexcept {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
    constexpr unsigned kOsSavesState = 1u << 27, kAvx = 1u << 28;
    if ((c & kOsSavesState) == 0 || (c & kAvx) == 0) return false;
    // The system saves the wide registers on a switch of threads.
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6u) != 6u) return false;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
    return (b & (1u << 5)) != 0;
}

TAVIX_WIDE size_t FindEitherWide(const char *p, size_t n, unsigned char a, unsigned char b) noexcept {
    const __m256i wide_a = _mm256_set1_epi8(static_cast<char>(a));
    const __m256i wide_b = _mm256_set1_epi8(static_cast<char>(b));
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
        const auto mask = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, wide_a), _mm256_cmpeq_epi8(bytes, wide_b))));
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask));
    }
    return i + FindEither(p + i, n - i, a, b);
}

// Every processor with AVX2 has POPCNT too.
__attribute__((target("avx2,popcnt"))) size_t FindBytesWide(const char *p, size_t n, const char *wanted, size_t size,
                                                            size_t *feeds) noexcept {
    if (size == 0 || size > n) {
        if (feeds != nullptr) *feeds = CountByte(p, n, '\n');
        return n;
    }
    const size_t places = n - size + 1;
    size_t low = 0, high = 0;
    detail::ChooseTriedBytes(wanted, size, &low, &high);
    const __m256i wide_low = _mm256_set1_epi8(wanted[low]);
    const __m256i wide_high = _mm256_set1_epi8(wanted[high]);
    const __m256i feed = _mm256_set1_epi8('\n');
    size_t counted = 0;
    size_t i = 0;
    for (; i + 32 <= places; i += 32) {
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + low + i));
        const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + high + i));
        auto mask = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(l, wide_low), _mm256_cmpeq_epi8(h, wide_high))));
        unsigned feed_mask = 0;
        if (feeds != nullptr) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
            feed_mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, feed)));
        }
        for (; mask != 0; mask &= mask - 1) {
            const auto k = static_cast<unsigned>(__builtin_ctz(mask));
            if (detail::SameBytes(p + i + k, wanted, size)) {
                if (feeds != nullptr) *feeds = counted + static_cast<size_t>(__builtin_popcount(feed_mask & ((1u << k) - 1)));
                return i + k;
            }
        }
        counted += static_cast<size_t>(__builtin_popcount(feed_mask));
    }
    const size_t rest = FindBytes(p + i, n - i, wanted, size);
    const size_t found = rest == n - i ? n : i + rest;
    if (feeds != nullptr) *feeds = counted + CountByte(p + i, found - i, '\n');
    return found;
}

namespace {

// The first of the places `mask` marks from `from` on where the `size` bytes of
// `wanted` stand whole, or SIZE_MAX. Kept out of the scan's loop, so that the
// loop holds all it carries in registers: candidates are rare.
__attribute__((noinline)) size_t FirstWholeAt(const char *p, size_t from, unsigned mask, const char *wanted,
                                               size_t size) noexcept {
    for (; mask != 0; mask &= mask - 1) {
        const size_t at = from + static_cast<size_t>(__builtin_ctz(mask));
        if (detail::SameBytes(p + at, wanted, size)) return at;
    }
    return SIZE_MAX;
}

// FindBytesBeforeWide for 0 < size <= n and a `wanted` without a `stop`: a
// place found then never holds one, so no `stop` lies before it in its
// thirty-two bytes either unless the mask of stops says so.
template <bool kCount>
__attribute__((target("avx2,popcnt"))) size_t FindBeforeStopWide(const char *p, size_t n, const char *wanted,
                                                                 size_t size, unsigned char stop, size_t *stop_at,
                                                                 size_t *feeds) noexcept {
    const size_t places = n - size + 1;
    size_t low = 0, high = 0;
    detail::ChooseTriedBytes(wanted, size, &low, &high);
    const __m256i wide_low = _mm256_set1_epi8(wanted[low]);
    const __m256i wide_high = _mm256_set1_epi8(wanted[high]);
    const __m256i wide_stop = _mm256_set1_epi8(static_cast<char>(stop));
    const __m256i feed = _mm256_set1_epi8('\n');
    // The LFs of [i, i + 32) before offset `before` of it.
    const auto feeds_before = [](unsigned feed_mask, size_t before) {
        return static_cast<size_t>(__builtin_popcount(feed_mask & ((1u << before) - 1)));
    };
    // The places from `at` on that are tried, and the stops among the bytes from `at` on.
    const auto tried_at = [&](size_t at) TAVIX_WIDE_LAMBDA {
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + low + at));
        const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + high + at));
        return _mm256_and_si256(_mm256_cmpeq_epi8(l, wide_low), _mm256_cmpeq_epi8(h, wide_high));
    };
    const auto feeds_at = [&](size_t at) TAVIX_WIDE_LAMBDA {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + at));
        return static_cast<size_t>(__builtin_popcount(
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, feed)))));
    };
    size_t counted = 0;
    size_t i = 0;
    for (; i + 32 <= places; i += 32) {
        if (i + 64 <= places) {
            // Sixty-four places in one test while none is tried and no stop stands.
            const __m256i first = _mm256_or_si256(
                tried_at(i), _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i)), wide_stop));
            const __m256i second = _mm256_or_si256(
                tried_at(i + 32),
                _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i + 32)), wide_stop));
            if (_mm256_movemask_epi8(_mm256_or_si256(first, second)) == 0) {
                if constexpr (kCount) counted += feeds_at(i) + feeds_at(i + 32);
                i += 32;
                continue;
            }
        }
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
        const __m256i tried = tried_at(i);
        const __m256i stops = _mm256_cmpeq_epi8(bytes, wide_stop);
        unsigned feed_mask = 0;
        if constexpr (kCount) feed_mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, feed)));
        if (_mm256_movemask_epi8(_mm256_or_si256(tried, stops)) != 0) {
            auto mask = static_cast<unsigned>(_mm256_movemask_epi8(tried));
            const auto stop_mask = static_cast<unsigned>(_mm256_movemask_epi8(stops));
            if (stop_mask != 0) mask &= (stop_mask & (0u - stop_mask)) - 1;  // the places before the first stop
            if (const size_t at = FirstWholeAt(p, i, mask, wanted, size); at != SIZE_MAX) {
                if constexpr (kCount) *feeds = counted + feeds_before(feed_mask, at - i);
                return at;
            }
            if (stop_mask != 0) {
                const auto first_stop = static_cast<size_t>(__builtin_ctz(stop_mask));
                if constexpr (kCount) *feeds = counted + feeds_before(feed_mask, first_stop);
                *stop_at = i + first_stop;
                return n;
            }
        }
        if constexpr (kCount) counted += static_cast<size_t>(__builtin_popcount(feed_mask));
    }
    const size_t end = i + FindByte(p + i, n - i, stop);
    const size_t rest = FindBytes(p + i, end - i, wanted, size);
    const size_t found = rest == end - i ? n : i + rest;
    if constexpr (kCount) *feeds = counted + CountByte(p + i, (found == n ? end : found) - i, '\n');
    *stop_at = end;
    return found;
}

// FindBytesBeforeOnce of byte_scan.h thirty-two bytes a load: a round of
// sixty-four places tries each on both its bytes at once (or on the rare one
// alone first, when it is tried alone) and compares the loads at the rare
// byte's place with `stop` too.
// At a 64-byte boundary of its own: the speed of its loops changed by a
// tenth of the copy's time with where the code before it happened to end.
__attribute__((target("avx2,popcnt"), aligned(64))) size_t FindBeforeStopOnceWide(const char *p, size_t n, const char *wanted,
                                                                     size_t size, const TriedBytes &tried,
                                                                     unsigned char stop, size_t *stop_at) noexcept {
    const size_t places = n - size + 1;
    const size_t rare_at = tried.rare;
    for (size_t q = 0; q < rare_at; ++q) {
        if (static_cast<unsigned char>(p[q]) == stop) {
            *stop_at = q;
            return n;
        }
    }
    const __m256i wide_rare = _mm256_set1_epi8(wanted[tried.rare]);
    const __m256i wide_other = _mm256_set1_epi8(wanted[tried.other]);
    const __m256i wide_stop = _mm256_set1_epi8(static_cast<char>(stop));
    const char *const at_rare = p + tried.rare;
    const char *const at_other = p + tried.other;
    // Each load at the rare byte's place is compared twice: held in a
    // register, not loaded again for the second compare.
    const auto load_rare = [at_rare](size_t at) TAVIX_WIDE_LAMBDA {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at_rare + at));
        __asm__("" : "+x"(bytes));
        return bytes;
    };
    size_t i = 0;
    // The rare byte alone first, the other only in rounds where it stands.
    for (; tried.rare_alone && i + 64 <= places; i += 64) {
        const __m256i r0 = load_rare(i);
        const __m256i r1 = load_rare(i + 32);
        const __m256i e0 = _mm256_cmpeq_epi8(r0, wide_rare), e1 = _mm256_cmpeq_epi8(r1, wide_rare);
        const __m256i s0 = _mm256_cmpeq_epi8(r0, wide_stop), s1 = _mm256_cmpeq_epi8(r1, wide_stop);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(e0, e1), _mm256_or_si256(s0, s1));
        if (_mm256_testz_si256(any, any) != 0) continue;
        uint64_t agree = static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(e0))) |
                         static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(e1))) << 32;
        if (agree != 0) {
            const __m256i o0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at_other + i));
            const __m256i o1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at_other + i + 32));
            agree &=
                static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(o0, wide_other)))) |
                static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(o1, wide_other))))
                    << 32;
        }
        const uint64_t stops = static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(s0))) |
                               static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(s1))) << 32;
        if (const size_t decided = detail::DecideChunk(p, n, i, agree, stops, wanted, size, rare_at, stop_at);
            decided != SIZE_MAX) {
            return decided;
        }
    }
    for (; i + 64 <= places; i += 64) {
        const __m256i r0 = load_rare(i);
        const __m256i r1 = load_rare(i + 32);
        const __m256i o0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at_other + i));
        const __m256i o1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at_other + i + 32));
        const __m256i b0 = _mm256_and_si256(_mm256_cmpeq_epi8(r0, wide_rare), _mm256_cmpeq_epi8(o0, wide_other));
        const __m256i b1 = _mm256_and_si256(_mm256_cmpeq_epi8(r1, wide_rare), _mm256_cmpeq_epi8(o1, wide_other));
        const __m256i s0 = _mm256_cmpeq_epi8(r0, wide_stop), s1 = _mm256_cmpeq_epi8(r1, wide_stop);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(b0, b1), _mm256_or_si256(s0, s1));
        if (_mm256_testz_si256(any, any) != 0) continue;
        const uint64_t agree = static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(b0))) |
                               static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(b1))) << 32;
        const uint64_t stops = static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(s0))) |
                               static_cast<uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(s1))) << 32;
        if (const size_t decided = detail::DecideChunk(p, n, i, agree, stops, wanted, size, rare_at, stop_at);
            decided != SIZE_MAX) {
            return decided;
        }
    }
    const size_t end = i + rare_at + FindEitherWide(p + i + rare_at, n - i - rare_at, stop, stop);
    const size_t rest = FindBytes(p + i, end - i, wanted, size);
    *stop_at = end;
    return rest == end - i ? n : i + rest;
}

}  // namespace

TAVIX_WIDE size_t FindBytesBeforeWide(const char *p, size_t n, const char *wanted, size_t size, unsigned char stop,
                                      size_t *stop_at, size_t *feeds) noexcept {
    if (size > n || std::memchr(wanted, stop, size) != nullptr) {
        // Two passes: rare, and a place found may then hold a stop of its own.
        const size_t end = FindEitherWide(p, n, stop, stop);
        const size_t found = FindBytesWide(p, end, wanted, size, feeds);
        *stop_at = end;
        return found == end ? n : found;
    }
    const size_t found =
        feeds != nullptr ? FindBeforeStopWide<true>(p, n, wanted, size, stop, stop_at, feeds)
                         : FindBeforeStopOnceWide(p, n, wanted, size, ChooseTriedBytes(wanted, size), stop, stop_at);
    // The scan may return right after its call of FirstWholeAt with the upper
    // halves of the wide registers still in use, which the compiler does not
    // clear there: the sixteen-byte code that runs next would pay for them on
    // every line that holds the value's bytes.
    _mm256_zeroupper();
    return found;
}

TAVIX_WIDE size_t FindBytesBeforeWide(const char *p, size_t n, const char *wanted, size_t size, const TriedBytes &tried,
                                      unsigned char stop, size_t *stop_at) noexcept {
    if (size == 0 || size > n || std::memchr(wanted, stop, size) != nullptr) {
        return FindBytesBeforeWide(p, n, wanted, size, stop, stop_at, nullptr);
    }
    const size_t found = FindBeforeStopOnceWide(p, n, wanted, size, tried, stop, stop_at);
    _mm256_zeroupper();
    return found;
}

TAVIX_WIDE size_t CountByteWide(const char *p, size_t n, unsigned char c) noexcept {
    // Thirty-two byte counters, each taking at most 255 rounds before they are summed.
    const __m256i wide = _mm256_set1_epi8(static_cast<char>(c));
    size_t count = 0;
    size_t i = 0;
    while (i + 32 <= n) {
        __m256i counters = _mm256_setzero_si256();
        for (size_t rounds = 0; rounds < 255 && i + 32 <= n; ++rounds, i += 32) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
            counters = _mm256_sub_epi8(counters, _mm256_cmpeq_epi8(bytes, wide));
        }
        const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
        count += static_cast<size_t>(_mm256_extract_epi64(sums, 0)) + static_cast<size_t>(_mm256_extract_epi64(sums, 1)) +
                 static_cast<size_t>(_mm256_extract_epi64(sums, 2)) + static_cast<size_t>(_mm256_extract_epi64(sums, 3));
    }
    return count + CountByte(p + i, n - i, c);
}

#else

bool ProcessorHasAvx2() noexcept { return false; }
size_t CountByteWide(const char *p, size_t n, unsigned char c) noexcept { return CountByte(p, n, c); }
size_t FindEitherWide(const char *p, size_t n, unsigned char a, unsigned char b) noexcept {
    return FindEither(p, n, a, b);
}
size_t FindBytesWide(const char *p, size_t n, const char *wanted, size_t size, size_t *feeds) noexcept {
    const size_t found = FindBytes(p, n, wanted, size);
    if (feeds != nullptr) *feeds = CountByte(p, found, '\n');
    return found;
}
size_t FindBytesBeforeWide(const char *p, size_t n, const char *wanted, size_t size, unsigned char stop,
                           size_t *stop_at, size_t *feeds) noexcept {
    const size_t found = FindBytesBefore(p, n, wanted, size, stop, stop_at);
    if (feeds != nullptr) *feeds = CountByte(p, found == n ? *stop_at : found, '\n');
    return found;
}
size_t FindBytesBeforeWide(const char *p, size_t n, const char *wanted, size_t size, const TriedBytes &tried,
                           unsigned char stop, size_t *stop_at) noexcept {
    return FindBytesBeforeOnce(p, n, wanted, size, tried, stop, stop_at);
}

#endif

}  // namespace tavix
