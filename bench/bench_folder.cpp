/*
 * Finds the library beside the running program and sets up a temporary folder with a copy of it
 * for the bench.
 */
#include "bench_folder.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace tavix::test {

void ReportFolderFailure(const char *what, unsigned long error) {
    std::fprintf(stderr, "bench: %s failed (error %lu)\n", what, error);
}

}  // namespace tavix::test

namespace {

std::wstring FolderOf(const std::wstring &path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace

std::wstring LibraryBesideProgram() {
    std::vector<wchar_t> room(32768);
    const DWORD length = GetModuleFileNameW(nullptr, room.data(), static_cast<DWORD>(room.size()));
    // A length equal to the buffer's size means the path was cut short, so it counts as a failure.
    if (length == 0 || length >= room.size()) return std::wstring();
    return FolderOf(std::wstring(room.data(), length)) + L"TavixVersions.dll";
}

// folder_ is declared before both paths, so it is already built when they ask it for their names.
BenchFolder::BenchFolder(const std::wstring &library)
    : library_(folder_.File(L"TavixVersions.dll")), list_(folder_.File(L"IncompatibleApps.list")) {
    if (!folder_.made()) return;
    if (!library.empty() && CopyFileW(library.c_str(), library_.c_str(), TRUE) == 0) {
        std::fprintf(stderr, "bench: cannot copy %ls (error %lu)\n", library.c_str(), GetLastError());
        return;
    }
    ready_ = true;
}
