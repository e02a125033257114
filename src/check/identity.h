// What the check needs to know of an application: its file version and the
// file name of its executable.
#pragma once

#include <cstdint>

// The packed file version from the version resource of the executable at
// `path`, or of the calling process's executable when `path` is null; all
// ones when there is none to read.
uint64_t FileVersionOfApplication(const wchar_t *path);

// The final component of `path` (everything after its last backslash), or of
// the calling process's executable when `path` is null, as a new UTF-8 string
// that the caller releases with free; null when there is no name.
char *ExeNameOfApplication(const wchar_t *path);
