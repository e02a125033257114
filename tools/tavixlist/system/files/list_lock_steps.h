// The steps of the keepers' lock that differ between Windows and POSIX;
// list_lock.cpp joins them.
#pragma once

#include <optional>
#include <string_view>

#include "failure/expected.h"
#include "files/list_lock.h"
#include "native/argument.h"

namespace tavixlist::lock_steps {

enum class LockStep {
    kHeld,  // `file` holds the lock, and the lock file is still the one at `path`
    kBusy,  // another holds it, or its holder is letting it go: worth trying again
    // The folder does not exist: there is no list to keep from another
    // keeper, and the writing says so in its own words.
    kNoFolder,
};

#ifdef _WIN32
using LockFile = tavix::OwnedHandle;
#else
using LockFile = tavix::OwnedDescriptor;
#endif

// A failure when the lock file cannot be made or opened.
Expected<LockStep> TryLock(const NativePath &path, LockFile &file);

// The folder part of `path`, with its last separator.
NativePath FolderOf(const NativePath &path);

// The process that wrote `entry`, when it is one of the tool's temporary
// files of the file named `name` (".NAME.PID-TIME-N.tmp", or of NAME.bak).
template <typename Char>
std::optional<unsigned long long> TemporaryWriterOf(std::basic_string_view<Char> name,
                                                    std::basic_string_view<Char> entry) {
    const auto take = [&entry](std::basic_string_view<Char> part) {
        if (entry.substr(0, part.size()) != part) return false;
        entry.remove_prefix(part.size());
        return true;
    };
    const auto number = [&entry](unsigned long long *value) {
        size_t digits = 0;
        unsigned long long read = 0;
        for (; digits < entry.size() && digits < 20 && entry[digits] >= '0' && entry[digits] <= '9'; ++digits) {
            read = read * 10 + static_cast<unsigned>(entry[digits] - '0');
        }
        entry.remove_prefix(digits);
        if (value != nullptr) *value = read;
        return digits > 0;
    };
    const Char dot[] = {'.', 0}, dash[] = {'-', 0}, bak[] = {'b', 'a', 'k', '.', 0}, tmp[] = {'.', 't', 'm', 'p', 0};
    unsigned long long writer = 0;
    if (!take(dot) || !take(name) || !take(dot)) return std::nullopt;
    take(bak);
    if (!number(&writer) || !take(dash) || !number(nullptr) || !take(dash) || !number(nullptr) || !take(tmp) ||
        !entry.empty()) {
        return std::nullopt;
    }
    return writer;
}

}  // namespace tavixlist::lock_steps
