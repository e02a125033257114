#include "files/temporary_folder_windows.h"

#include <windows.h>

#include "native/utf16_text_windows.h"

namespace tavixlist {
namespace {

std::wstring WithBackslash(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder;
}

// The folders a temporary folder may go into, the user's own first.
std::vector<std::wstring> CandidateRoots() {
    std::vector<std::wstring> roots;
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length > 0 && length <= MAX_PATH) {
        const std::wstring temp = WithBackslash(std::wstring(buffer, length));
        roots.push_back(temp);
        wchar_t short_form[MAX_PATH + 1] = {};
        const DWORD short_length = GetShortPathNameW(temp.c_str(), short_form, MAX_PATH + 1);
        if (short_length > 0 && short_length <= MAX_PATH) roots.push_back(WithBackslash(short_form));
    }
    const UINT windows = GetSystemWindowsDirectoryW(buffer, MAX_PATH + 1);
    if (windows > 0 && windows <= MAX_PATH) roots.push_back(WithBackslash(std::wstring(buffer, windows)) + L"Temp\\");
    return roots;
}

}  // namespace

Expected<void> TemporaryFolder::Create(bool (*fits)(const std::wstring &folder)) {
    const std::wstring name = L"tavixlist-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    std::string tried;
    for (const std::wstring &root : CandidateRoots()) {
        if (!tried.empty()) tried += "; ";
        tried += Utf8FromUtf16(root);
        // The longest name tried below must fit.
        if (!fits(root + name + L"999")) {
            tried += " is too long";
            continue;
        }
        DWORD failure = 0;
        for (unsigned attempt = 0; attempt < 1000; ++attempt) {
            const std::wstring candidate = root + name + std::to_wstring(attempt);
            if (CreateDirectoryW(candidate.c_str(), nullptr)) {
                path_ = candidate;
                return {};
            }
            failure = GetLastError();
            if (failure != ERROR_ALREADY_EXISTS) break;
        }
        tried += ": " + SystemErrorText(failure);
    }
    return Failure{"no temporary folder of a path short enough can be made (" +
                   (tried.empty() ? std::string("the system names none") : tried) + ")"};
}

std::wstring TemporaryFolder::Place(const std::wstring &name) {
    files_.push_back(path_ + L"\\" + name);
    return files_.back();
}

void TemporaryFolder::Remove() {
    if (path_.empty()) return;
    for (const std::wstring &file : files_) {
        // A copy keeps the attributes of its source, read-only among them.
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(file.c_str());
    }
    RemoveDirectoryW(path_.c_str());
    files_.clear();
    path_.clear();
}

TemporaryFolder::~TemporaryFolder() { Remove(); }

}  // namespace tavixlist
