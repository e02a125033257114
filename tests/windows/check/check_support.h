// What the tests of the check share: the fixture programs that the build made,
// the check called the way a host reads its one-byte result, and the ledger
// that must be empty after every call.
#pragma once

#include <cstdint>
#include <string>

#include "library_copy.h"

namespace tavix::test {

// Passed as the version: read it from the executable.
constexpr uint64_t kReadVersion = TAVIXVERSIONS_FILE_VERSION_NUMBER;

// The file versions that the fixtures carry, packed.
constexpr uint64_t kVersionedFileVersion = 0x0001000200030004;  // product version 9.8.7.6
constexpr uint64_t kVersionedProductVersion = 0x0009000800070006;
constexpr uint64_t kPluginFileVersion = 0x0002000000000007;

// The fixtures as Windows paths, where the build put them.
std::wstring VersionedProgram();    // Versioned.exe, 1.2.3.4
std::wstring AllOnesProgram();      // AllOnes.exe, 65535.65535.65535.65535
std::wstring UnversionedProgram();  // Unversioned.exe, no version resource
std::wstring PluginLibrary();       // Plugin.dll, 2.0.0.7
// WholeFixedInfo.exe and ShortFixedInfo.exe: the same version block, whose
// fixed file information says 1.2.3.4; in the second the root value is given
// as only 8 bytes long, shorter than the fixed file information.
std::wstring WholeFixedInfoProgram();
std::wstring ShortFixedInfoProgram();

// The version as the list writes it: sixteen hexadecimal digits.
std::string Hex(uint64_t version);
// The bounds of a line, and a line of the list for `name` with `bounds`.
std::string Min(uint64_t version);
std::string Max(uint64_t version);
std::string Line(const std::string &name, const std::string &bounds);

// The check's answer: the low byte of the return register, which is all that
// a one-byte boolean result defines, widened without change. Exactly 1 or 0
// when the library is right; any other byte shows as itself.
int CheckByte(const LibraryCopy &library, const wchar_t *path, uint64_t version);

// Fails the current test when the library holds a block, a file or a module,
// or has released a block or a module it never took.
void ExpectNothingLeft(const std::string &after);

}  // namespace tavix::test
