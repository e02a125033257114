// The flaws of an "ExeName" value: each alone, several together, and the
// UTF-8 that the library forms every name in.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "names/formed_name.h"
#include "names/name_flaws.h"

namespace tavixlist {
namespace {

using Kind = NameFlawKind;

struct FlawCase {
    std::string_view name;
    std::vector<Kind> flaws;  // in the order lint reports them
};

using namespace std::string_view_literals;

const FlawCase kCases[] = {
    {"Viewer.exe", {}},
    {"Viewer", {}},
    {"a.b.exe", {}},
    {"Prüf.exe", {}},
    {"\xF0\x9F\x98\x80.exe", {}},  // a character of four bytes
    {"\xEF\xBF\xBF.exe", {}},      // U+FFFF is a character
    {"my tool.exe", {}},           // white space inside is part of a file name
    {"x\x7F.exe", {}},             // DEL is allowed in Windows file names
    {".exe", {}},
    {"", {Kind::kEmpty}},
    {" Viewer.exe", {Kind::kSpaceAround}},
    {"Viewer.exe ", {Kind::kSpaceAround}},
    {"\tViewer.exe", {Kind::kSpaceAround}},  // a tab at an end is white space, not a forbidden byte
    {"Viewer.exe\r", {Kind::kSpaceAround}},
    {" ", {Kind::kSpaceAround}},
    {"Viewer\xFF.exe", {Kind::kNotUtf8}},
    {"Pr\374f.exe", {Kind::kNotUtf8}},           // Latin-1
    {"\xC0\xAF.exe", {Kind::kNotUtf8}},          // an overlong slash
    {"\xED\xA0\x80.exe", {Kind::kNotUtf8}},      // a surrogate
    {"\xF4\x90\x80\x80.exe", {Kind::kNotUtf8}},  // past U+10FFFF
    {"a.exe\xE2\x82", {Kind::kNotUtf8}},         // cut off at the end
    {"\x80.exe", {Kind::kNotUtf8}},              // a continuation byte alone
    {"Tools\\Viewer.exe", {Kind::kBackslash}},
    {"Viewer.exe\\", {Kind::kBackslash}},
    {"Tools/Viewer.exe", {Kind::kSlash}},
    {"a;b.exe", {Kind::kSeparator}},
    {"a\tb.exe", {Kind::kForbiddenCharacter}},
    {"a\001b.exe", {Kind::kForbiddenCharacter}},
    {"a\037b.exe", {Kind::kForbiddenCharacter}},
    {"a\0b.exe"sv, {Kind::kForbiddenCharacter}},
    {"A|B.exe", {Kind::kForbiddenCharacter}},
    {"A<B.exe", {Kind::kForbiddenCharacter}},
    {"A>B.exe", {Kind::kForbiddenCharacter}},
    {"C:Viewer.exe", {Kind::kForbiddenCharacter}},
    {"\"Viewer.exe\"", {Kind::kForbiddenCharacter}},
    {"View?.exe", {Kind::kForbiddenCharacter}},
    {"View*.exe", {Kind::kForbiddenCharacter}},
    {"Viewer.exe.", {Kind::kTrailingDot}},
    {".", {Kind::kTrailingDot}},
    {"Viewer.exe. ", {Kind::kSpaceAround}},  // the dot is not last: the space is
    {" Viewer.exe.", {Kind::kSpaceAround, Kind::kTrailingDot}},
    {"C:\\Tools\\Viewer.exe", {Kind::kBackslash, Kind::kForbiddenCharacter}},
    {"C:/Tools/Viewer.exe", {Kind::kSlash, Kind::kForbiddenCharacter}},
    {" Tools\\V\xFF/a;b|c. ",
     {Kind::kSpaceAround, Kind::kNotUtf8, Kind::kBackslash, Kind::kSlash, Kind::kSeparator, Kind::kForbiddenCharacter}},
    {"\xFF\\x.", {Kind::kNotUtf8, Kind::kBackslash, Kind::kTrailingDot}},
};

std::vector<Kind> KindsOf(const std::vector<NameFlaw> &flaws) {
    std::vector<Kind> kinds;
    for (const NameFlaw &flaw : flaws) kinds.push_back(flaw.kind);
    return kinds;
}

std::string Shown(std::string_view name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        }
    }
    return shown;
}

TEST(NameFlawsOf, FindsEachFlawInLintsOrder) {
    for (const FlawCase &c : kCases) {
        EXPECT_EQ(KindsOf(NameFlawsOf(c.name)), c.flaws) << "name \"" << Shown(c.name) << '"';
    }
}

