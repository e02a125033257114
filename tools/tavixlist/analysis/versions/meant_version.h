// What a short number given as a version most likely meant, for lint's
// bounds and for version arguments alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavixlist {

// Up to this many decimal digits are a major version as people write it:
// 10 is 10.0.0.0, not the packed 0.0.0.16. Four digits are one whole part
// of the packed form, in which 0010 is 16, so no reading of them is surely
// meant.
inline constexpr size_t kMajorVersionDigits = 3;

// The packed version that `digits` meant when it is 1 to kMajorVersionDigits
// decimal digits and nothing else; none otherwise.
std::optional<uint64_t> MeantMajorVersion(std::string_view digits);

}  // namespace tavixlist
