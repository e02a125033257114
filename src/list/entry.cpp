#include "list/entry.h"

#include <cstdlib>
#include <cstring>

#include "base/owned.h"
#include "list/list_names.h"

namespace tavix {
namespace {

// A copy of `length` bytes from `from`, NUL-terminated, or null.
char *CopyField(const char *from, size_t length) {
    auto *copy = static_cast<char *>(std::malloc(length + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, from, length);
    copy[length] = '\0';
    return copy;
}

}  // namespace

BlacklistEntry *ParseEntry(const char *line) {
    if (line == nullptr) return nullptr;

    const std::string_view text(line);
    const size_t pairs = EntryPairCount(text);
    if (pairs == 0) return nullptr;

    // Owned until it is whole: a failed allocation releases what was taken so
    // far, skipping the slots still null.
    OwnedEntry entry(static_cast<BlacklistEntry *>(std::calloc(1, sizeof(BlacklistEntry))));
    if (!entry) return nullptr;
    entry->count = static_cast<int32_t>(pairs);
    entry->keys = static_cast<char **>(std::calloc(pairs, sizeof(char *)));
    entry->values = static_cast<char **>(std::calloc(pairs, sizeof(char *)));
    if (entry->keys == nullptr || entry->values == nullptr) return nullptr;

    size_t i = 0;
    const bool whole = ForEachEntryPair(text, [&](std::string_view key, std::string_view value) {
        entry->keys[i] = CopyField(key.data(), key.size());
        if (entry->keys[i] == nullptr) return false;
        entry->values[i] = CopyField(value.data(), value.size());
        if (entry->values[i] == nullptr) return false;
        ++i;
        return true;
    });
    if (!whole) return nullptr;
    return entry.release();
}

const char *FindValue(const BlacklistEntry *entry, const char *key) {
    // The key is required; a null one finds nothing rather than crashing.
    if (entry == nullptr || key == nullptr || entry->count <= 0) return nullptr;
    for (int32_t i = 0; i < entry->count; ++i) {
        if (std::strcmp(entry->keys[i], key) == 0) return entry->values[i];
    }
    return nullptr;
}

void ClearEntry(BlacklistEntry *entry) {
    if (entry == nullptr) return;
    for (int32_t i = 0; i < entry->count; ++i) {
        if (entry->keys != nullptr) std::free(entry->keys[i]);
        if (entry->values != nullptr) std::free(entry->values[i]);
    }
    std::free(entry->values);
    std::free(entry->keys);
    entry->count = 0;
    entry->keys = nullptr;
    entry->values = nullptr;
}

void FreeEntry(BlacklistEntry *entry) {
    if (entry == nullptr) return;
    ClearEntry(entry);
    std::free(entry);
}

}  // namespace tavix
