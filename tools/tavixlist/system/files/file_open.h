// Opening a file named on the command line, on either platform.
#pragma once

#include <cstdio>
#include <string>

#include "base/owned.h"
#include "native/argument.h"

namespace tavixlist {

// The file in binary mode for reading, or none; then `error` says why.
tavix::OwnedFile OpenForReading(const NativePath &path, std::string &error);

// The same for a regular file only: a folder or a device (NUL, AUX, CON,
// /dev/null, a pipe) gives none with "not a regular file" in `error`, and is
// never read, so that it can neither pass as an empty list nor hang. Then
// *not_regular, when given, is set; it is cleared for every other outcome.
// With Writers::kDenied no one may write the file while it is open (on
// Windows; POSIX has no such sharing mode), so that two readings of it agree.
enum class Writers { kAllowed, kDenied };
tavix::OwnedFile OpenRegularFileForReading(const NativePath &path, std::string &error, bool *not_regular = nullptr,
                                           Writers writers = Writers::kAllowed);

}  // namespace tavixlist
