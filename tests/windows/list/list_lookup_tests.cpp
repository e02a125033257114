// What BlacklistEntryForKeyWithValue finds in a list beside the library: the
// grammar of a line, the reading of the file in text mode, and the search.
// Every case also checks that the call leaves no block allocated and no file open.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_name.h"
#include "entry_pairs.h"
#include "library_copy.h"
#include "shared_library_suite.h"

namespace tavix::test {
namespace {

using namespace std::string_literals;

// One search and its outcome. The list is a std::string so that it can hold NUL bytes, as the
// cases built with the s suffix do. An unset expected means the search must give null, while a set
// one must equal the whole entry, so an entry of one empty key and one empty value is still
// something found.
struct LookupCase {
    const char *name;
    std::string list;
    std::string key;
    std::string value;
    std::optional<Pairs> expected;  // nullopt: no entry
};

// GoogleTest finds this overload through the namespace of LookupCase, so it must stay beside the
// type. Without it a failing case would be described by the raw bytes of the struct instead of its
// name.
void PrintTo(const LookupCase &c, std::ostream *os) { *os << c.name; }

class ListLookup : public SharedLibrarySuite<LookupCase> {};

// The order of the checks matters: the file count is read while the entry is still held, the block
// count after its release, and the rename comes last because it takes the list away from its path.
TEST_P(ListLookup, FindsTheFirstMatchingEntryAndLeavesNothingBehind) {
    const LookupCase &c = GetParam();
    ASSERT_TRUE(library().loaded());
    // The list has to be in place before the search, since each call reads it anew.
    library().WriteList(c.list);
    const Exports &api = library().api();

    // Key and value go over as C strings, so a NUL inside either would cut it short; only the list
    // of a case may contain one.
    tavix::Entry entry = tavix::find_entry(api, c.key.c_str(), c.value.c_str());
    // This asks whether an entry is expected at all, not whether its pairs are empty:
    // single_separator expects an entry whose only key and value are both empty.
    if (c.expected) {
        // A fatal check, so that a missing entry ends the case here and the comparison below never
        // sees null.
        ASSERT_NE(entry.get(), nullptr);
        // All pairs are compared, not just the one searched for: whole_entry_handed_out looks for
        // MinVersion and expects four pairs, including Note with its empty value.
        EXPECT_EQ(PairsOf(entry.get()), *c.expected);
    } else {
        // The streamed text is evaluated only when the check fails, so PairsOf is given a real
        // entry here, never null.
        EXPECT_EQ(entry.get(), nullptr) << "found " << ::testing::PrintToString(PairsOf(entry.get()));
    }
    // Taken before the entry is released, which shows that the search itself closed the list.
    // Blocks are not checked yet, because a found entry still holds some: with one pair, the
    // record, two arrays and two strings make five.
    const RuntimeLedger during = Ledger();
    EXPECT_EQ(during.open_files, 0u) << "the list was left open";
    entry.reset();

    const RuntimeLedger after = Ledger();
    // This also covers the cases that find nothing: whatever was allocated for lines that were
    // read and passed over must be gone too.
    EXPECT_EQ(after.live_blocks, 0u);
    EXPECT_EQ(after.foreign_releases, 0u);
    // The rename shows the list closed: the library opens it with delete
    // sharing, but Wine 8 still refuses to rename a file that is open.
    const std::wstring moved = library().ListPath() + L".moved";
    // MoveFileW does not replace an existing file, so a leftover file under the moved name would
    // make this fail as well.
    EXPECT_TRUE(MoveFileW(library().ListPath().c_str(), moved.c_str()));
    // Removes the moved list, so that the target name is free for the next rename in the same
    // folder.
    DeleteFileW(moved.c_str());
}

const Pairs kViewer{{"ExeName", "Viewer.exe"}};

// The grammar of one line, seen through the search.
INSTANTIATE_TEST_SUITE_P(
    LineGrammar, ListLookup,
    ::testing::Values(
        LookupCase{"one_pair", "ExeName;Viewer.exe", "ExeName", "Viewer.exe", kViewer},
        LookupCase{"key_case_counts", "ExeName;Viewer.exe", "exename", "Viewer.exe", std::nullopt},
        LookupCase{"two_pairs", "ExeName;Viewer.exe;MinVersion;1", "ExeName", "Viewer.exe",
                   Pairs{{"ExeName", "Viewer.exe"}, {"MinVersion", "1"}}},
        LookupCase{"no_separator", "ExeName", "ExeName", "", std::nullopt},
        LookupCase{"three_fields", "a;b;c", "a", "b", std::nullopt},
        LookupCase{"empty_value", "ExeName;", "ExeName", "", Pairs{{"ExeName", ""}}},
        LookupCase{"single_separator", ";", "", "", Pairs{{"", ""}}},
        LookupCase{"three_separators", ";;;", "", "", Pairs{{"", ""}, {"", ""}}},
        LookupCase{"repeated_key_first_wins", "k;1;k;2", "k", "1", Pairs{{"k", "1"}, {"k", "2"}}},
        LookupCase{"repeated_key_second_never_found", "k;1;k;2", "k", "2", std::nullopt},
        LookupCase{"value_is_no_key", "Name;ExeName", "ExeName", "Viewer.exe", std::nullopt},
        LookupCase{"space_after_key", "ExeName ;Viewer.exe", "ExeName", "Viewer.exe", std::nullopt},
        LookupCase{"space_before_value", "ExeName; Viewer.exe", "ExeName", " Viewer.exe",
                   Pairs{{"ExeName", " Viewer.exe"}}},
        LookupCase{"trailing_space_differs", "ExeName;Viewer.exe ", "ExeName", "Viewer.exe", std::nullopt},
        LookupCase{"value_case_counts", "ExeName;Viewer.exe", "ExeName", "viewer.exe", std::nullopt},
        LookupCase{"tab_and_cr_inside", "ExeName;A\tB\r;k\r;\tv", "ExeName", "A\tB\r",
                   Pairs{{"ExeName", "A\tB\r"}, {"k\r", "\tv"}}},
        LookupCase{"high_bytes", "ExeName;Vi\xC3\xA9w\xF0\x9F\x98\x80.exe", "ExeName", "Vi\xC3\xA9w\xF0\x9F\x98\x80.exe",
                   Pairs{{"ExeName", "Vi\xC3\xA9w\xF0\x9F\x98\x80.exe"}}}),
    CaseName());

// The file: text mode, line ends, and the order of lines.
INSTANTIATE_TEST_SUITE_P(
    ListFile, ListLookup,
    ::testing::Values(
        LookupCase{"empty_list", "", "ExeName", "", std::nullopt},
        LookupCase{"empty_lines_only", "\n\n\r\n\n", "ExeName", "", std::nullopt},
        LookupCase{"starts_with_1a", "\x1a" "ExeName;Viewer.exe\n", "ExeName", "Viewer.exe", std::nullopt},
        LookupCase{"lf_after_empty_lines", "\n\n\nExeName;A.exe\n\n", "ExeName", "A.exe", Pairs{{"ExeName", "A.exe"}}},
        LookupCase{"crlf_after_empty_lines", "\r\n\r\n\r\nExeName;A.exe\r\n\r\n", "ExeName", "A.exe",
                   Pairs{{"ExeName", "A.exe"}}},
        LookupCase{"crlf_reads_as_lf", "X;1\r\nExeName;A.exe;MaxVersion;2\r\nY;3\r\n", "ExeName", "A.exe",
                   Pairs{{"ExeName", "A.exe"}, {"MaxVersion", "2"}}},
        LookupCase{"stray_cr_stays", "ExeName;A.exe\r\r\n", "ExeName", "A.exe\r", Pairs{{"ExeName", "A.exe\r"}}},
        LookupCase{"cr_inside_line", "ExeName;A\r.exe\n", "ExeName", "A\r.exe", Pairs{{"ExeName", "A\r.exe"}}},
        LookupCase{"last_line_without_line_end", "X;1\nExeName;A.exe", "ExeName", "A.exe", Pairs{{"ExeName", "A.exe"}}},
        LookupCase{"last_crlf_line_without_line_end", "X;1\r\nExeName;A.exe", "ExeName", "A.exe",
                   Pairs{{"ExeName", "A.exe"}}},
        LookupCase{"1a_ends_the_list", "ExeName;A.exe\n\x1a" "ExeName;B.exe\n", "ExeName", "B.exe", std::nullopt},
        LookupCase{"1a_before_it_still_found", "ExeName;A.exe\n\x1a" "ExeName;B.exe\n", "ExeName", "A.exe",
                   Pairs{{"ExeName", "A.exe"}}},
        LookupCase{"1a_cuts_a_line", "ExeName;A.exe\x1a;k;v\n", "ExeName", "A.exe", Pairs{{"ExeName", "A.exe"}}},
        LookupCase{"1a_cuts_a_line_to_odd", "ExeName;A.exe;k\x1a;v\n", "ExeName", "A.exe", std::nullopt},
        LookupCase{"nul_ends_the_line_text", "ExeName;A.exe\0;k\nExeName;B.exe\n"s, "ExeName", "A.exe",
                   Pairs{{"ExeName", "A.exe"}}},
        LookupCase{"nul_then_next_line", "ExeName;A\0.exe\nExeName;B.exe\n"s, "ExeName", "B.exe",
                   Pairs{{"ExeName", "B.exe"}}},
        LookupCase{"nul_makes_fields_odd", "ExeName;A.exe;k\0;v\n"s, "ExeName", "A.exe", std::nullopt},
        LookupCase{"bom_is_part_of_first_key", "\xEF\xBB\xBF" "ExeName;A.exe\nExeName;B.exe\n", "ExeName", "A.exe",
                   std::nullopt},
        LookupCase{"bom_then_later_lines_found", "\xEF\xBB\xBF" "ExeName;A.exe\nExeName;B.exe\n", "ExeName", "B.exe",
                   Pairs{{"ExeName", "B.exe"}}},
        LookupCase{"bom_key_itself", "\xEF\xBB\xBF" "ExeName;A.exe\n", "\xEF\xBB\xBF" "ExeName", "A.exe",
                   Pairs{{"\xEF\xBB\xBF" "ExeName", "A.exe"}}},
        LookupCase{"first_of_two_lines_wins", "ExeName;A.exe;MinVersion;1\nExeName;A.exe;MinVersion;2\n", "ExeName",
                   "A.exe", Pairs{{"ExeName", "A.exe"}, {"MinVersion", "1"}}},
        LookupCase{"first_value_of_a_key", "ExeName;A.exe;ExeName;B.exe\n", "ExeName", "A.exe",
                   Pairs{{"ExeName", "A.exe"}, {"ExeName", "B.exe"}}},
        LookupCase{"second_value_of_a_key", "ExeName;A.exe;ExeName;B.exe\n", "ExeName", "B.exe", std::nullopt},
        LookupCase{"odd_line_skipped", "ExeName;A.exe\nExeName;B.exe;x\nExeName;C.exe\n", "ExeName", "C.exe",
                   Pairs{{"ExeName", "C.exe"}}},
        LookupCase{"odd_line_never_found", "ExeName;A.exe\nExeName;B.exe;x\nExeName;C.exe\n", "ExeName", "B.exe",
                   std::nullopt},
        LookupCase{"whole_entry_handed_out", "Vendor;Tavix;ExeName;A.exe;MinVersion;0001000000000000;Note;\n",
                   "MinVersion", "0001000000000000",
                   Pairs{{"Vendor", "Tavix"}, {"ExeName", "A.exe"}, {"MinVersion", "0001000000000000"}, {"Note", ""}}},
        LookupCase{"any_key", "Vendor;Tavix\n", "Vendor", "Tavix", Pairs{{"Vendor", "Tavix"}}},
        LookupCase{"no_match", "ExeName;A.exe\nExeName;B.exe\n", "ExeName", "C.exe", std::nullopt}),
    CaseName());

// Lines longer than any buffer, and many lines, read in text mode.
INSTANTIATE_TEST_SUITE_P(
    LargeLists, ListLookup,
    ::testing::Values(
        LookupCase{"line_of_300000_bytes", "ExeName;" + std::string(300000, 'x') + "\nExeName;B.exe\n", "ExeName",
                   std::string(300000, 'x'), Pairs{{"ExeName", std::string(300000, 'x')}}},
        LookupCase{"after_a_long_line", "ExeName;" + std::string(300000, 'x') + "\r\nExeName;B.exe\r\n", "ExeName",
                   "B.exe", Pairs{{"ExeName", "B.exe"}}},
        // A 0x1A that a read of a few bytes meets, after a line that nearly
        // fills the reader's buffer, still ends the list.
        LookupCase{"1a_after_a_long_line",
                   "A;1\n" "Y;" + std::string(65600, 'y') + "\n\x1a" + std::string(5000, 'z') + "\nExeName;B.exe\n",
                   "ExeName", "B.exe", std::nullopt},
        [] {
            // CR LF pairs fall on every block boundary somewhere in 200,000 lines.
            std::string list;
            // Lines grow with the number, from 18 bytes for App0 to 23 from App100000 on. As 23 is
            // odd, the CR LF pairs keep shifting against blocks whose size is a power of two.
            for (int i = 0; i < 200000; ++i) list += "ExeName;App" + std::to_string(i) + ".exe\r\n";
            // Counting starts at 0, so App199999.exe stands on the last line alone and is found
            // only if the whole list is read. A CR left on the value would make it differ.
            return LookupCase{"last_of_200000_crlf_lines", list, "ExeName", "App199999.exe",
                              Pairs{{"ExeName", "App199999.exe"}}};
        }(),
        [] {
            std::string list;
            // The same names with one byte less per line, 22 instead of 23 at six digits, so the
            // line ends fall elsewhere while the result must be the same.
            for (int i = 0; i < 200000; ++i) list += "ExeName;App" + std::to_string(i) + ".exe\n";
            return LookupCase{"last_of_200000_lf_lines", list, "ExeName", "App199999.exe",
                              Pairs{{"ExeName", "App199999.exe"}}};
        }()),
    CaseName());

}  // namespace
}  // namespace tavix::test

