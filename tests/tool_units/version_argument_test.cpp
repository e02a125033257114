// Versions as the command line and the cases file give them: dotted, or
// packed hexadecimal only where it cannot be mistaken for a decimal.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "versions/version_format.h"
#include "why_refused.h"

namespace {

using tavixlist::DottedVersion;
using tavixlist::Expected;
using tavixlist::PackedHex;
using tavixlist::ParseDottedVersion;
using tavixlist::ParseVersionArgument;
using tavixlist::test::WhyRefused;

// One argument and what it should give. An empty version means refused, and those rows also name a
// part of the error; one row checks one part, which is why "10" stands twice.
struct ArgumentCase {
    const char *text;
    std::optional<uint64_t> version;
    const char *error_part;  // a part of the error when refused
};

const ArgumentCase kArguments[] = {
    {"1.2.3.4", 0x0001000200030004, nullptr},
    {"0.0.0.0", 0, nullptr},
    {"65535.65535.65535.65535", UINT64_MAX, nullptr},
    {"01.002.0003.00004", 0x0001000200030004, nullptr},  // leading zeros are still decimal
    {"65536.0.0.0", std::nullopt, "four parts A.B.C.D, each from 0 to 65535"},
    {"1.2.3", std::nullopt, "four parts"},
    {"1.2.3.4.5", std::nullopt, "four parts"},
    {"1..2.3", std::nullopt, "four parts"},
    {"1.2.3.", std::nullopt, "four parts"},
    {" 1.2.3.4", std::nullopt, "four parts"},
    {"1.2.3.4 ", std::nullopt, "four parts"},
    {"1.2.3.-4", std::nullopt, "four parts"},
    {"1.2.3.0x4", std::nullopt, "four parts"},
    {"0001000200030004", 0x0001000200030004, nullptr},  // all 16 digits, as the list writes them
    {"00010005ffffffff", 0x00010005FFFFFFFF, nullptr},
    {"0x1", 1, nullptr},
    {"0X1a", 0x1A, nullptr},
    {"0xFFFFFFFFFFFFFFFF", UINT64_MAX, nullptr},
    {"0x10000000000000000", std::nullopt, "0x and 1 to 16 digits"},  // 17 digits
    {"0x", std::nullopt, "0x and 1 to 16 digits"},
    {"0xg", std::nullopt, "0x and 1 to 16 digits"},
    {"10", std::nullopt, "as packed hexadecimal it would be 0.0.0.16"},
    {"10", std::nullopt, "such as 10.0.0.0"},
    {"1A", std::nullopt, "(0x1A)"},
    {"000100020003004", std::nullopt, "a bare number is refused"},  // 15 digits
    {"99999", std::nullopt, "a bare number is refused"},
    {"12345678901234567", std::nullopt, "0x and 1 to 16 digits"},  // too long for hexadecimal at all
    {"", std::nullopt, "give a dotted version"},
    {"-1", std::nullopt, "give a dotted version"},
    {"one", std::nullopt, "give a dotted version"},
};

TEST(VersionArgument, EachFormReadsOrIsRefusedWithItsReason) {
    for (const ArgumentCase &c : kArguments) {
        const Expected<uint64_t> got = ParseVersionArgument(c.text);
        if (c.version) {
            EXPECT_TRUE(got && *got == *c.version) << '"' << c.text << "\": " << WhyRefused(got);
        } else {
            EXPECT_FALSE(got) << '"' << c.text << '"';
        }
        if (c.error_part != nullptr) {
            const std::string error = WhyRefused(got);
            EXPECT_NE(error.find(c.error_part), std::string::npos) << '"' << c.text << "\": " << error;
        }
    }
}

TEST(VersionArgument, DecimalHintOnlyForAPartThatFits) {
    const Expected<uint64_t> got = ParseVersionArgument("70000");
    EXPECT_FALSE(got);
    const std::string error = WhyRefused(got);
    EXPECT_EQ(error.find("such as"), std::string::npos) << error;  // 70000.0.0.0 is no version
}

// The dotted parser by itself, which gives no reason for a refusal. It has to take the whole text,
// so even a line feed at the end is refused.
TEST(DottedVersion, ReadsOnlyFourDecimalParts) {
    EXPECT_EQ(ParseDottedVersion("1.2.3.4"), 0x0001000200030004u);
    EXPECT_EQ(ParseDottedVersion("1.2.3.4\n"), std::nullopt);
    EXPECT_EQ(ParseDottedVersion("1,2,3,4"), std::nullopt);
    // This part is larger than 64 bits can hold, so a sum checked against 65535 only after the
    // last digit could already have wrapped.
    EXPECT_EQ(ParseDottedVersion("99999999999999999999.0.0.0"), std::nullopt);  // no wrap-around
}

TEST(VersionText, DottedAndPackedFormsGoBothWays) {
    const uint64_t versions[] = {0, 1, 0x0001000200030004, 0x00010005FFFFFFFF, 0xFFFF000000000000, UINT64_MAX};
    for (const uint64_t version : versions) {
        EXPECT_EQ(ParseDottedVersion(DottedVersion(version)), version);
        const std::string hex = PackedHex(version);
        EXPECT_EQ(hex.size(), 16u);
        const Expected<uint64_t> got = ParseVersionArgument(hex);
        EXPECT_TRUE(got && *got == version) << hex << ": " << WhyRefused(got);
    }
    EXPECT_EQ(DottedVersion(0x00010005FFFFFFFF), "1.5.65535.65535");
    EXPECT_EQ(PackedHex(0x00010005FFFFFFFF), "00010005FFFFFFFF");
}

}  // namespace
