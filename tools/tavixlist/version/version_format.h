// Packed file versions as people write them: dotted a.b.c.d, and the packed
// hexadecimal form that the list's bounds use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavixlist {

// "1.2.3.4": four decimal parts, each 0 to 65535, nothing else.
std::optional<uint64_t> ParseDottedVersion(std::string_view text);

// A version on the command line: dotted, or packed hexadecimal (an optional
// 0x or 0X, then 1 to 16 hexadecimal digits, nothing else). Text with a dot
// is taken as dotted. On failure `error` says why.
std::optional<uint64_t> ParseVersionArgument(std::string_view text, std::string &error);

// "1.2.3.4"
std::string DottedVersion(uint64_t version);

// "0001000200030004": 16 upper-case hexadecimal digits, ready for the list.
std::string PackedHex(uint64_t version);

}  // namespace tavixlist
