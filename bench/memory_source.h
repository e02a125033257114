// A list already in memory as the source of the core's reader, so that the
// search's own work can be timed without the reading of a file.
#pragma once

#include <cstddef>
#include <string>

struct MemorySource {
    const std::string *bytes;
    size_t at;  // how much has been handed out
};

// The ReadBlock of the core's reader over a MemorySource: memcpy in place of
// a read of the file.
size_t ReadFromMemory(void *source, char *into, size_t capacity, bool *failed);