// What each flaw is to lint, and whether test and diff leave its names out:
// only a backslash and bytes that are not UTF-8 make a name the library never
// forms from a path.
TEST(NameFlawsOf, GivesEachFlawItsRuleSeverityAndWhetherItIsEverFormed) {
    struct Expected {
        std::string_view name;
        Kind kind;
        std::string_view rule;  // none for a flaw that lint never meets
        Severity severity;
        bool never_formed;
    };
    const Expected kExpected[] = {
        {"", Kind::kEmpty, "exename-empty", Severity::kWarning, false},
        {" a.exe", Kind::kSpaceAround, "exename-spaces", Severity::kError, false},
        {"a\xFF.exe", Kind::kNotUtf8, "exename-encoding", Severity::kError, true},
        {"a\\b.exe", Kind::kBackslash, "exename-backslash", Severity::kError, true},
        {"a/b.exe", Kind::kSlash, "exename-slash", Severity::kError, false},
        {"a;b.exe", Kind::kSeparator, "", Severity::kError, false},
        {"a|b.exe", Kind::kForbiddenCharacter, "exename-character", Severity::kError, false},
        {"a.exe.", Kind::kTrailingDot, "exename-dot", Severity::kError, false},
    };
    for (const Expected &e : kExpected) {
        const std::vector<NameFlaw> flaws = NameFlawsOf(e.name);
        ASSERT_EQ(flaws.size(), 1u) << Shown(e.name);
        const NameFlaw &flaw = flaws[0];
        EXPECT_EQ(flaw.kind, e.kind) << Shown(e.name);
        EXPECT_EQ(flaw.rule ? RuleName(*flaw.rule) : "", e.rule) << Shown(e.name);
        EXPECT_EQ(flaw.severity, e.severity) << Shown(e.name);
        EXPECT_EQ(flaw.never_formed, e.never_formed) << Shown(e.name);
    }
}

// Each message quotes the name as lint shows bytes, and a fix names the part
// after the last separator of a path.
TEST(NameFlawsOf, WordsQuoteTheNameAndTheFix) {
    struct Words {
        std::string_view name;
        std::string_view quoted;
        std::string_view fix;
    };
    const Words kWords[] = {
        {" a.exe", "\" a.exe\"", "the file name \"a.exe\""},
        {"a\xFF.exe", "\"a\\xFF.exe\"", "is not UTF-8"},
        {"x\\y\\b.exe", "\"x\\\\y\\\\b.exe\"", "write \"b.exe\""},
        {"x/y/b.exe", "\"x/y/b.exe\"", "write \"b.exe\""},
        {"a;b.exe", "\"a;b.exe\"", "the list's separator"},
        {"a|b\t.exe", "\"a|b\\t.exe\"", "holds \"|\""},  // the first forbidden byte
        {"a\tb.exe", "\"a\\tb.exe\"",
         "holds \"\\t\", which Windows forbids in file names (< > : \" | ? * and control bytes)"},
        {"a.exe.", "\"a.exe.\"", "ends in a dot"},
        {"a.exe. .", "\"a.exe. .\"", "not the file's own name \"a.exe\""},  // Windows drops every dot and space
    };
    for (const Words &w : kWords) {
        const std::vector<NameFlaw> flaws = NameFlawsOf(w.name);
        ASSERT_FALSE(flaws.empty()) << Shown(w.name);
        EXPECT_NE(flaws[0].words.find(w.quoted), std::string::npos) << flaws[0].words;
        EXPECT_NE(flaws[0].words.find(w.fix), std::string::npos) << flaws[0].words;
    }
}

// test refuses, and diff leaves out, exactly the names that the library never
// forms, telling a backslash first.
TEST(NeverFormedProblem, NamesOnlyTheFlawsThatNoPathGives) {
    const std::pair<std::string_view, std::string_view> kProblems[] = {
        {"Viewer.exe", ""},
        {"", ""},
        {" Viewer.exe.", ""},
        {"A|B.exe", ""},
        {"a;b/c.exe", ""},
        {"Tools\\Viewer.exe", "a name with a backslash"},
        {"Viewer\xFF.exe", "a name that is not UTF-8"},
        {"\xFF\\Viewer.exe", "a name with a backslash"},
    };
    for (const auto &[name, problem] : kProblems) {
        const std::string got = NeverFormedProblem(name);
        EXPECT_EQ(got.substr(0, problem.size()), problem) << Shown(name);
        EXPECT_EQ(got.empty(), problem.empty()) << Shown(name);
    }
}

}  // namespace
}  // namespace tavixlist
