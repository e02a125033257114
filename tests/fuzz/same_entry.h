// Whether two entries hold the same pairs in the same order (two nulls agree).
#pragma once

#include <cstdint>
#include <cstring>

#include "TavixVersions.h"

inline bool SameEntry(const BlacklistEntry *a, const BlacklistEntry *b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->count != b->count) return false;
    for (int32_t i = 0; i < a->count; ++i) {
        if (std::strcmp(a->keys[i], b->keys[i]) != 0 || std::strcmp(a->values[i], b->values[i]) != 0) return false;
    }
    return true;
}
