#include <windows.h>

#include "files/file_replace_steps.h"
#include "files/list_lock_steps.h"
#include "native/long_path_windows.h"
#include "native/utf16_text_windows.h"

namespace tavixlist {
namespace lock_steps {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool SameFile(HANDLE one, HANDLE other) {
    BY_HANDLE_FILE_INFORMATION a = {}, b = {};
    return GetFileInformationByHandle(one, &a) && GetFileInformationByHandle(other, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

NativePath FolderOf(const NativePath &path) {
    const size_t last = path.find_last_of(L"\\/");
    return last == NativePath::npos ? NativePath() : path.substr(0, last + 1);
}

Expected<LockStep> TryLock(const NativePath &path, LockFile &file) {
    file = LockFile(CreateFileW(LongPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD code = GetLastError();
        // Access is denied to a file whose holder is removing it as it lets
        // go (even to its attributes); to none there, by the folder's
        // permissions, for good.
        const bool going = code == ERROR_ACCESS_DENIED &&
                           (GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES ||
                            GetLastError() == ERROR_ACCESS_DENIED);
        if (going || code == ERROR_SHARING_VIOLATION) return LockStep::kBusy;
        if (code == ERROR_PATH_NOT_FOUND) return LockStep::kNoFolder;
        return Failure{SystemErrorText(code)};
    }
    OVERLAPPED whole = {};
    if (!LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD code = GetLastError();
        file.reset();
        if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return LockStep::kBusy;
        return Failure{SystemErrorText(code)};
    }
    // The holder before removed the file as it let go: a lock of that file
    // keeps no one out, so the lock is taken again of the file at `path`.
    const tavix::OwnedHandle named(
        CreateFileW(LongPath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!named || !SameFile(file.get(), named.get())) {
        file.reset();
        return LockStep::kBusy;
    }
    return LockStep::kHeld;
}

}  // namespace lock_steps

void RemoveStaleTemporaries(const NativePath &list) {
    const NativePath folder = lock_steps::FolderOf(list);
    const std::wstring_view name = std::wstring_view(list).substr(folder.size());
    WIN32_FIND_DATAW found = {};
    const tavix::OwnedFindHandle search(FindFirstFileW(LongPath(folder + L"*").c_str(), &found));
    if (!search) return;
    do {
        if (!lock_steps::TemporaryWriterOf(name, std::wstring_view(found.cFileName))) continue;
        // Its writer keeps it open, sharing nothing, until it is written
        // whole: a file that can be opened alone has none. (Ids of processes
        // are soon given again, under Wine at once, so they tell nothing.)
        const tavix::OwnedHandle stale(CreateFileW(LongPath(folder + found.cFileName).c_str(), DELETE, 0, nullptr,
                                                   OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    } while (FindNextFileW(search.get(), &found));
}

}  // namespace tavixlist
