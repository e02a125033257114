#include "temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

namespace tavix::test {
namespace {

std::wstring TempRoot() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    std::wstring root(buffer, length);
    if (!root.empty() && root.back() == L'\\') root.pop_back();
    return root;
}

std::wstring NewFolderIn(const std::wstring &parent) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        std::wstring candidate = parent + L"\\tavix-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(counter.fetch_add(1));
        if (CreateDirectoryW(candidate.c_str(), nullptr)) return candidate;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            ADD_FAILURE() << "cannot create a temporary folder in the parent folder, error " << GetLastError();
            return candidate;
        }
    }
}

}  // namespace

TempFolder::TempFolder() : path_(NewFolderIn(TempRoot())) {}
TempFolder::TempFolder(const std::wstring &parent) : path_(NewFolderIn(parent)) {}
TempFolder::~TempFolder() { RemoveTree(path_); }

void TempFolder::Write(std::wstring_view name, std::string_view bytes) const { WriteFileBytes(File(name), bytes); }

void WriteFileBytes(const std::wstring &path, std::string_view bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create a file, error " << GetLastError();
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) break;
        done += written;
    }
    CloseHandle(file);
    ASSERT_EQ(done, bytes.size()) << "short write";
}

void RemoveTree(const std::wstring &path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace tavix::test
