// Replacing a file so that a reader sees either the old bytes or the new ones,
// never part of either: the new bytes go to a temporary file in the target's
// folder, are flushed to the disk, and one rename puts them in its place.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "failure/expected.h"
#include "files/file_identity.h"
#include "native/argument.h"

namespace tavixlist {

// A file as the caller read it: its bytes, still held, and the identity of
// the file read.
struct ReadAlready {
    std::string_view bytes;
    FileIdentity identity;
};

struct ReplaceOptions {
    // How long a rename or a reading that the system refuses (the target
    // held open by one who shares too little) is tried again.
    unsigned timeout_ms = 10000;
    // Keep the bytes the target held before as TARGET.bak, itself replaced
    // in the same way, after the target; a target that did not exist leaves
    // none.
    bool keep_backup = false;
    // The target as it was read: just before the rename it must still be
    // that file, with that size and time, or, for one that did not exist,
    // still none. Else nothing is written, and `changed_meanwhile`, when
    // given, is set beside the failure.
    const FileIdentity *expected = nullptr;
    bool *changed_meanwhile = nullptr;
    // The target as the caller read it, when the caller holds its bytes
    // still: the target is not read again, its bytes given here become the
    // backup, and `expected` is its identity. `previous` is then not filled.
    const ReadAlready *read = nullptr;
};

// The target holds the new bytes.
struct Replaced {
    // With keep_backup: why the backup could not be put in place, naming the
    // file that keeps the previous bytes; the backup is then as it was. Empty
    // when it was placed, or none was asked for.
    std::string backup_missed;
};

// What the target held before it was replaced.
struct PreviousBytes {
    bool existed = false;
    std::string bytes;
    FileIdentity identity;  // of the file read, which the rename then replaces
};

// Writes `bytes` as the whole of `target` (through a link, the file it
// names). A failure leaves the target and its backup as they were, and no
// temporary file. With keep_backup, the previous bytes become TARGET.bak only
// once the target holds the new ones; `previous`, when given, receives them.
// A target read so is held to its identity, as `expected` holds it.
Expected<Replaced> ReplaceFileAtomically(const NativePath &target, std::string_view bytes,
                                         const ReplaceOptions &options, PreviousBytes *previous = nullptr);
// The same, of the bytes of `pieces` one after the other, written as they
// are: an edit of a large list is written from the list's own bytes and the
// few new ones, without a copy of the whole.
Expected<Replaced> ReplaceFileAtomically(const NativePath &target, std::span<const std::string_view> pieces,
                                         const ReplaceOptions &options, PreviousBytes *previous = nullptr);

// TARGET.bak, where keep_backup keeps the previous bytes.
NativePath BackupPathOf(const NativePath &target);

}  // namespace tavixlist
