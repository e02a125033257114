#include "temp_folder.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "base/windows/owned_handle.h"

namespace tavix::test {
namespace {

std::wstring TempRoot() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    // A result above MAX_PATH is the room needed, not a length written, so the buffer must not be
    // read then.
    if (length == 0 || length > MAX_PATH) {
        ReportFolderFailure("GetTempPathW", GetLastError());
        return std::wstring();
    }
    std::wstring root(buffer, length);
    if (root.back() == L'\\') root.pop_back();
    return root;
}

// A name of this process's own, so that programs side by side never share a folder.
bool NewFolderIn(const std::wstring &parent, std::wstring &made) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        made = parent + L"\\tavix-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(counter.fetch_add(1));
        if (CreateDirectoryW(made.c_str(), nullptr)) return true;
        // A name already taken just moves on to the next counter value; other errors end the loop.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            ReportFolderFailure("creating a temporary folder", GetLastError());
            made.clear();
            return false;
        }
    }
}

}  // namespace

TempFolder::TempFolder() : TempFolder(TempRoot()) {}
TempFolder::TempFolder(const std::wstring &parent) { made_ = NewFolderIn(parent, path_); }
TempFolder::~TempFolder() {
    // After a failed creation path_ is empty, and RemoveTree would then search "\*", the root of
    // the current drive.
    if (made_) RemoveTree(path_);
}

bool TempFolder::Write(std::wstring_view name, std::string_view bytes) const {
    return WriteFileBytes(File(name), bytes);
}

bool WriteFileBytes(const std::wstring &path, std::string_view bytes) {
    OwnedHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        ReportFolderFailure("creating a file", GetLastError());
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        // Keeps the count within a DWORD: 3 GiB takes at least three writes.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            ReportFolderFailure("writing a file (short write)", GetLastError());
            return false;
        }
        done += written;
    }
    return true;
}

void RemoveTree(const std::wstring &path) {
    WIN32_FIND_DATAW found;
    // The search is closed before its folder is removed.
    if (const OwnedFindHandle search(FindFirstFileW((path + L"\\*").c_str(), &found)); search) {
        do {
            const std::wstring name = found.cFileName;
            // Following these entries would recurse into the same folder or climb into its parent.
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // DeleteFileW refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search.get(), &found));
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace tavix::test
