#include "deploy/live_list_folder.h"

#include <windows.h>

#include "explain/answering_library.h"
#include "list/list_names.h"
#include "platform/utf16_text.h"

namespace tavixlist {

bool DefaultListFolder(NativePath &folder, std::string &error) {
    std::wstring library;
    if (!LibraryBesideTool(library, error)) return false;
    if (GetFileAttributesW(library.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = "no library at " + Utf8FromUtf16(library) + " to read the list; --to FOLDER names the folder of the "
                "library to install to";
        return false;
    }
    // The separator stays on the folder: C:\Tools\TavixVersions.dll gives C:\Tools\. Without a
    // separator npos + 1 is 0, and the folder is empty.
    folder = library.substr(0, library.find_last_of(L"\\/") + 1);
    return true;
}

NativePath ListPathIn(const NativePath &folder) {
    const bool separated = !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/');
    return folder + (separated || folder.empty() ? L"" : L"\\") + tavix::kListFileName;
}

}  // namespace tavixlist
