// Reading a version bound as the C runtime's "%llx" conversion reads it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "check/version_text.h"

namespace {

constexpr uint64_t kAllOnes = UINT64_MAX;

struct ParseCase {
    const char *text;
    uint64_t number;
};

const ParseCase kParses[] = {
    {"0001000200000000", 0x0001000200000000},
    {"1000200000000", 0x0001000200000000},  // leading zeros dropped
    {"0x0001000200000000", 0x0001000200000000},
    {"0X1000200000000", 0x0001000200000000},
    {"00010005FFFFFFFF", 0x00010005FFFFFFFF},
    {"00010005ffffffff", 0x00010005FFFFFFFF},
    {"00010005fFfFfFfF", 0x00010005FFFFFFFF},
    {"0xAbCdEf", 0xABCDEF},
    {"   1f", 0x1F},
    {"\t\t1f", 0x1F},
    {" \t\n\v\f\r10", 0x10},
    {"12 34", 0x12},
    {"1.2.3.4", 0x1},
    {"1g", 0x1},
    {"0x1x2", 0x1},
    {"ff;", 0xFF},
    {"", 0},
    {" ", 0},
    {"zz", 0},
    {"g1", 0},
    {"x1", 0},
    {"0x", 0},
    {"0X", 0},
    {"0xg", 0},
    {"0x 1", 0},
    {"0x0x1", 0},
    {"0x-1", 0},
    {"+", 0},
    {"-", 0},
    {"- 1", 0},
    {"+-1", 0},
    {"--1", 0},
    {" +0x", 0},
    {"\xa0" "1", 0},  // not white space in the C locale
    {"+1f", 0x1F},
    {"+0x10", 0x10},
    {"-1", kAllOnes},
    {"-0x1", kAllOnes},
    {" -2", kAllOnes - 1},
    {"-0", 0},
    {"-8000000000000000", 0x8000000000000000},
    {"FFFFFFFFFFFFFFFF", kAllOnes},
    {"ffffffffffffffff", kAllOnes},
    {"0x7fffffffffffffff", 0x7FFFFFFFFFFFFFFF},
    {"00000000000000001", 1},  // 17 digits, 16 of them zeros
    {"0x000000000000000000000000ff", 0xFF},
    {"10000000000000000", kAllOnes},  // 17 significant digits saturate
    {"123456789abcdef012", kAllOnes},
    {"ffffffffffffffff0", kAllOnes},
    {"-10000000000000000", kAllOnes},  // saturated, the sign ignored
};

TEST(VersionText, ReadsAsTheConversionDoes) {
    for (const auto &c : kParses) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(tavix::ParseVersionText(c.text), c.number);
    }
}

// Against the C library's own "%llx" here, on texts of at most 16 digits: the
// two must agree on every arrangement of space, sign, prefix and digits.
TEST(VersionText, AgreesWithTheCLibrary) {
    const std::vector<std::string> tokens = {" ", "\t", "\n", "+", "-", "0", "0x", "0X", "x", "1", "a", "F",
                                             "f9", "g", "7E", ";", "\x80"};
    std::mt19937 random(4711);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    for (int round = 0; round < 50000; ++round) {
        std::string text;
        for (size_t n = pick(8); n > 0; --n) text += tokens[pick(tokens.size())];
        size_t digits = 0;
        for (char c : text) digits += std::isxdigit(static_cast<unsigned char>(c)) != 0;
        if (digits > 16) continue;  // past 64 bits the C libraries differ
        unsigned long long expected = 0;
        std::sscanf(text.c_str(), "%llx", &expected);
        ASSERT_EQ(tavix::ParseVersionText(text.c_str()), expected) << "text \"" << text << "\"";
    }
}

}  // namespace
