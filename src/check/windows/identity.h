// What the check needs to know of an application: its file version and the
// file name of its executable.
#pragma once

#include <cstdint>

#include "base/owned.h"

namespace tavix {

// The packed file version from the version resource of the executable at
// `path`, or of the calling process's executable when `path` is null;
// TAVIXVERSIONS_FILE_VERSION_NUMBER (all ones) when there is none to read.
uint64_t ReadFileVersion(const wchar_t *path);

// The packed version that the version resource of the file at `path` holds,
// all ones among them; false when the file has no resource that can be read.
// ReadFileVersion's reading: the tool tells "no resource" from all ones by it.
bool ReadVersionResource(const wchar_t *path, uint64_t *version);

// The final component of `path` (everything after its last backslash), or of
// the calling process's executable when `path` is null, in UTF-8; null when
// there is no name.
OwnedString FormExeName(const wchar_t *path);

}  // namespace tavix
