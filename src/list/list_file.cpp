#include "list_file.h"

#include <cerrno>
#include <cstdio>
#include <cwchar>

namespace tavix {
namespace {

constexpr size_t kNameLength = sizeof kListFileName / sizeof kListFileName[0] - 1;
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

SearchResult SearchListFile(const wchar_t *path, const char *key, const char *value, BlacklistEntry **out,
                            size_t *line_number) {
    FILE *file = nullptr;
    if (OpenListFile(path, &file) != 0) return SearchResult::kFailed;
    const SearchResult result = SearchList(file, ReadListFile, key, value, out, kMaxLineLength, line_number);
    std::fclose(file);
    return result;
}

}  // namespace tavix
