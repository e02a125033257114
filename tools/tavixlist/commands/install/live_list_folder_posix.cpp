#include "live_list_folder.h"

namespace tavixlist {

bool DefaultListFolder(NativePath &, std::string &error) {
    // Only tavixlist.exe has a TavixVersions.dll beside it.
    error = "this build has no TavixVersions.dll beside it: --to FOLDER names the folder of the library to install to";
    return false;
}

bool LibraryReadsListIn(const NativePath &, std::string &) { return true; }

NativePath ListPathIn(const NativePath &folder) {
    const bool separated = !folder.empty() && folder.back() == '/';
    return folder + (separated || folder.empty() ? "" : "/") + "IncompatibleApps.list";
}

}  // namespace tavixlist
