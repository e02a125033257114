/*
 * Reads one to three decimal digits as a major version and moves it to the top 16 bits: 10 becomes
 * 0x000A000000000000.
 */
#include "versions/meant_version.h"

namespace tavixlist {

std::optional<uint64_t> MeantMajorVersion(std::string_view digits) {
    if (digits.empty() || digits.size() > kMajorVersionDigits) return std::nullopt;
    uint64_t major = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        major = major * 10 + static_cast<uint64_t>(c - '0');
    }
    return major << 48;
}

}  // namespace tavixlist
