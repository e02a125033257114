#include "list_file.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "list_search.h"
#include "module_handle.h"

namespace {

constexpr DWORD kPathRoom = MAX_PATH;  // wide characters, terminator included
constexpr size_t kNameLength = sizeof kListFileName / sizeof kListFileName[0] - 1;
// The folder's last backslash lies at this position or later: a library
// directly in the root of a drive ("C:\") finds no list.
constexpr size_t kFirstFolderEnd = 3;

// The list's full path in `path`, from the library's own path. False when the
// platform gives no path, cuts it short, or it has no folder far enough in.
bool BuildListPath(wchar_t (&path)[kPathRoom]) {
    wchar_t module_path[kPathRoom] = {};
    const DWORD length = GetModuleFileNameW(LibraryModule(), module_path, kPathRoom);
    // A result that fills the whole room is a path cut short.
    if (length < kFirstFolderEnd || length >= kPathRoom) return false;

    size_t folder_end = length;
    while (folder_end >= kFirstFolderEnd && module_path[folder_end] != L'\\') --folder_end;
    if (folder_end < kFirstFolderEnd) return false;

    const size_t folder_length = folder_end + 1;
    if (folder_length + kNameLength + 1 > kPathRoom) return false;  // never cut the list's path short
    std::wmemcpy(path, module_path, folder_length);
    std::wmemcpy(path + folder_length, kListFileName, kNameLength + 1);
    return true;
}

size_t ReadFromFile(void *source, char *into, size_t capacity, bool *failed) {
    auto *file = static_cast<FILE *>(source);
    const size_t got = std::fread(into, 1, capacity, file);
    if (got < capacity && std::ferror(file)) *failed = true;
    return got;
}

}  // namespace

bool FindBlacklistEntry(BlacklistEntry **out, const char *key, const char *value) {
    wchar_t list_path[kPathRoom] = {};
    if (!BuildListPath(list_path)) return false;

    FILE *file = nullptr;
    // Text mode: CR LF reads as LF and a byte 0x1A ends the list.
    if (_wfopen_s(&file, list_path, L"rt") != 0 || file == nullptr) return false;
    const tavix::SearchResult result = tavix::SearchList(file, ReadFromFile, key, value, out);
    std::fclose(file);
    return result != tavix::SearchResult::kFailed;
}
