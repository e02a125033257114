// Where install puts the list when no --to is given, and the path of the list
// in a folder.
#pragma once

#include <string>

#include "cli/argument.h"

namespace tavixlist {

// The folder of the TavixVersions.dll beside the tool, the one the library
// reads its list from. False when there is none (natively there never is);
// `error` then says why and that --to names the folder.
bool DefaultListFolder(NativePath &folder, std::string &error);

// FOLDER\IncompatibleApps.list (FOLDER/IncompatibleApps.list natively).
NativePath ListPathIn(const NativePath &folder);

}  // namespace tavixlist
