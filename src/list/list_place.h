// Where the list lies beside a library's file: one rule for the library,
// which reads its list there, and for the list tool, which puts a list there
// only where the library will find it.
#pragma once

#include <cstddef>

#include "base/path_room.h"

namespace tavix {

// The path of the list beside the file whose full path is the `length`
// characters at `file` (no terminator needed). False when the path fills the
// whole room (the platform may have cut it short), when its last backslash
// lies before position 3 (a file in the root of a drive), or when the list's
// name does not fit after the folder.
bool ListPathBesideFile(const wchar_t *file, size_t length, wchar_t (&path)[kPathRoom]);

}  // namespace tavix
