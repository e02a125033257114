#include "identity.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace {

constexpr uint64_t kNoVersion = UINT64_MAX;
constexpr DWORD kPathRoom = MAX_PATH;  // wide characters, terminator included

// The calling process's executable in `path`. False when the platform gives
// no path or cuts it short (the result then fills the whole room).
bool OwnExecutablePath(wchar_t *path) {
    const DWORD length = GetModuleFileNameW(nullptr, path, kPathRoom);
    return length != 0 && length < kPathRoom;
}

uint64_t VersionFromFile(const wchar_t *path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) return kNoVersion;
    void *block = std::malloc(size);
    if (block == nullptr) return kNoVersion;

    uint64_t version = kNoVersion;
    void *value = nullptr;
    UINT value_length = 0;
    if (GetFileVersionInfoW(path, 0, size, block) && VerQueryValueW(block, L"\\", &value, &value_length) &&
        value != nullptr && value_length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
        version = static_cast<uint64_t>(fixed->dwFileVersionMS) << 32 | fixed->dwFileVersionLS;
    }
    std::free(block);
    return version;
}

char *Utf8Copy(const wchar_t *name) {
    const int needed = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
    // A failed size query is no name: never an empty one that could match.
    if (needed <= 0) return nullptr;
    // One zero byte more than the UTF-8 form needs.
    const size_t room = static_cast<size_t>(needed) + 1;
    auto *utf8 = static_cast<char *>(std::calloc(room, 1));
    if (utf8 == nullptr) return nullptr;
    if (WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, needed, nullptr, nullptr) <= 0) {
        std::free(utf8);
        return nullptr;
    }
    return utf8;
}

}  // namespace

uint64_t FileVersionOfApplication(const wchar_t *path) {
    // A given path goes to the platform as it stands, whatever its length, so
    // a long one is never read cut short.
    if (path != nullptr) return VersionFromFile(path);
    wchar_t own[kPathRoom] = {};
    if (!OwnExecutablePath(own)) return kNoVersion;
    return VersionFromFile(own);
}

char *ExeNameOfApplication(const wchar_t *path) {
    wchar_t *own = nullptr;
    if (path == nullptr) {
        own = static_cast<wchar_t *>(std::calloc(kPathRoom, sizeof(wchar_t)));
        if (own == nullptr) return nullptr;
        if (!OwnExecutablePath(own)) {
            std::free(own);
            return nullptr;
        }
        path = own;
    }
    // Only the backslash separates; a forward slash or a drive's colon is part
    // of the name.
    const wchar_t *name = std::wcsrchr(path, L'\\');
    name = name != nullptr ? name + 1 : path;
    char *utf8 = Utf8Copy(name);
    std::free(own);
    return utf8;
}
