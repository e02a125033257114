#include "live_list_folder.h"

#include <windows.h>

#include "base/path_room.h"
#include "answers/answering_library.h"
#include "list/list_names.h"
#include "native/utf16_text.h"

namespace tavixlist {

bool DefaultListFolder(NativePath &folder, std::string &error) {
    std::wstring library;
    if (!LibraryBesideTool(library, error)) return false;
    if (GetFileAttributesW(library.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = "no library at " + Utf8FromUtf16(library) + " to read the list; --to FOLDER names the folder of the "
                "library to install to";
        return false;
    }
    folder = library.substr(0, library.find_last_of(L"\\/") + 1);
    return true;
}

bool LibraryReadsListIn(const NativePath &folder, std::string &error) {
    // The library knows itself by its full path, so the folder is judged by its own.
    std::wstring full;
    if (!FullPathOf(folder, full)) {
        error = "the folder " + Utf8FromUtf16(folder) + " has no full path: " + SystemErrorText(GetLastError());
        return false;
    }
    if (LibraryFindsListIn(full)) return true;
    const std::wstring list = ListPathIn(full);
    error = "the library in " + Utf8FromUtf16(full) + " would not read a list there: ";
    if (list.size() < tavix::kPathRoom) {
        error += "a library in the root of a drive reads no list";
    } else {
        error += "the list's path " + Utf8FromUtf16(list) + " has " + std::to_string(list.size()) +
                 " characters, and the library reads its list from a path of at most " +
                 std::to_string(tavix::kPathRoom - 1);
    }
    return false;
}

NativePath ListPathIn(const NativePath &folder) {
    const bool separated = !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/');
    return folder + (separated || folder.empty() ? L"" : L"\\") + tavix::kListFileName;
}

}  // namespace tavixlist
