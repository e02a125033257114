// Which line of the list an application is judged by: the final component of
// its path, after the last backslash only, in UTF-8, byte for byte, and the
// first line with that "ExeName". The version is given, so the files named
// here need not exist: the name alone decides.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "check_support.h"
#include "shared_library_suite.h"

namespace tavix::test {
namespace {

// Above 0, so a line whose MaxVersion is 0 excludes it and the answer 0 proves that the line was
// chosen.
constexpr uint64_t kVersion = 0x0001000200030004;

// A line that makes `name` incompatible in every version but 0: a match shows
// as the answer 0, no match as 1.
std::string Excluding(const std::string &name) { return "ExeName;" + name + ";MaxVersion;0\n"; }

struct NameCase {
    const char *name;
    std::wstring path;
    // The whole text of the list, line ends included, since some cases need several lines or CRLF.
    std::string list;
    // With an Excluding line, 0 says that the name matched and 1 that it did not; a hand-written
    // list may also have a match that answers 1.
    int expected;
};

// Must stay in the namespace of NameCase, where googletest looks it up.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.name; }

class ApplicationName : public SharedLibrarySuite<NameCase> {};

TEST_P(ApplicationName, IsJudgedByItsLine) {
    const NameCase &c = GetParam();
    const LibraryCopy &library = this->library();
    ASSERT_TRUE(library.loaded());
    library.WriteList(c.list);
    // The path string belongs to the test parameter, so the pointer stays valid for the whole
    // call.
    EXPECT_EQ(CheckByte(library, c.path.c_str(), kVersion), c.expected);
    ExpectNothingLeft(c.name);
}

// 274 characters: 3 for the drive, 120, a backslash and 150. With a backslash and "Viewer.exe" the
// path comes to 285, past the 259 that fit in MAX_PATH with its terminator.
const std::wstring kLongFolder = L"C:\\" + std::wstring(120, L'd') + L"\\" + std::wstring(150, L'e');
// 304 bytes, so the final component alone is longer than 259; the case builds the same name in
// wide characters.
const std::string kLongName = std::string(300, 'n') + ".exe";

// Many cases come in pairs, one list that must match and one that must not, because an answer of 1
// alone could also mean that no line was found for some other reason. The pair for U+00E9 shows
// the name compared as the two bytes C3 A9 and not as E9. The units D83D DE00 are one character,
// U+1F600, so they must become F0 9F 98 80; converting each half by itself would give ED A0 BD ED
// B8 80.
INSTANTIATE_TEST_SUITE_P(
    FinalComponent, ApplicationName,
    ::testing::Values(
        NameCase{"full_path", L"C:\\Tools\\Viewer.exe", Excluding("Viewer.exe"), 0},
        NameCase{"full_path_is_not_the_name", L"C:\\Tools\\Viewer.exe", Excluding("C:\\Tools\\Viewer.exe"), 1},
        NameCase{"bare_file_name", L"Viewer.exe", Excluding("Viewer.exe"), 0},
        NameCase{"network_path", L"\\\\server\\share\\Viewer.exe", Excluding("Viewer.exe"), 0},
        NameCase{"trailing_backslash_is_the_empty_name", L"C:\\Tools\\", "ExeName;;MaxVersion;0\n", 0},
        // The empty name matches the line "ExeName;" itself: being the first,
        // it decides, and having no bounds it answers 1.
        NameCase{"trailing_backslash_matches_a_line_with_an_empty_value", L"C:\\Tools\\",
                 "ExeName;\nExeName;;MaxVersion;0\n", 1},
        NameCase{"empty_path_is_the_empty_name", L"", "ExeName;;MaxVersion;0\n", 0},
        NameCase{"a_name_never_matches_an_empty_value", L"C:\\Tools\\Viewer.exe", "ExeName;;MaxVersion;0\n", 1},
        NameCase{"forward_slashes_make_the_whole_path_the_name", L"C:/Tools/Viewer.exe",
                 Excluding("C:/Tools/Viewer.exe"), 0},
        NameCase{"forward_slashes_do_not_separate", L"C:/Tools/Viewer.exe", Excluding("Viewer.exe"), 1},
        NameCase{"forward_slash_after_the_last_backslash", L"C:\\Tools\\Sub/Viewer.exe", Excluding("Sub/Viewer.exe"),
                 0},
        NameCase{"drive_colon_is_part_of_the_name", L"C:Viewer.exe", Excluding("C:Viewer.exe"), 0},
        NameCase{"drive_colon_does_not_separate", L"C:Viewer.exe", Excluding("Viewer.exe"), 1},
        NameCase{"e_acute_is_c3_a9", L"C:\\Apps\\Caf\u00E9.exe", Excluding("Caf\xC3\xA9.exe"), 0},
        NameCase{"e_acute_is_not_one_byte", L"C:\\Apps\\Caf\u00E9.exe", Excluding("Caf\xE9.exe"), 1},
        NameCase{"surrogate_pair_is_four_bytes", L"C:\\Apps\\\xD83D\xDE00.exe", Excluding("\xF0\x9F\x98\x80.exe"), 0},
        NameCase{"surrogate_pair_is_not_two_three_byte_halves", L"C:\\Apps\\\xD83D\xDE00.exe",
                 Excluding("\xED\xA0\xBD\xED\xB8\x80.exe"), 1},
        NameCase{"letter_case_differs_in_the_path", L"C:\\Tools\\viewer.EXE", Excluding("Viewer.exe"), 1},
        NameCase{"letter_case_differs_in_the_list", L"C:\\Tools\\Viewer.exe", Excluding("VIEWER.EXE"), 1},
        NameCase{"trailing_space_is_kept", L"C:\\Tools\\Viewer.exe ", Excluding("Viewer.exe"), 1},
        NameCase{"trailing_space_matches_itself", L"C:\\Tools\\Viewer.exe ", Excluding("Viewer.exe "), 0},
        NameCase{"no_extension_is_added", L"C:\\Tools\\Viewer", Excluding("Viewer.exe"), 1},
        NameCase{"path_longer_than_259", kLongFolder + L"\\Viewer.exe", Excluding("Viewer.exe"), 0},
        NameCase{"name_longer_than_259", L"C:\\Tools\\" + std::wstring(300, L'n') + L".exe", Excluding(kLongName), 0}),
    CaseName());

// The list: the first line for the name decides, under the key "ExeName" only.
INSTANTIATE_TEST_SUITE_P(
    FirstLine, ApplicationName,
    ::testing::Values(
        NameCase{"first_line_excludes", L"C:\\Tools\\Viewer.exe",
                 "ExeName;Viewer.exe;MaxVersion;0\nExeName;Viewer.exe\n", 0},
        NameCase{"first_line_allows", L"C:\\Tools\\Viewer.exe",
                 "ExeName;Viewer.exe\nExeName;Viewer.exe;MaxVersion;0\n", 1},
        NameCase{"first_line_range_holds", L"C:\\Tools\\Viewer.exe",
                 "ExeName;Viewer.exe;MinVersion;0001000200030004\nExeName;Viewer.exe;MinVersion;0002000000000000\n", 1},
        NameCase{"other_names_before", L"C:\\Tools\\Viewer.exe",
                 "ExeName;Other.exe;MaxVersion;0\nExeName;Viewer.exe;MaxVersion;0\n", 0},
        NameCase{"only_other_names", L"C:\\Tools\\Viewer.exe", Excluding("Other.exe") + Excluding("Viewer.ex"), 1},
        NameCase{"bounds_before_the_name", L"C:\\Tools\\Viewer.exe", "MaxVersion;0;ExeName;Viewer.exe\n", 0},
        NameCase{"name_under_another_key", L"C:\\Tools\\Viewer.exe", "Vendor;Viewer.exe;MaxVersion;0\n", 1},
        NameCase{"second_value_of_exename", L"C:\\Tools\\Viewer.exe",
                 "ExeName;Other.exe;ExeName;Viewer.exe;MaxVersion;0\n", 1},
        NameCase{"line_that_is_no_entry_is_skipped", L"C:\\Tools\\Viewer.exe",
                 "ExeName;Viewer.exe;MaxVersion\nExeName;Viewer.exe;MaxVersion;0\n", 0},
        NameCase{"crlf_lines", L"C:\\Tools\\Viewer.exe", "X;1\r\nMaxVersion;0;ExeName;Viewer.exe\r\n", 0},
        NameCase{"empty_list", L"C:\\Tools\\Viewer.exe", "", 1}),
    CaseName());

// Takes one loaded library through three states: no list, a list that excludes Viewer.exe, and the
// list removed. The answers 1, 0 and 1 to the same call show that nothing is kept from an earlier
// state.
TEST(NoList, EveryCallAnswersOneAndTheListIsReadAnew) {
    // A library of its own, on which no list has been written yet; the suite's cases above each
    // write one.
    LibraryInTempFolder shared;
    const LibraryCopy &library = shared.library;
    ASSERT_TRUE(library.loaded());
    EXPECT_EQ(CheckByte(library, L"C:\\Tools\\Viewer.exe", kVersion), 1);
    EXPECT_EQ(CheckByte(library, nullptr, kVersion), 1);
    EXPECT_EQ(CheckByte(library, nullptr, kReadVersion), 1);
    ExpectNothingLeft("calls without a list");
    // Written while the library stays loaded, so the next call has to notice the file by itself.
    library.WriteList(Excluding("Viewer.exe"));
    EXPECT_EQ(CheckByte(library, L"C:\\Tools\\Viewer.exe", kVersion), 0);
    library.RemoveList();
    // Would answer 0 if the list read for the previous call were still in use.
    EXPECT_EQ(CheckByte(library, L"C:\\Tools\\Viewer.exe", kVersion), 1);
    ExpectNothingLeft("calls after the list was removed");
}

}  // namespace
}  // namespace tavix::test
