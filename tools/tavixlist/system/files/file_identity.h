// What tells a file apart from another, and from itself once written: the
// check just before a rename that the list is still the file that was read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "failure/expected.h"
#include "native/argument.h"

namespace tavixlist {

struct FileIdentity {
    bool exists = false;
    uint64_t volume = 0;  // the device, or the volume's serial number
    uint64_t file = 0;    // the inode, or the file index
    uint64_t size = 0;
    uint64_t written = 0;  // the time of the last write, in the system's units
    // The time the file last changed in any way, which no one can set back
    // as the time of the last write can be (a copy that keeps times): a
    // rewrite in place of the same size with its old write time restored
    // still changes it. 0 where the system does not tell it.
    uint64_t changed = 0;
    bool operator==(const FileIdentity &) const = default;
};

// Of a file open for reading. False when the system cannot tell.
bool IdentityOfOpenFile(std::FILE *file, FileIdentity &identity);
#ifdef _WIN32
bool IdentityOfHandle(void *handle, FileIdentity &identity);
#else
bool IdentityOfDescriptor(int descriptor, FileIdentity &identity);
#endif

// Of the file at `path` now, following links; `exists` false when there is
// none. A failure when the system cannot tell.
Expected<FileIdentity> IdentityOfPath(const NativePath &path);

}  // namespace tavixlist
