// An excerpt of a long text ends where a character ends: a cut that falls
// inside a sequence of any length goes back to its start, never further.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/text_display.h"
#include "text/utf8_scan.h"

namespace {

using tavixlist::Excerpt;
using tavixlist::IsUtf8;
using tavixlist::kExcerptBytes;
using tavixlist::QuotedExcerpt;

// One character of each length the encoding has.
constexpr std::string_view kCharacters[] = {"A", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};

TEST(Excerpt, EndsWhereTheCharacterAtTheCutBegins) {
    for (const std::string_view character : kCharacters) {
        // The character starts `before` bytes ahead of the cut, so that the
        // cut falls at each of its bytes in turn, and just after it.
        for (size_t before = 0; before <= character.size(); ++before) {
            std::string text(kExcerptBytes - before, 'x');
            text += character;
            text += "tail";
            const std::string_view excerpt = Excerpt(text);
            const size_t expected = before == character.size() ? kExcerptBytes : kExcerptBytes - before;
            EXPECT_EQ(excerpt.size(), expected)
                << character.size() << "-byte character, " << before << " before the cut";
            EXPECT_TRUE(IsUtf8(excerpt)) << character.size() << "-byte character, " << before << " before the cut";
        }
    }
}

TEST(Excerpt, TextOfCharactersOfOneLengthIsCutAtACharacter) {
    for (const std::string_view character : kCharacters) {
        std::string text;
        while (text.size() <= kExcerptBytes + 8) text += character;
        const std::string_view excerpt = Excerpt(text);
        EXPECT_EQ(excerpt.size(), kExcerptBytes / character.size() * character.size()) << character.size();
        EXPECT_TRUE(IsUtf8(excerpt)) << character.size();
        EXPECT_EQ(QuotedExcerpt(text),
                  "\"" + std::string(excerpt) + "\"... (" + std::to_string(text.size()) + " bytes)")
            << character.size();
    }
}

TEST(Excerpt, ShortTextStaysWhole) {
    const std::string text = std::string(kExcerptBytes - 4, 'x') + "\xF0\x9F\x98\x80";
    EXPECT_EQ(Excerpt(text), text);
    EXPECT_EQ(QuotedExcerpt(text), "\"" + text + "\"");
}

}  // namespace
