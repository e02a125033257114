#include "check/windows/identity.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "base/path_room.h"
#include "check/windows/version_functions.h"

namespace tavix {
namespace {

constexpr uint64_t kNoVersion = TAVIXVERSIONS_FILE_VERSION_NUMBER;
// Room for the start of a version block: far more than the root's header,
// key and fixed file information need.
constexpr size_t kVersionBlockRoom = 4096;

// The calling process's executable in `path`, which has kPathRoom characters.
// False when the platform gives no path or cuts it short (the result then
// fills the whole room).
bool OwnExecutablePath(wchar_t *path) {
    const DWORD length = GetModuleFileNameW(nullptr, path, kPathRoom);
    return length != 0 && length < kPathRoom;
}

OwnedString Utf8Copy(const wchar_t *name) {
    const int needed = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
    // A failed size query is no name: never an empty one that could match.
    if (needed <= 0) return nullptr;
    // One zero byte more than the UTF-8 form needs.
    const size_t room = static_cast<size_t>(needed) + 1;
    OwnedString utf8(static_cast<char *>(std::calloc(room, 1)));
    if (!utf8) return nullptr;
    if (WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8.get(), needed, nullptr, nullptr) <= 0) return nullptr;
    return utf8;
}

}  // namespace

bool ReadVersionResource(const wchar_t *path, uint64_t *version) {
    const VersionFunctions functions;
    if (!functions.ok()) return false;
    // The fixed file information stands at the very start of the version
    // block, after the root's header and key; the platform copies as much
    // of a larger block as fits. So one reading into a block of a fixed size
    // gives the version without asking the block's size first, which would
    // open and map the file a second time.
    const OwnedBlock<unsigned char> block(static_cast<unsigned char *>(std::malloc(kVersionBlockRoom)));
    if (!block) return false;
    void *value = nullptr;
    UINT value_length = 0;
    if (!functions.get_info(path, 0, kVersionBlockRoom, block.get()) ||
        !functions.query_value(block.get(), L"\\", &value, &value_length) || value == nullptr ||
        value_length < sizeof(VS_FIXEDFILEINFO)) {
        return false;
    }
    // Only what lies within the block is read.
    const auto *at = static_cast<const unsigned char *>(value);
    if (at < block.get() || at > block.get() + kVersionBlockRoom - sizeof(VS_FIXEDFILEINFO)) return false;
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    *version = static_cast<uint64_t>(fixed->dwFileVersionMS) << 32 | fixed->dwFileVersionLS;
    return true;
}

uint64_t ReadFileVersion(const wchar_t *path) {
    wchar_t own[kPathRoom] = {};
    // A given path goes to the platform as it stands, whatever its length, so
    // a long one is never read cut short.
    if (path == nullptr) {
        if (!OwnExecutablePath(own)) return kNoVersion;
        path = own;
    }
    uint64_t version = kNoVersion;
    return ReadVersionResource(path, &version) ? version : kNoVersion;
}

OwnedString FormExeName(const wchar_t *path) {
    OwnedBlock<wchar_t> own;
    if (path == nullptr) {
        own.reset(static_cast<wchar_t *>(std::calloc(kPathRoom, sizeof(wchar_t))));
        if (!own || !OwnExecutablePath(own.get())) return nullptr;
        path = own.get();
    }
    // Only the backslash separates; a forward slash or a drive's colon is part
    // of the name.
    const wchar_t *name = std::wcsrchr(path, L'\\');
    name = name != nullptr ? name + 1 : path;
    return Utf8Copy(name);
}

}  // namespace tavix
