#include "check/windows/identity.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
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

uint16_t WordAt(const unsigned char *at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// The length that the root block gives itself, within the `room` bytes of
// the block: the platform wrote no more than that of the resource.
size_t RootExtent(const unsigned char *block, size_t room) { return std::min<size_t>(WordAt(block), room); }

enum class FixedInfoPlace {
    kInside,     // wholly within the block and the root: read it there
    kNone,       // the root holds no fixed information: no version
    kPastBlock,  // the root goes on past the block, and so may the fixed information
};

// Where the root's value lies, by the root's own header, in a block of
// `room` bytes that was cleared before the platform wrote into it: the root's
// header (length, value length, type), its key of 16-bit characters up to a
// zero one, and its value at the next 4-byte boundary.
FixedInfoPlace PlaceOfFixedInfo(const unsigned char *block, size_t room) {
    constexpr size_t kHeader = 6;
    const size_t length = WordAt(block);
    if (length < kHeader) return FixedInfoPlace::kNone;
    // A type word of more than 0 or 1: the layout of a 16-bit resource, whose
    // key is of 8-bit characters from byte 4; the platform's query knows it.
    if (block[4] > 1 || block[5] != 0) return FixedInfoPlace::kPastBlock;
    const size_t extent = RootExtent(block, room);
    size_t at = kHeader;
    while (at + 2 <= extent && WordAt(block + at) != 0) at += 2;
    if (at + 2 > extent) return length > room ? FixedInfoPlace::kPastBlock : FixedInfoPlace::kNone;
    const size_t value = (at + 2 + 3) & ~size_t{3};
    if (WordAt(block + 2) < sizeof(VS_FIXEDFILEINFO) || value + sizeof(VS_FIXEDFILEINFO) > length) {
        return FixedInfoPlace::kNone;
    }
    return value + sizeof(VS_FIXEDFILEINFO) > room ? FixedInfoPlace::kPastBlock : FixedInfoPlace::kInside;
}

// The version in the fixed information that the platform's query finds in
// `block`; false unless it lies wholly within what the platform wrote of the
// root and is as long as the fixed information.
bool QueryFixedInfo(const VersionFunctions &functions, const unsigned char *block, size_t room, uint64_t *version) {
    void *value = nullptr;
    UINT value_length = 0;
    if (!functions.query_value(block, L"\\", &value, &value_length) || value == nullptr ||
        value_length < sizeof(VS_FIXEDFILEINFO)) {
        return false;
    }
    const auto *at = static_cast<const unsigned char *>(value);
    const size_t extent = RootExtent(block, room);
    if (at < block || extent < sizeof(VS_FIXEDFILEINFO) || at > block + extent - sizeof(VS_FIXEDFILEINFO)) {
        return false;
    }
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    *version = static_cast<uint64_t>(fixed->dwFileVersionMS) << 32 | fixed->dwFileVersionLS;
    return true;
}

}  // namespace

bool ReadVersionResource(const wchar_t *path, uint64_t *version) {
    const VersionFunctions functions;
    if (!functions.ok()) return false;
    // The fixed file information stands near the start of the version block,
    // after the root's header and key; the platform copies as much of a
    // larger block as fits. So one reading into a block of a fixed size gives
    // the version without asking the block's size first, which would open and
    // map the file a second time. The block is cleared first: the platform
    // writes no more than the resource, which may be shorter than its header.
    const OwnedBlock<unsigned char> block(static_cast<unsigned char *>(std::calloc(kVersionBlockRoom, 1)));
    if (!block || !functions.get_info(path, 0, kVersionBlockRoom, block.get())) return false;
    switch (PlaceOfFixedInfo(block.get(), kVersionBlockRoom)) {
        case FixedInfoPlace::kInside: return QueryFixedInfo(functions, block.get(), kVersionBlockRoom, version);
        case FixedInfoPlace::kNone: return false;
        case FixedInfoPlace::kPastBlock: break;
    }
    // A root key of some 2,000 characters, or a layout this reading does not
    // know: the whole block, as large as the platform says it is.
    if (functions.get_size == nullptr) return false;
    DWORD handle = 0;
    const DWORD size = functions.get_size(path, &handle);
    if (size == 0) return false;
    const OwnedBlock<unsigned char> whole(static_cast<unsigned char *>(std::calloc(size, 1)));
    if (!whole || !functions.get_info(path, 0, size, whole.get())) return false;
    return QueryFixedInfo(functions, whole.get(), size, version);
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
