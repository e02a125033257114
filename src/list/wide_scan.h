// The scans of whole blocks of the list, thirty-two bytes at a time with AVX2,
// for processors that have it: asked of the processor at run time, once a
// search, since the library is built for every x86-64 (SSE2 only). Each gives
// what its sixteen-byte counterpart in byte_scan.h gives.
#pragma once

#include <cstddef>

#include "list/byte_scan.h"

namespace tavix {

// Whether the processor and the system support AVX2 (false off x86-64).
bool ProcessorHasAvx2() noexcept;

// FindEither, FindBytes and CountByte of byte_scan.h, for a processor with AVX2 only.
size_t FindEitherWide(const char *p, size_t n, unsigned char a, unsigned char b) noexcept;
// *feeds, when given, is set to the number of LFs before the place found (or
// in all of [p, p + n)): counted in the same pass, for the lines it passes.
size_t FindBytesWide(const char *p, size_t n, const char *wanted, size_t size, size_t *feeds = nullptr) noexcept;
size_t CountByteWide(const char *p, size_t n, unsigned char c) noexcept;
// FindBytesBefore of byte_scan.h in one pass: each thirty-two bytes are
// compared with `stop` in the same loop that tries the places of `wanted`.
// *feeds, when given, is set to the number of LFs before the place found, or
// before the first `stop` (or n) when none is found.
size_t FindBytesBeforeWide(const char *p, size_t n, const char *wanted, size_t size, unsigned char stop,
                           size_t *stop_at, size_t *feeds = nullptr) noexcept;
// The same without the count of LFs, with the tried bytes that the search
// chose once for `wanted`: one load of thirty-two bytes compares them with
// the rare tried byte and with `stop` at once (FindBytesBeforeOnce).
size_t FindBytesBeforeWide(const char *p, size_t n, const char *wanted, size_t size, const TriedBytes &tried,
                           unsigned char stop, size_t *stop_at) noexcept;

}  // namespace tavix
