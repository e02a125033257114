/*
 * Converts versions between text and a packed 64-bit number that holds four 16-bit parts, the
 * first part in the highest bits. ParseVersionArgument picks the dotted or the hexadecimal reader
 * by whether the text has a dot, and turns a refusal into advice. The writers fill a caller's
 * buffer and return the end of what they wrote, and the string functions wrap them.
 */
#include "versions/version_format.h"

#include <charconv>

#include "base/char_class.h"
#include "versions/meant_version.h"

namespace tavixlist {
namespace {

constexpr int kParts = 4;
constexpr int kBitsPerPart = 16;
constexpr size_t kMaxHexDigits = kPackedHexChars;

// The optional 0x is removed before digits are counted, so "0x" alone is refused. Sixteen digits
// of 4 bits fill the 64 bits exactly, so the shift loses none.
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
            // Tested after each digit, so the value never passes 655359 and cannot overflow,
            // however long the text. Leading zeros are accepted: 0010 is 10.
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

// Needs room for up to 23 characters, four parts of five digits and three dots, and writes no
// terminating NUL.
char *WriteDottedVersion(char *out, uint64_t version) {
    // to_chars, not a formatted print, as a report of a large list writes
    // millions of them.
    for (int part = kParts - 1; part >= 0; --part) {
        // A part is at most 65535, so five characters always suffice and the error code needs no
        // test.
        out = std::to_chars(out, out + 5, version >> (part * kBitsPerPart) & 0xFFFF).ptr;
        if (part > 0) *out++ = '.';
    }
    return out;
}

void AppendDottedVersion(std::string &out, uint64_t version) {
    char text[kDottedVersionChars];
    out.append(text, WriteDottedVersion(text, version));
}

std::string DottedVersion(uint64_t version) {
    char text[kDottedVersionChars];
    return std::string(text, WriteDottedVersion(text, version));
}

char *WritePackedHex(char *out, uint64_t version) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (size_t i = kMaxHexDigits; i-- > 0; version >>= 4) out[i] = kDigits[version & 0xF];
    return out + kMaxHexDigits;
}

std::string PackedHex(uint64_t version) {
    char digits[kMaxHexDigits];
    return std::string(digits, WritePackedHex(digits, version));
}

// True only for the exact form that WritePackedHex gives: the same number in lower case or with 0x
// is false.
bool IsPackedHex(std::string_view text, uint64_t version) {
    if (text.size() != kMaxHexDigits) return false;
    char digits[kMaxHexDigits];
    WritePackedHex(digits, version);
    return text == std::string_view(digits, kMaxHexDigits);
}

}  // namespace tavixlist
