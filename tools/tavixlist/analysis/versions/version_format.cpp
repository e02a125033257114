#include "versions/version_format.h"

#include <array>
#include <charconv>
#include <iterator>

#include "base/char_class.h"
#include "versions/meant_version.h"

namespace tavixlist {
namespace {

constexpr int kParts = 4;
constexpr int kBitsPerPart = 16;
constexpr size_t kMaxHexDigits = 16;

std::optional<uint64_t> ParseStrictHex(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.empty() || text.size() > kMaxHexDigits) return std::nullopt;
    uint64_t number = 0;
    for (const char c : text) {
        const int digit = tavix::HexDigit(c);
        if (digit < 0) return std::nullopt;
        number = number << 4 | static_cast<uint64_t>(digit);
    }
    return number;
}

}  // namespace

std::optional<uint64_t> ParseDottedVersion(std::string_view text) {
    uint64_t version = 0;
    for (int part = 0; part < kParts; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') return std::nullopt;
            text.remove_prefix(1);
        }
        size_t digits = 0;
        uint32_t value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            value = value * 10 + static_cast<uint32_t>(text[digits] - '0');
            if (value > 0xFFFF) return std::nullopt;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        text.remove_prefix(digits);
        version = version << kBitsPerPart | value;
    }
    if (!text.empty()) return std::nullopt;
    return version;
}

Expected<uint64_t> ParseVersionArgument(std::string_view text) {
    if (text.find('.') != std::string_view::npos) {
        const std::optional<uint64_t> version = ParseDottedVersion(text);
        if (!version) return Failure{"a dotted version has four parts A.B.C.D, each from 0 to 65535"};
        return *version;
    }
    // Packed hexadecimal is taken only where it cannot be mistaken: with 0x,
    // or with all 16 digits as the list writes it. A bare 10 would be
    // 0.0.0.16, surely not what was meant.
    const bool prefixed = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::optional<uint64_t> version = ParseStrictHex(text);
    if (version && (prefixed || text.size() == kMaxHexDigits)) return *version;
    if (version && !prefixed) {
        std::string why = "a bare number is refused, since as packed hexadecimal it would be " +
                          DottedVersion(*version) + "; write the version dotted (A.B.C.D";
        if (const std::optional<uint64_t> meant = MeantMajorVersion(text)) why += ", such as " + DottedVersion(*meant);
        why += "), with all 16 hexadecimal digits, or with 0x (0x" + std::string(text) + ")";
        return Failure{std::move(why)};
    }
    return Failure{"give a dotted version A.B.C.D, 16 hexadecimal digits as in the list, or 0x and 1 to 16 digits"};
}

std::string DottedVersion(uint64_t version) {
    // Four parts of at most 5 digits and 3 dots; to_chars, not a formatted
    // print, as a report of a large list writes millions of them.
    char text[4 * 5 + 3];
    char *at = text;
    for (int part = kParts - 1; part >= 0; --part) {
        at = std::to_chars(at, std::end(text), version >> (part * kBitsPerPart) & 0xFFFF).ptr;
        if (part > 0) *at++ = '.';
    }
    return std::string(text, at);
}

namespace {

// The 16 digits of PackedHex, without a string of their own.
std::array<char, kMaxHexDigits> PackedDigits(uint64_t version) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<char, kMaxHexDigits> digits{};
    for (size_t i = kMaxHexDigits; i-- > 0; version >>= 4) digits[i] = kDigits[version & 0xF];
    return digits;
}

}  // namespace

std::string PackedHex(uint64_t version) {
    const std::array<char, kMaxHexDigits> digits = PackedDigits(version);
    return std::string(digits.data(), digits.size());
}

bool IsPackedHex(std::string_view text, uint64_t version) {
    const std::array<char, kMaxHexDigits> digits = PackedDigits(version);
    return text == std::string_view(digits.data(), digits.size());
}

}  // namespace tavixlist
