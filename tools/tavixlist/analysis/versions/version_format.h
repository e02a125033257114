// Packed file versions as people write them: dotted A.B.C.D, and the packed
// hexadecimal form that the list's bounds use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "failure/expected.h"

namespace tavixlist {

// "1.2.3.4": four decimal parts, each 0 to 65535, nothing else.
std::optional<uint64_t> ParseDottedVersion(std::string_view text);

// A version on the command line: dotted A.B.C.D, or packed hexadecimal as
// 0x or 0X and 1 to 16 hexadecimal digits, or exactly 16 digits as the list
// writes it (leading zeros allowed). Text with a dot is taken as dotted; a
// shorter bare number is refused. The failure says why, with a hint.
Expected<uint64_t> ParseVersionArgument(std::string_view text);

// "1.2.3.4"
std::string DottedVersion(uint64_t version);
// The same, written at `out`, which has room for kDottedVersionChars; gives
// the end. A report of millions of names writes them without a string each.
inline constexpr size_t kDottedVersionChars = 4 * 5 + 3;
char *WriteDottedVersion(char *out, uint64_t version);
void AppendDottedVersion(std::string &out, uint64_t version);

// "0001000200030004": 16 upper-case hexadecimal digits, ready for the list.
std::string PackedHex(uint64_t version);
// The same, written at `out`, which has room for kPackedHexChars; gives the end.
inline constexpr size_t kPackedHexChars = 16;
char *WritePackedHex(char *out, uint64_t version);

// Whether `text` is PackedHex(version), without making that string.
bool IsPackedHex(std::string_view text, uint64_t version);

}  // namespace tavixlist
