/*
 * Finds the end mark by the scan `width` picks; on x86-64, k32Bytes needs AVX2.
 */
#include "list/text_mode.h"

#include "list/byte_scan.h"
#include "list/wide_scan.h"

namespace tavix {

size_t FindEndOfList(const char *bytes, size_t size, ScanWidth width) noexcept {
    // The mark given twice turns the either-byte scan into a one-byte scan.
    return width == ScanWidth::k32Bytes ? FindEitherWide(bytes, size, kEndOfListMark, kEndOfListMark)
                                        : FindByte(bytes, size, kEndOfListMark);
}

}  // namespace tavix
