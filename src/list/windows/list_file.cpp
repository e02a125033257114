#include "list/windows/list_file.h"

#include <cerrno>

#include "list/list_place.h"

namespace tavix {

DWORD OpenListFile(const wchar_t *path, OwnedHandle *file) {
    // Another process that replaces the list holds it for a moment: waited
    // out in short sleeps, about 100 ms in all.
    constexpr ULONGLONG kPatience = 100;
    constexpr int kMostAttempts = 64;
    const ULONGLONG start = GetTickCount64();
    DWORD pause = 1;
    for (int attempt = 1;; ++attempt) {
        const HANDLE opened = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = GetLastError();
        *file = OwnedHandle(opened);
        if (*file) return 0;
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) return error;
        const ULONGLONG waited = GetTickCount64() - start;
        if (waited >= kPatience || attempt == kMostAttempts) return error;
        const ULONGLONG left = kPatience - waited;
        Sleep(static_cast<DWORD>(pause < left ? pause : left));
        if (pause < 8) pause *= 2;
    }
}

size_t ReadListFile(void *source, char *into, size_t capacity, bool *failed) {
    // One ReadFile takes a 32-bit count; the reader never asks for more than its buffer.
    constexpr size_t kMostAtOnce = 1u << 30;
    DWORD got = 0;
    const auto asked = static_cast<DWORD>(capacity < kMostAtOnce ? capacity : kMostAtOnce);
    if (!ReadFile(static_cast<HANDLE>(source), into, asked, &got, nullptr)) {
        *failed = true;
        return 0;
    }
    return got;
}

ScanWidth ProcessorScanWidth() {
    // Systems older than the feature's name answer false: sixteen bytes at a time.
    return IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE) != 0 ? ScanWidth::k32Bytes
                                                                          : ScanWidth::k16Bytes;
}

int ErrorNumberOf(DWORD error) {
    // As the C runtime's own open maps them.
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_CURRENT_DIRECTORY: return EACCES;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        default: return EINVAL;
    }
}

bool ListPathBeside(HMODULE module, wchar_t (&path)[kPathRoom]) {
    wchar_t module_path[kPathRoom] = {};
    const DWORD length = GetModuleFileNameW(module, module_path, kPathRoom);
    return ListPathBesideFile(module_path, length, path);
}

ListSearch SearchListBeside(HMODULE module, const char *key, const char *value, LineNumbers numbers) {
    ListSearch search;
    wchar_t list_path[kPathRoom] = {};
    if (!ListPathBeside(module, list_path)) {
        search.problem = ListProblem::kNoPlace;
        return search;
    }
    OwnedHandle file;
    if (const DWORD failure = OpenListFile(list_path, &file); failure != 0) {
        search.problem = ListProblem::kCannotOpen;
        search.open_error = ErrorNumberOf(failure);
        return search;
    }
    // The raw bytes, read as text mode reads them by the reader itself: the
    // CR LF pairs of the lines passed over are never moved (only the lines the
    // search looks at lose the CR before their LF), and the scan for the value
    // looks for the list's end in the same pass.
    SearchOptions options;
    options.count_lines = numbers == LineNumbers::kCounted;
    options.width = ProcessorScanWidth();
    options.ends = LineEnds::kTextMode;
    return SearchList(file.get(), ReadListFile, key, value, options);
}

}  // namespace tavix
