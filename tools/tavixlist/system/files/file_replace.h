// Replacing a file so that a reader sees either the old bytes or the new ones,
// never part of either: the new bytes go to a temporary file in the target's
// folder, are flushed to the disk, and one rename puts them in its place.
#pragma once

#include <string>
#include <string_view>

#include "native/argument.h"

namespace tavixlist {

struct ReplaceOptions {
    // How long a rename that the system refuses (the target held open by a
    // reader that does not share deletion) is tried again.
    unsigned timeout_ms = 10000;
    // Keep the bytes the target held before as TARGET.bak, itself replaced
    // in the same way, after the target.
    bool keep_backup = false;
};

enum class ReplaceOutcome {
    kReplaced,  // the target holds `bytes`
    // The target holds `bytes`, but the backup could not be put in place: the
    // backup is as it was, and `error` names the file that holds the previous bytes.
    kReplacedWithoutBackup,
    kTimedOut,  // the rename was refused until the timeout: the target is as it was
    kFailed,    // a write, a flush or a rename failed: the target is as it was
};

// What the target held before it was replaced.
struct PreviousBytes {
    bool existed = false;
    std::string bytes;
};

// Writes `bytes` as the whole of `target`, which need not exist yet; a
// symbolic link stays, and the file it names is replaced. On every outcome
// but kReplacedWithoutBackup, which keeps the previous bytes in one, no
// temporary file is left behind. Otherwise than kReplaced, `error` says what
// failed. With keep_backup, a target that did not exist leaves no
// backup; the backup is written to a temporary file first (one that cannot be
// written is a failure before the target is touched) and renamed over the old
// backup only once the target holds `bytes`, so that a failure leaves both as
// they were. With `previous`, the target is read first and its bytes given
// there; the backup is written from the same bytes. A target that cannot be
// read because one holds it who shares no reading is waited for as a refused
// rename is, within the same timeout.
ReplaceOutcome ReplaceFileAtomically(const NativePath &target, std::string_view bytes, const ReplaceOptions &options,
                                     std::string &error, PreviousBytes *previous = nullptr);

// TARGET.bak, where keep_backup keeps the previous bytes.
NativePath BackupPathOf(const NativePath &target);

}  // namespace tavixlist
