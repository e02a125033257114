// Owners for what the library, the tool, the tests and the bench allocate or
// open, so that every early return releases it. They never throw and need no
// exceptions: the library is built without them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "TavixVersions.h"
#include "base/unique_any.h"

namespace tavix {

void FreeEntry(BlacklistEntry *entry);

namespace detail {
struct FreeBlock {
    void operator()(void *block) const noexcept { std::free(block); }
};
struct FreeEntryRecord {
    void operator()(BlacklistEntry *entry) const noexcept { FreeEntry(entry); }
};
inline std::FILE *NoStream() noexcept { return nullptr; }
inline void CloseStream(std::FILE *file) noexcept { std::fclose(file); }
}  // namespace detail

// A block from malloc, calloc or realloc, released with free.
template <typename T>
using OwnedBlock = std::unique_ptr<T, detail::FreeBlock>;
// A NUL-terminated string from malloc.
using OwnedString = OwnedBlock<char>;
// An entry of the core's own heap (ParseEntry), released with FreeEntry.
using OwnedEntry = std::unique_ptr<BlacklistEntry, detail::FreeEntryRecord>;
// A C runtime stream, closed with fclose.
using OwnedFile = UniqueAny<HandleTraits<std::FILE *, detail::NoStream, detail::CloseStream>>;

// Runs `release` when the scope ends, unless dismissed.
template <typename Release>
class ScopeExit {
public:
    explicit ScopeExit(Release release) noexcept : release_(release) {}
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;
    ~ScopeExit() {
        if (armed_) release_();
    }
    void Dismiss() noexcept { armed_ = false; }

private:
    Release release_;
    bool armed_ = true;
};

}  // namespace tavix
