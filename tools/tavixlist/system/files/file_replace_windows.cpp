#include <windows.h>

#include <algorithm>
#include <string_view>

#include "base/windows/owned_handle.h"
#include "files/file_replace_steps.h"
#include "native/long_path_windows.h"
#include "native/utf16_text_windows.h"

namespace tavixlist::replace_steps {
namespace {

// The folder part of `path`, with its last separator, or nothing.
std::wstring FolderOf(const std::wstring &path) {
    const size_t last = path.find_last_of(L"\\/");
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

std::wstring NameOf(const std::wstring &path) { return path.substr(FolderOf(path).size()); }

// The bytes written and flushed: the flush is the last word on them, and a
// close after it has nothing left to report.
Expected<void> WriteAllAndFlush(HANDLE file, std::span<const std::string_view> pieces) {
    for (std::string_view bytes : pieces) {
        while (!bytes.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 24));
            DWORD written = 0;
            if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
                return Failure{SystemErrorText(GetLastError())};
            }
            bytes.remove_prefix(written);
        }
    }
    if (!FlushFileBuffers(file)) return Failure{SystemErrorText(GetLastError())};
    return {};
}

// Another holds the file and shares too little with us, or has locked a part of it.
bool IsHeld(DWORD code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION; }

// A rename over a file that is open is refused with access denied as well.
bool IsRefusal(DWORD code) { return code == ERROR_ACCESS_DENIED || IsHeld(code); }

// A note when `target` has other hard links, which keep its old bytes.
void NoteHardLinks(const std::wstring &target) {
    tavix::OwnedHandle file(CreateFileW(LongPath(target).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!file || !GetFileInformationByHandle(file.get(), &information) || information.nNumberOfLinks <= 1) return;
    NoteOtherHardLinks(target, information.nNumberOfLinks - 1);
}

}  // namespace

DeferredInterrupts::DeferredInterrupts() = default;
DeferredInterrupts::~DeferredInterrupts() = default;
bool DeferredInterrupts::Interrupted() { return InterruptGuard::Interrupted(); }

