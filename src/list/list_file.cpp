#include "list/list_file.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>

#include "list/list_names.h"

namespace tavix {
namespace {

constexpr size_t kNameLength = sizeof kListFileName / sizeof kListFileName[0] - 1;
// A folder's last backslash lies at this position or later: "C:\" alone is
// no place for the list.
constexpr size_t kFirstFolderEnd = 3;

}  // namespace

errno_t OpenListFile(const wchar_t *path, FILE **file) {
    *file = nullptr;
    const errno_t failure = _wfopen_s(file, path, L"rt");
    if (failure == 0 && *file == nullptr) return EINVAL;
    // Unbuffered: every read goes straight to the file into the reader's own
    // buffer. Wine's runtime reads on past a byte 0x1A that it meets while
    // filling the stream's buffer; its direct reads stop there for good.
    if (failure == 0) std::setvbuf(*file, nullptr, _IONBF, 0);
    return failure;
}

size_t ReadListFile(void *source, char *into, size_t capacity, bool *failed) {
    auto *file = static_cast<FILE *>(source);
    const size_t got = std::fread(into, 1, capacity, file);
    if (got < capacity && std::ferror(file)) *failed = true;
    return got;
}

bool ListPathBeside(HMODULE module, wchar_t (&path)[kPathRoom]) {
    wchar_t module_path[kPathRoom] = {};
    const DWORD length = GetModuleFileNameW(module, module_path, kPathRoom);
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

ListSearch SearchListBeside(HMODULE module, const char *key, const char *value) {
    ListSearch search;
    wchar_t list_path[kPathRoom] = {};
    if (!ListPathBeside(module, list_path)) {
        search.problem = ListProblem::kNoPlace;
        return search;
    }
    FILE *opened = nullptr;
    if (const errno_t failure = OpenListFile(list_path, &opened); failure != 0) {
        search.problem = ListProblem::kCannotOpen;
        search.error = failure;
        return search;
    }
    const OwnedFile file(opened);
    BlacklistEntry *found = nullptr;
    search.result = SearchList(file.get(), ReadListFile, key, value, &found, kMaxLineLength, &search.line_number,
                               &search.read_failure);
    search.entry.reset(found);
    if (search.result == SearchResult::kFailed) search.problem = ListProblem::kCannotRead;
    return search;
}

}  // namespace tavix
