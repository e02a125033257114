#include "bench_folder.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

std::wstring FolderOf(const std::wstring &path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace

std::wstring LibraryBesideProgram() {
    std::vector<wchar_t> room(32768);
    const DWORD length = GetModuleFileNameW(nullptr, room.data(), static_cast<DWORD>(room.size()));
    if (length == 0 || length >= room.size()) return std::wstring();
    return FolderOf(std::wstring(room.data(), length)) + L"TavixVersions.dll";
}

bool BenchFolder_Create(BenchFolder &folder, const std::wstring &library) {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) {
        std::fprintf(stderr, "list_bench: no temp path\n");
        return false;
    }
    // A name of this run's own, so that runs side by side never share a list.
    bool created = false;
    for (unsigned attempt = 0; attempt < 100 && !created; ++attempt) {
        wchar_t name[64];
        std::swprintf(name, 64, L"TavixBench-%lu-%lu-%u\\", GetCurrentProcessId(), GetTickCount(), attempt);
        folder.path = std::wstring(temp, length) + name;
        created = CreateDirectoryW(folder.path.c_str(), nullptr) != 0;
        if (!created && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    if (!created) {
        std::fprintf(stderr, "list_bench: cannot create a folder under the temp path\n");
        folder = BenchFolder{};
        return false;
    }
    folder.library = folder.path + L"TavixVersions.dll";
    folder.list = folder.path + L"IncompatibleApps.list";
    if (!library.empty() && CopyFileW(library.c_str(), folder.library.c_str(), TRUE) == 0) {
        std::fprintf(stderr, "list_bench: cannot copy %ls (error %lu)\n", library.c_str(), GetLastError());
        BenchFolder_Remove(folder);
        return false;
    }
    return true;
}

void BenchFolder_Remove(BenchFolder &folder) {
    if (folder.path.empty()) return;
    DeleteFileW(folder.list.c_str());
    DeleteFileW(folder.library.c_str());
    if (RemoveDirectoryW(folder.path.c_str()) == 0)
        std::fprintf(stderr, "list_bench: could not remove %ls (error %lu)\n", folder.path.c_str(), GetLastError());
    folder = BenchFolder{};
}