Expected<std::wstring> FileNamedBy(const std::wstring &path) {
    // Opening follows every link; the system then names the file reached.
    // Every path is asked so, not only one marked as a reparse point: a link
    // of the file system beneath (a Unix one under Wine) need not be marked.
    tavix::OwnedHandle named(CreateFileW(LongPath(path).c_str(), 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!named) {
        const DWORD code = GetLastError();
        const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
        return Failure{PathText(path) + " is a symbolic link to no file that can be replaced: " +
                       SystemErrorText(code)};
    }
    std::wstring final_path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(named.get(), final_path.data(),
                                                       static_cast<DWORD>(final_path.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return path;  // no name to be had: the path as given
        if (length < final_path.size()) {
            final_path.resize(length);
            break;
        }
        final_path.resize(length);
    }
    // "\\?\C:\..." and "\\?\UNC\server\..." as the paths a user writes.
    constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
    constexpr std::wstring_view kLocal = L"\\\\?\\";
    if (final_path.starts_with(kUnc)) return L"\\\\" + final_path.substr(kUnc.size());
    if (final_path.starts_with(kLocal)) return final_path.substr(kLocal.size());
    return final_path;
}

Expected<std::wstring> WriteTemporaryBeside(const std::wstring &target, std::span<const std::string_view> pieces) {
    NoteHardLinks(target);
    // A leading dot and the process keep it apart from lists and from other
    // writers; the attempt count makes it unique within the process.
    const std::wstring stem = FolderOf(target) + L"." + NameOf(target) + L"." + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(GetTickCount64());
    tavix::OwnedHandle file;
    std::wstring temporary;
    for (unsigned attempt = 0; attempt < 1000 && !file; ++attempt) {
        temporary = stem + L"-" + std::to_wstring(attempt) + L".tmp";
        file = tavix::OwnedHandle(CreateFileW(LongPath(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!file) {
        const DWORD code = GetLastError();
        const std::wstring folder = FolderOf(target);
        const bool missing = code == ERROR_PATH_NOT_FOUND && !folder.empty() &&
                             GetFileAttributesW(LongPath(folder).c_str()) == INVALID_FILE_ATTRIBUTES;
        return Failure{"cannot create a temporary file beside " + PathText(target) + ": " +
                       (missing ? "the folder " + PathText(folder.substr(0, folder.size() - 1)) + " does not exist"
                                : SystemErrorText(code))};
    }
    const Expected<void> written = WriteAllAndFlush(file.get(), pieces);
    file.reset();
    if (!written) {
        RemoveFile(temporary);
        return Failure{"cannot write " + PathText(temporary) + ": " + written.failure().message};
    }
    return temporary;
}

Step RenameOver(const std::wstring &from, const std::wstring &to) {
    if (MoveFileExW(LongPath(from).c_str(), LongPath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return StepDone();
    }
    const DWORD code = GetLastError();
    std::string why = "cannot rename " + PathText(from) + " over " + PathText(to) + ": " + SystemErrorText(code);
    if (IsRefusal(code)) return StepHeld(std::move(why));
    return Failure{std::move(why)};
}

Step PlaceAsNew(const std::wstring &from, const std::wstring &to, bool &taken) {
    taken = false;
    // A hard link is made only where no name is; under Wine a link of the
    // file system beneath that names nothing counts too, while a rename
    // would replace it.
    if (CreateHardLinkW(LongPath(to).c_str(), LongPath(from).c_str(), nullptr)) {
        DeleteFileW(LongPath(from).c_str());
        return StepDone();
    }
    const DWORD code = GetLastError();
    taken = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
    if (taken) return Failure{PathText(to) + " exists"};
    // A file system without hard links: a rename that replaces nothing.
    if (MoveFileExW(LongPath(from).c_str(), LongPath(to).c_str(), MOVEFILE_WRITE_THROUGH)) return StepDone();
    const DWORD moved = GetLastError();
    taken = moved == ERROR_ALREADY_EXISTS || moved == ERROR_FILE_EXISTS;
    std::string why = "cannot put " + PathText(from) + " in place as " + PathText(to) + ": " + SystemErrorText(moved);
    if (IsRefusal(moved)) return StepHeld(std::move(why));
    return Failure{std::move(why)};
}

Expected<void> CanBeReplaced(const std::wstring &path) {
    const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};  // not there yet, or the rename tells
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Failure{PathText(path) + " is a folder"};
    if (attributes & FILE_ATTRIBUTE_READONLY) return Failure{PathText(path) + " is read-only"};
    return {};
}

Expected<FileReading> ReadWholeFile(const std::wstring &path) {
    FileReading reading;
    PreviousBytes &file = reading.file;
    // Every kind of sharing, so that no reader or writer is kept out meanwhile.
    tavix::OwnedHandle opened(CreateFileW(LongPath(path).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!opened) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return reading;
        std::string why = "cannot open " + PathText(path) + ": " + SystemErrorText(code);
        if (IsHeld(code)) return FileReading{Held{std::move(why)}, {}};
        return Failure{std::move(why)};
    }
    file.existed = true;
    char block[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(opened.get(), block, sizeof block, &got, nullptr)) {
            const DWORD code = GetLastError();
            std::string why = "cannot read " + PathText(path) + ": " + SystemErrorText(code);
            if (IsHeld(code)) return FileReading{Held{std::move(why)}, {}};
            return Failure{std::move(why)};
        }
        if (got == 0) {
            if (IdentityOfHandle(opened.get(), file.identity)) return reading;
            return Failure{"cannot look at " + PathText(path) + ": " + SystemErrorText(GetLastError())};
        }
        file.bytes.append(block, got);
    }
}

void RemoveFile(const std::wstring &path) { DeleteFileW(LongPath(path).c_str()); }

void SleepFor(unsigned milliseconds) { Sleep(milliseconds); }

unsigned long long MillisecondsNow() { return GetTickCount64(); }

}  // namespace tavixlist::replace_steps
