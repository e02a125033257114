#include "list/list_place.h"

#include <algorithm>

#include "list/list_names.h"

namespace tavix {
namespace {

constexpr size_t kNameLength = sizeof kListFileName / sizeof kListFileName[0] - 1;
// A folder's last backslash lies at this position or later: "C:\" alone is
// no place for the list.
constexpr size_t kFirstFolderEnd = 3;

}  // namespace

bool ListPathBesideFile(const wchar_t *file, size_t length, wchar_t (&path)[kPathRoom]) {
    if (length < kFirstFolderEnd || length >= kPathRoom) return false;

    size_t folder_end = length - 1;
    while (folder_end >= kFirstFolderEnd && file[folder_end] != L'\\') --folder_end;
    if (folder_end < kFirstFolderEnd) return false;

    const size_t folder_length = folder_end + 1;
    if (folder_length + kNameLength + 1 > kPathRoom) return false;  // never cut the list's path short
    // Copied in code the sanitizers see (the C runtime's wmemcpy they do not).
    std::copy_n(file, folder_length, path);
    std::copy_n(kListFileName, kNameLength + 1, path + folder_length);
    return true;
}

}  // namespace tavix
