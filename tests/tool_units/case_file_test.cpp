// The cases file of "tavixlist test": what counts as a case, and each line
// that is none refused with its number.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cases/case_file.h"
#include "why_refused.h"

namespace {

using tavixlist::Expected;
using tavixlist::ListCase;
using tavixlist::ParseCases;
using tavixlist::test::WhyRefused;

TEST(CaseFile, ReadsEachFormOfACase) {
    const std::string_view text =
        "\xEF\xBB\xBF# name version answer\r\n"
        "Viewer.exe 1.2.0.0 compatible\r\n"
        "\r\n"
        "   \t\n"
        "  My Editor.exe\t0001000200000000   incompatible  \n"
        "#Viewer.exe 1.0.0.0 compatible\n"
        "Tab\tName.exe 0x1 compatible";  // no line end at the end
    const Expected<std::vector<ListCase>> parsed = ParseCases(text);
    ASSERT_TRUE(parsed) << WhyRefused(parsed);
    const std::vector<ListCase> &cases = *parsed;
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0].line, 2u);
    EXPECT_EQ(cases[0].name, "Viewer.exe");
    EXPECT_EQ(cases[0].version, 0x0001000200000000u);
    EXPECT_TRUE(cases[0].compatible);
    EXPECT_EQ(cases[1].line, 5u);
    EXPECT_EQ(cases[1].name, "My Editor.exe");  // spaces inside a name are its own
    EXPECT_FALSE(cases[1].compatible);
    EXPECT_EQ(cases[2].line, 7u);
    EXPECT_EQ(cases[2].name, "Tab\tName.exe");
    EXPECT_EQ(cases[2].version, 1u);
}

struct QuotedCase {
    std::string_view text;
    std::string_view name;
};

// A quoted name is taken as it stands between its quotes, "" standing for
// one quote; an unquoted one is read as before.
const QuotedCase kQuoted[] = {
    {"\"  Spaced.exe\" 1.2.3.4 compatible", "  Spaced.exe"},
    {"  \"Trailing.exe\t\"\t1.2.3.4   compatible  ", "Trailing.exe\t"},
    {"\"#Hash.exe\" 1.2.3.4 compatible", "#Hash.exe"},  // not a comment
    {"\"Say \"\"Hi\"\".exe\" 1.2.3.4 compatible", "Say \"Hi\".exe"},
    {"\"\"\"\" 1.2.3.4 compatible", "\""},
    {"\"\" 1.2.3.4 compatible", ""},  // the name of a path that ends in a backslash
    {"\"My Editor.exe\" 1.2.3.4 compatible", "My Editor.exe"},
    {"Say\"Hi\".exe 1.2.3.4 compatible", "Say\"Hi\".exe"},  // quotes inside an unquoted name are its own
    {"  Plain Name.exe  1.2.3.4 compatible", "Plain Name.exe"},
};

TEST(CaseFile, AQuotedNameKeepsItsWhiteSpace) {
    for (const QuotedCase &c : kQuoted) {
        const Expected<std::vector<ListCase>> parsed = ParseCases(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << WhyRefused(parsed);
        const std::vector<ListCase> &cases = *parsed;
        ASSERT_EQ(cases.size(), 1u) << c.text;
        EXPECT_EQ(cases[0].name, c.name) << c.text;
        EXPECT_EQ(cases[0].version, 0x0001000200030004u) << c.text;
        EXPECT_TRUE(cases[0].compatible) << c.text;
    }
}

TEST(CaseFile, AnEmptyFileHasNoCases) {
    for (const std::string_view text : {"", "\xEF\xBB\xBF", "\n\n", "# only a comment\n"}) {
        const Expected<std::vector<ListCase>> parsed = ParseCases(text);
        EXPECT_TRUE(parsed) << WhyRefused(parsed);
        EXPECT_TRUE(parsed && parsed->empty());
    }
}

struct RefusedCase {
    std::string_view text;
    const char *error_part;
};

const RefusedCase kRefused[] = {
    {"A.exe 1.2.3.4 yes", "line 1: the answer must be compatible or incompatible, not \"yes\""},
    {"A.exe 1.2.3.4 Compatible", "not \"Compatible\""},  // the words are exact
    {"1.2.3.4 compatible", "line 1: give NAME VERSION compatible"},
    {"compatible", "give NAME VERSION compatible"},
    {"\n\nA.exe 10 compatible", "line 3: bad version \"10\": a bare number is refused"},
    {"A.exe 1.2.3 incompatible", "bad version \"1.2.3\""},
    {"A.exe 65535.65535.65535.65535 compatible", "65535.65535.65535.65535 cannot be asked about"},
    {"A.exe FFFFFFFFFFFFFFFF compatible", "cannot be asked about"},
    {std::string_view("A\0.exe 1.2.3.4 compatible", 25), "a NUL byte in the name"},
    {"tools\\A.exe 1.2.3.4 compatible", "no answer of the library is decided for it"},
    {"A.exe 1.2.3.4 compatible\nB.exe 1.2.3.4\n", "line 2:"},
    {"\xEF\xBB\xBF"
     "A.exe 1.2.3.4\n",
     "line 1:"},  // the byte-order mark is on the first line
    {"\"A.exe 1.2.3.4 compatible", "line 1: the quoted name has no closing quote; a quote inside a quoted name is "
                                   "written twice: \"\""},
    {"\"A\"B.exe\" 1.2.3.4 compatible", "line 1: text right after the closing quote of the name"},
    {"\"A.exe\" extra 1.2.3.4 compatible",
     "line 1: only VERSION and the answer may follow the quoted name, not \"extra\""},
    {"\"A.exe\" compatible", "line 1: give NAME VERSION compatible"},
    {"\"A.exe\" 1.2.3.4 yes", "not \"yes\""},
    {"\"a\\b.exe\" 1.2.3.4 compatible", "no answer of the library is decided for it"},
    // One word after the answer: the line has a field too many, not a wrong answer.
    {"\"a b.exe\" 2.0.0.0 incompatible extra",
     "line 1: a field too many: nothing may follow the answer \"incompatible\", not \"extra\""},
    {"A.exe 1.2.3.4 compatible extra", "line 1: a field too many: nothing may follow the answer \"compatible\""},
};

TEST(CaseFile, ALineThatIsNoCaseIsRefusedWithItsNumber) {
    for (const RefusedCase &c : kRefused) {
        const Expected<std::vector<ListCase>> parsed = ParseCases(c.text);
        EXPECT_FALSE(parsed) << testing::PrintToString(std::string(c.text));
        const std::string error = WhyRefused(parsed);
        EXPECT_NE(error.find(c.error_part), std::string::npos)
            << testing::PrintToString(std::string(c.text)) << ": " << error;
    }
}

}  // namespace
