// Where install puts the list when no --to is given, whether the library in
// a folder would read a list there, and the path of the list in a folder.
#pragma once

#include <string>

#include "failure/expected.h"
#include "native/argument.h"

namespace tavixlist {

// The folder of the TavixVersions.dll beside the tool, the one the library
// reads its list from. A failure when there is none (natively there never
// is), which says that --to names the folder.
Expected<NativePath> DefaultListFolder();

// Whether the library in `folder` would read a list installed there. On
// Windows the library's own rule decides, on the folder's full path: a path
// too long for the library's room, or the root of a drive, gives no list.
// Natively there is no Windows path to judge, and every folder passes.
Expected<void> LibraryReadsListIn(const NativePath &folder);

// FOLDER\IncompatibleApps.list (FOLDER/IncompatibleApps.list natively).
NativePath ListPathIn(const NativePath &folder);

}  // namespace tavixlist
