/*
 * Makes a uniquely named folder, hands out paths in it and deletes those files and the folder on
 * destruction. Create must succeed before Place is used, since paths are built on path_, which
 * stays empty until then.
 */
#include "platform/temporary_folder.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace tavixlist {

bool TemporaryFolder::Create(std::string &error) {
    wchar_t root[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, root);
    // A result above MAX_PATH is the size needed, not a length written.
    if (length == 0 || length > MAX_PATH) {
        error = "no temporary folder: " + SystemErrorText(GetLastError());
        return false;
    }
    std::wstring base(root, length);
    if (!base.empty() && base.back() != L'\\') base += L'\\';
    base += L"tavixlist-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring candidate = base + L"-" + std::to_wstring(attempt);
        // Fails on an existing name, so success means the folder is new; a taken "-0" leads on to
        // "-1".
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    error = "cannot create a temporary folder in " + Utf8FromWide(base) + ": " + SystemErrorText(GetLastError());
    return false;
}

std::wstring TemporaryFolder::Place(const std::wstring &name) {
    // Recorded before the file need exist.
    files_.push_back(path_ + L"\\" + name);
    return files_.back();
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) return;
    for (const std::wstring &file : files_) {
        // A copy keeps the attributes of its source, read-only among them.
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(file.c_str());
    }
    // Removes only an empty folder, hence after the files.
    RemoveDirectoryW(path_.c_str());
}

}  // namespace tavixlist
