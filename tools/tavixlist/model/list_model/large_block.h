// A hint for a block of many megabytes that is about to be filled: that the
// system back it with its large pages where it offers them (Linux's
// transparent huge pages, which this system grants only on request). A list
// of millions of lines fills its lines, names and index once each, and with
// 4 KiB pages pays a page fault for every 4 KiB and a TLB miss for nearly
// every look-up in its index. Only a hint: nothing else changes, whether it
// is taken or not.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tavixlist {

inline void AdviseLargeBlock(const void *data, size_t bytes) {
#ifdef __linux__
    constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
    const auto first = reinterpret_cast<uintptr_t>(data);
    // The large pages wholly inside the block: madvise takes whole pages.
    const uintptr_t begin = (first + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (first + bytes) & ~(kLargePage - 1);
    if (data != nullptr && end > begin) {
        // Refused advice changes nothing: the block stays as it was given.
        (void)madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace tavixlist
