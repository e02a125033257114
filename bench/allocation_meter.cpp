/*
 * Counts the heap blocks and bytes a loaded library takes by patching its import table, so that
 * its calls to msvcrt's allocator land in wrappers here. Each wrapper forwards to this program's
 * own runtime and updates the shared counters. MeterAllocations comes first, once the module is
 * loaded; ResetMeter then precedes a measured call and ReadMeter follows it.
 */
#include "allocation_meter.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

// The bench calls the library from one thread only.
size_t held = 0;
AllocationMeter meter;

void Took(void *block) {
    if (block == nullptr) return;
    ++meter.allocations;
    held += _msize(block);
    if (held > meter.peak_bytes) meter.peak_bytes = held;
}

void Gave(void *block) {
    if (block == nullptr) return;
    const size_t size = _msize(block);
    // A block taken before ResetMeter can be freed after it: with held at 0, giving back 64 bytes
    // leaves 0 instead of wrapping around.
    held = size < held ? held - size : 0;
}

void *MeteredMalloc(size_t size) {
    void *block = std::malloc(size);
    Took(block);
    return block;
}

void *MeteredCalloc(size_t count, size_t size) {
    void *block = std::calloc(count, size);
    Took(block);
    return block;
}

void *MeteredRealloc(void *block, size_t size) {
    // The size is read first, since realloc may free the old block. With 100 bytes held, growing a
    // block from 40 to 90 gives 60, then 150.
    const size_t before = block != nullptr ? _msize(block) : 0;
    void *moved = std::realloc(block, size);
    if (moved == nullptr) return nullptr;  // the old block stays
    held = before < held ? held - before : 0;
    Took(moved);
    return moved;
}

void MeteredFree(void *block) {
    // _msize needs a live block, so the counting comes before the free.
    Gave(block);
    std::free(block);
}

struct Redirect {
    const char *name;
    void *to;
};

const Redirect kRedirects[] = {
    {"malloc", reinterpret_cast<void *>(&MeteredMalloc)},
    {"calloc", reinterpret_cast<void *>(&MeteredCalloc)},
    {"realloc", reinterpret_cast<void *>(&MeteredRealloc)},
    {"free", reinterpret_cast<void *>(&MeteredFree)},
};

}  // namespace

bool MeterAllocations(HMODULE module) {
    auto *base = reinterpret_cast<unsigned char *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS64 *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int redirected = 0;
    for (auto *dll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         imports.VirtualAddress != 0 && dll->Name != 0; ++dll) {
        if (_stricmp(reinterpret_cast<const char *>(base + dll->Name), "msvcrt.dll") != 0) continue;
        // The loader has overwritten the FirstThunk slots with addresses, so the names come from
        // the parallel OriginalFirstThunk array.
        const auto *names = reinterpret_cast<const IMAGE_THUNK_DATA64 *>(base + dll->OriginalFirstThunk);
        auto *slots = reinterpret_cast<IMAGE_THUNK_DATA64 *>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL64(names->u1.Ordinal)) continue;
            const char *name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData)->Name;
            for (const Redirect &redirect : kRedirects) {
                if (std::strcmp(redirect.name, name) != 0) continue;
                DWORD old = 0;
                // The loaded import table may be read-only; the second call puts its protection
                // back.
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
                slots->u1.Function = reinterpret_cast<ULONGLONG>(redirect.to);
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
                ++redirected;
            }
        }
    }
    return redirected == 4;
}

void ResetMeter() {
    held = 0;
    meter = AllocationMeter{};
}

AllocationMeter ReadMeter() { return meter; }
