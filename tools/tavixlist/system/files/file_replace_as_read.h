// Replacing a file read already, its bytes still in memory: as
// ReplaceFileAtomically replaces a file it reads for its backup, but with
// the caller's reading, so that the bytes are not read and held twice.
#pragma once

#include <string_view>

#include "failure/expected.h"
#include "files/file_identity.h"
#include "files/file_replace.h"
#include "native/argument.h"

namespace tavixlist {

// A file as it was read: its bytes, and the identity of the file read.
struct ReadFile {
    std::string_view bytes;
    FileIdentity identity;
};

// Writes `bytes` as the whole of `target`, which was read as `read` and is
// held to that identity before each try of the rename (a change is told as
// ReplaceOptions::expected tells it). With keep_backup, `read.bytes` become
// TARGET.bak once the target holds the new ones, as ReplaceFileAtomically
// keeps the bytes it reads; a failure leaves the target and its backup as
// they were, and no temporary file. `options.expected` is not read.
Expected<Replaced> ReplaceFileAsRead(const NativePath &target, std::string_view bytes, const ReadFile &read,
                                     const ReplaceOptions &options);

}  // namespace tavixlist
