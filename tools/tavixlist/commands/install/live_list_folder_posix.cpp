#include "live_list_folder.h"

namespace tavixlist {

Expected<NativePath> DefaultListFolder() {
    // Only tavixlist.exe has a TavixVersions.dll beside it.
    return Failure{"this build has no TavixVersions.dll beside it: --to FOLDER names the folder of the library to "
                   "install to"};
}

Expected<void> LibraryReadsListIn(const NativePath &) { return {}; }

NativePath ListPathIn(const NativePath &folder) {
    const bool separated = !folder.empty() && folder.back() == '/';
    return folder + (separated || folder.empty() ? "" : "/") + "IncompatibleApps.list";
}

}  // namespace tavixlist
