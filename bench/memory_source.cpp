/*
 * Feeds a string to a reader in blocks, advancing `at` with each call.
 */
#include "memory_source.h"

#include <cstring>

size_t ReadFromMemory(void *source, char *into, size_t capacity, bool *) {
    auto *memory = static_cast<MemorySource *>(source);
    const size_t left = memory->bytes->size() - memory->at;
    const size_t count = left < capacity ? left : capacity;
    std::memcpy(into, memory->bytes->data() + memory->at, count);
    memory->at += count;
    // Zero once all bytes are handed out.
    return count;
}