namespace tavix::test {
namespace {

// A byte 0x1A ends the list wherever it falls in a list of more than one
// block of CR LF lines: no line after it is ever found.
TEST(ListEndMark, EndsALongListWhereverItFalls) {
    // Declared before the copy so that it is destroyed after it: Windows does not delete the file
    // of a module that is still loaded.
    TempFolder folder;
    LibraryCopy library(folder.path());
    ASSERT_TRUE(library.loaded());
    // 43 bytes with its CR LF, so each added line moves the mark on by 43.
    const std::string line = "ExeName;A.exe;MinVersion;0001000200000000\r\n";
    // The mark's offset runs from 1450 * 43 = 62,350 to 1699 * 43 = 73,057. It passes 65,536 on
    // the way: 1524 lines put it at 65,532 and 1525 at 65,575.
    for (size_t lines_before = 1450; lines_before < 1700; ++lines_before) {
        std::string list;
        for (size_t i = 0; i < lines_before; ++i) list += line;
        // The line before is complete, so the mark stands at the start of a line and cuts no
        // entry.
        list += '\x1a';
        for (size_t i = 0; i < 100; ++i) list += line;
        // The only line with B.exe, and a well-formed one of four fields: null can't be put down
        // to a line that would be skipped anyway.
        list += "ExeName;B.exe;MaxVersion;0\r\n";
        library.WriteList(list);
        // The temporary owner releases a wrongly found entry once the comparison is done, and the
        // non-fatal check lets the remaining lengths run.
        EXPECT_EQ(tavix::find_entry(library.api(), "ExeName", "B.exe").get(), nullptr)
            << "read past a 0x1A after " << lines_before << " lines";
    }
    // One check after the loop is enough for all 250 searches, since a block left by any of them
    // would still be counted here.
    EXPECT_EQ(Ledger().live_blocks, 0u);
}

}  // namespace
}  // namespace tavix::test
