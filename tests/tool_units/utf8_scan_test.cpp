// Strict UTF-8: every boundary of the encoding's ranges, from both sides.
#include <gtest/gtest.h>

#include <string_view>

#include "text/utf8_scan.h"

namespace {

using tavixlist::IsUtf8;
using tavixlist::NextUtf8Char;
using tavixlist::Utf8Char;

struct StepCase {
    std::string_view bytes;
    bool valid;
    char32_t code;  // when valid
    size_t length;  // bytes taken, 1 for a byte that starts no character
};

constexpr StepCase kSteps[] = {
    {std::string_view("\0", 1), true, 0, 1},
    {"A", true, 'A', 1},
    {"\x7F", true, 0x7F, 1},
    {"\x80", false, 0, 1},  // a continuation byte alone
    {"\xBF", false, 0, 1},
    {"\xC0\x80", false, 0, 1},  // overlong NUL
    {"\xC1\xBF", false, 0, 1},  // overlong U+007F
    {"\xC2\x80", true, 0x80, 2},
    {"\xDF\xBF", true, 0x7FF, 2},
    {"\xC2", false, 0, 1},          // cut short
    {"\xC2\x41", false, 0, 1},      // not followed by a continuation
    {"\xE0\x9F\xBF", false, 0, 1},  // overlong U+07FF
    {"\xE0\xA0\x80", true, 0x800, 3},
    {"\xED\x9F\xBF", true, 0xD7FF, 3},
    {"\xED\xA0\x80", false, 0, 1},  // a surrogate
    {"\xED\xBF\xBF", false, 0, 1},
    {"\xEE\x80\x80", true, 0xE000, 3},
    {"\xEF\xBF\xBF", true, 0xFFFF, 3},
    {"\xE2\x82", false, 0, 1},          // cut short
    {"\xF0\x8F\xBF\xBF", false, 0, 1},  // overlong U+FFFF
    {"\xF0\x90\x80\x80", true, 0x10000, 4},
    {"\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
    {"\xF4\x90\x80\x80", false, 0, 1},  // past U+10FFFF
    {"\xF5\x80\x80\x80", false, 0, 1},
    {"\xFF", false, 0, 1},
    {"\xE2\x82\xAC"
     "B",
     true, 0x20AC, 3},  // only the first character is taken
};

TEST(Utf8Step, EveryBoundaryOfTheRanges) {
    for (const StepCase &c : kSteps) {
        const Utf8Char got = NextUtf8Char(c.bytes);
        EXPECT_EQ(got.valid, c.valid) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(got.length, c.length) << testing::PrintToString(std::string(c.bytes));
        if (c.valid) EXPECT_EQ(got.code, c.code) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(Utf8Step, NeverReadsPastTheView) {
    // A lead byte at the end of a view whose buffer goes on: the bytes beyond
    // the view are not the character's.
    constexpr std::string_view buffer = "\xE2\x82\xAC";
    for (size_t size = 1; size < buffer.size(); ++size) {
        const Utf8Char got = NextUtf8Char(buffer.substr(0, size));
        EXPECT_FALSE(got.valid) << size;
        EXPECT_EQ(got.length, 1u) << size;
    }
}

// A whole text is UTF-8 only when every character in it is, wherever the
// faulty one stands.
TEST(Utf8Text, EveryCharacterIsChecked) {
    for (const StepCase &c : kSteps) {
        if (c.length != c.bytes.size() && c.valid) continue;  // a valid character with text after it
        EXPECT_EQ(IsUtf8(c.bytes), c.valid) << testing::PrintToString(std::string(c.bytes));
    }
    const std::pair<std::string_view, bool> kTexts[] = {
        {"", true},
        {"Viewer.exe", true},
        {"Pr\303\274f.exe", true},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"A\xFF", false},                 // at the end
        {"\377A", false},                 // at the start
        {"ab\300\257cd", false},          // in the middle
        {"\xE2\x82\xAC\xE2\x82", false},  // cut short after a whole character
    };
    for (const auto &[text, valid] : kTexts) {
        EXPECT_EQ(IsUtf8(text), valid) << testing::PrintToString(std::string(text));
    }
}

}  // namespace
