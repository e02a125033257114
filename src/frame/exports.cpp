// Exports defined by the frame itself; the others live beside what they do.
#include <cstdint>

#include "TavixVersions.h"
#include "find_entry.h"

// Read-only data: the sentinel that asks for the version to be read from the
// executable. No code of the library reads this object; it compares with
// TAVIXVERSIONS_FILE_VERSION_NUMBER, the same value.
extern "C" const uint64_t FILE_VERSION_NUMBER = TAVIXVERSIONS_FILE_VERSION_NUMBER;

extern "C" BlacklistEntry *BlacklistEntryForKeyWithValue(const char *key, const char *value) {
    BlacklistEntry *entry = nullptr;
    // Both are required; a null one finds nothing rather than crashing.
    if (key == nullptr || value == nullptr) return nullptr;
    FindBlacklistEntry(&entry, key, value);  // no list and no match are not told apart
    return entry;
}
