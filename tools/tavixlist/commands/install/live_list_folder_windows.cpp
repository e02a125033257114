/*
 * Finds the folder of the library beside the tool, tells whether the library would read a list
 * from a given folder, and forms the list's path there. The default is the library's own path cut
 * after its last separator. A given folder is made a full path before it is judged, and a refusal
 * is explained from the length of the list's path.
 */
#include "live_list_folder.h"

#include <windows.h>

#include "answers/answering_library_windows.h"
#include "base/path_room.h"
#include "list/list_names.h"
#include "native/utf16_text_windows.h"

namespace tavixlist {

Expected<NativePath> DefaultListFolder() {
    const Expected<std::wstring> library = LibraryBesideTool();
    if (!library) return library.failure();
    // Only existence is asked here; the file is not opened or loaded.
    if (GetFileAttributesW(library->c_str()) == INVALID_FILE_ATTRIBUTES) {
        return Failure{"no library at " + Utf8FromUtf16(*library) +
                       " to read the list; --to FOLDER names the folder of the library to install to"};
    }
    // The separator stays, so "C:\t\x.dll" gives "C:\t\", and ListPathIn then adds none.
    return library->substr(0, library->find_last_of(L"\\/") + 1);
}

Expected<void> LibraryReadsListIn(const NativePath &folder) {
    // The library knows itself by its full path, so the folder is judged by its own.
    const Expected<std::wstring> found = FullPathOf(folder);
    if (!found) return Failure{"the folder " + Utf8FromUtf16(folder) + " has no full path: " + found.failure().message};
    const std::wstring &full = *found;
    if (LibraryFindsListIn(full)) return {};
    const std::wstring list = ListPathIn(full);
    std::string why = "the library in " + Utf8FromUtf16(full) + " would not read a list there: ";
    // The reason is deduced: a path that fits the room leaves only the drive's root as the cause.
    // The room counts the terminating NUL, hence the limit of one less in the other message.
    if (list.size() < tavix::kPathRoom) {
        why += "a library in the root of a drive reads no list";
    } else {
        why += "the list's path " + Utf8FromUtf16(list) + " has " + std::to_string(list.size()) +
               " characters, and the library reads its list from a path of at most " +
               std::to_string(tavix::kPathRoom - 1);
    }
    return Failure{std::move(why)};
}

NativePath ListPathIn(const NativePath &folder) {
    // An empty folder gets no separator either, which leaves the bare file name instead of a path
    // from the root.
    const bool separated = !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/');
    return folder + (separated || folder.empty() ? L"" : L"\\") + tavix::kListFileName;
}

}  // namespace tavixlist
