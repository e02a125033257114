// Opening a file named on the command line, on either platform.
#pragma once

#include <cstdio>

#include "base/owned.h"
#include "failure/expected.h"
#include "native/argument.h"

namespace tavixlist {

// The file in binary mode for reading; the failure gives the system's words.
Expected<tavix::OwnedFile> OpenForReading(const NativePath &path);

// The same for a regular file only: a folder or a device (NUL, AUX, CON,
// /dev/null, a pipe) is a failure with "not a regular file" in its message,
// and is never read, so that it can neither pass as an empty list nor hang.
// With Writers::kDenied no one may write the file while it is open (on
// Windows; POSIX has no such sharing mode), so that two readings of it agree.
enum class Writers { kAllowed, kDenied };
Expected<tavix::OwnedFile> OpenRegularFileForReading(const NativePath &path, Writers writers = Writers::kAllowed);

// The failure that OpenRegularFileForReading gives for a folder or a device;
// nothing for a regular file, and for one that cannot be opened at all.
Expected<void> RefuseUnlessRegular(const NativePath &path);

}  // namespace tavixlist
