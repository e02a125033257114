// The reading that the check is held to: the fixed file information's file
// version as the platform's three calls give it (GetFileVersionInfoSizeW,
// GetFileVersionInfoW into a block of that size, VerQueryValueW for the root),
// and the programs whose version resources were written byte for byte to try
// a reader at its edges.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "library_copy.h"

namespace tavix::test {

using Version = std::optional<uint64_t>;

inline Version ThreeCallReading(const std::wstring &path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> block(size);
    void *value = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()) ||
        !VerQueryValueW(block.data(), L"\\", &value, &length) || value == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    // The query finds the root's value by the root's key, which a resource too
    // short for its header does not hold: its pointer may then lie past the
    // block, where the platform wrote nothing. No version then.
    const auto *at = static_cast<const unsigned char *>(value);
    if (at < block.data() || at + sizeof(VS_FIXEDFILEINFO) > block.data() + block.size()) return std::nullopt;
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    return static_cast<uint64_t>(fixed->dwFileVersionMS) << 32 | fixed->dwFileVersionLS;
}

constexpr uint64_t kAnyVersion = 0;  // a version is there; which one is not known here

// A program of tests/windows/version/CMakeLists.txt's crafted ones.
struct CraftedProgram {
    const char *name;  // its file is <name>.exe
    bool has_version;
    uint64_t version;                 // when it has one, unless kAnyVersion
    bool past_first_reading = false;  // its fixed information ends past the first 4 KiB
};

inline void PrintTo(const CraftedProgram &c, std::ostream *os) { *os << c.name; }

inline std::wstring CraftedPath(const CraftedProgram &program) {
    return WindowsPathOf((std::string(TAVIX_CRAFTED_FIXTURES "/") + program.name + ".exe").c_str());
}

inline const CraftedProgram kCraftedPrograms[] = {
    {"RootKey2000", true, 0x0005000000000001},
    {"RootKey2018", true, 0x0005000000000002},
    {"RootKey2019", true, 0x0005000000000003, true},
    {"RootKey2100", true, 0x0005000000000001, true},
    {"TwoBytes", false, 0},
    {"Block5KiB", true, 0x0001000000000005},
    {"Block70KiB", true, 0x0001000000000046},
    {"Languages", true, kAnyVersion},
    {"ResourceId7", false, 0},  // the platform reads resource id 1 only
    {"WrongSignature", true, 0x0006000000000006},
    {"ValueLength0", false, 0},
    {"ValueLength10", false, 0},
};

}  // namespace tavix::test
