// The range that an application's line gives: both bounds included, a missing
// bound leaves its side open, and each bound is read as hexadecimal text the
// way the C runtime's "%llx" reads it. The version is given, so only the
// name of the path counts; the file itself does not exist.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "check_support.h"
#include "shared_library_suite.h"

namespace tavix::test {
namespace {

constexpr wchar_t kViewer[] = L"C:\\Tools\\Viewer.exe";
constexpr uint64_t kV = 0x0001000200030004;  // 1.2.3.4
// One below all ones. A bound of "-1" reads as all ones, so as a maximum it still admits kTop;
// "-2" reads as kTop itself.
constexpr uint64_t kTop = 0xFFFFFFFFFFFFFFFE;  // the highest version that can be asked about

struct BoundCase {
    const char *name;
    // Starts with its own semicolon because it is joined straight to the name; empty leaves a line
    // with the name and no bounds.
    std::string bounds;                            // the pairs after "ExeName;Viewer.exe"
    // Asked in this order against one and the same line; 1 means inside the range and 0 outside
    // it.
    std::vector<std::pair<uint64_t, int>> answers;  // version, expected answer
};

// googletest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const BoundCase &c, std::ostream *os) { *os << c.name; }

class Bounds : public SharedLibrarySuite<BoundCase> {};

// Writes one list line and then puts each version of the case to it. The checks inside the loop
// are EXPECTs, so one wrong answer does not hide the ones after it.
TEST_P(Bounds, AnswersForEachVersion) {
    const BoundCase &c = GetParam();
    // The this-> is required: the new variable is already in scope in its own initializer and
    // hides the method of the same name.
    const LibraryCopy &library = this->library();
    // Stops here when loading failed, as every later step goes through the library.
    ASSERT_TRUE(library.loaded());
    const std::string line = "ExeName;Viewer.exe" + c.bounds;
    library.WriteList(line + "\n");
    for (const auto &[version, expected] : c.answers) {
        const std::string call = "version " + Hex(version) + " with the line \"" + line + "\"";
        EXPECT_EQ(CheckByte(library, kViewer, version), expected) << call;
        // Checked inside the loop so that a leftover is reported with the version whose call
        // caused it.
        ExpectNothingLeft(call);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Range, Bounds,
    ::testing::Values(
        BoundCase{"min_equal_and_one_less", ";MinVersion;0001000200030004", {{kV, 1}, {kV - 1, 0}, {kV + 1, 1}}},
        BoundCase{"max_equal_and_one_more", ";MaxVersion;0001000200030004", {{kV, 1}, {kV + 1, 0}, {kV - 1, 1}}},
        BoundCase{"both_bounds_equal",
                  ";MinVersion;0001000200030004;MaxVersion;0001000200030004",
                  {{kV, 1}, {kV - 1, 0}, {kV + 1, 0}}},
        BoundCase{"range_1_2_to_1_5",
                  ";MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF",
                  {{0x0001000200000000, 1},
                   {0x00010001FFFFFFFF, 0},
                   {0x0001000300070007, 1},
                   {0x00010005FFFFFFFF, 1},
                   {0x0001000600000000, 0},
                   {0, 0},
                   {kTop, 0}}},
        BoundCase{"only_min", ";MinVersion;0002000000000000",
                  {{0, 0}, {0x0001FFFFFFFFFFFF, 0}, {0x0002000000000000, 1}, {kTop, 1}}},
        BoundCase{"only_max", ";MaxVersion;0002000000000000",
                  {{0, 1}, {0x0002000000000000, 1}, {0x0002000000000001, 0}, {kTop, 0}}},
        BoundCase{"neither", "", {{0, 1}, {kV, 1}, {kTop, 1}}},
        BoundCase{"other_keys_only", ";Vendor;Tavix;Note;0", {{0, 1}, {kV, 1}, {kTop, 1}}},
        BoundCase{"min_above_max", ";MinVersion;0002000000000000;MaxVersion;0001000000000000",
                  {{0, 0}, {0x0001000000000000, 0}, {0x0001800000000000, 0}, {0x0002000000000000, 0}, {kTop, 0}}},
        BoundCase{"highest_versions", ";MaxVersion;FFFFFFFFFFFFFFFE", {{kTop, 1}, {kTop - 1, 1}}},
        BoundCase{"max_just_below_the_top", ";MaxVersion;FFFFFFFFFFFFFFFD", {{kTop, 0}, {kTop - 1, 1}}},
        BoundCase{"first_value_of_a_repeated_bound", ";MaxVersion;0001000000000000;MaxVersion;FFFFFFFFFFFFFFFE",
                  {{kV, 0}, {0x0001000000000000, 1}}}),
    CaseName());

// How a bound is read: white space, a sign, 0x or 0X, hexadecimal digits of
// either case, and the rest ignored; nothing readable is the number 0.
INSTANTIATE_TEST_SUITE_P(
    Text, Bounds,
    ::testing::Values(
        BoundCase{"leading_zeros_dropped", ";MinVersion;1000200030004", {{kV, 1}, {kV - 1, 0}}},
        BoundCase{"more_leading_zeros", ";MinVersion;000000000001000200030004", {{kV, 1}, {kV - 1, 0}}},
        BoundCase{"prefix_0x", ";MinVersion;0x0001000200030004", {{kV, 1}, {kV - 1, 0}}},
        BoundCase{"prefix_0X", ";MaxVersion;0X0001000200030004", {{kV, 1}, {kV + 1, 0}}},
        BoundCase{"prefix_without_zeros", ";MaxVersion;0x1000200030004", {{kV, 1}, {kV + 1, 0}}},
        BoundCase{"lower_case_digits", ";MaxVersion;00010002000a000b", {{0x00010002000A000B, 1}, {0x00010002000A000C, 0}}},
        BoundCase{"upper_case_digits", ";MaxVersion;00010002000A000B", {{0x00010002000A000B, 1}, {0x00010002000A000C, 0}}},
        BoundCase{"mixed_case_digits", ";MinVersion;0x00010002000a000B", {{0x00010002000A000B, 1}, {0x00010002000A000A, 0}}},
        BoundCase{"leading_spaces", ";MinVersion;   0001000200030004", {{kV, 1}, {kV - 1, 0}}},
        BoundCase{"leading_tab_and_space", ";MaxVersion;\t 0x0001000200030004", {{kV, 1}, {kV + 1, 0}}},
        BoundCase{"text_after_the_digits", ";MaxVersion;0001000200030004 (1.2.3.4)", {{kV, 1}, {kV + 1, 0}}},
        BoundCase{"letter_after_the_digits", ";MaxVersion;00010002zz", {{0x00010002, 1}, {0x00010003, 0}}},
        BoundCase{"dotted_version_reads_its_first_digits", ";MaxVersion;1.5", {{1, 1}, {2, 0}}},
        BoundCase{"plus_sign", ";MinVersion;+0001000200030004", {{kV, 1}, {kV - 1, 0}}},
        BoundCase{"minus_sign_negates", ";MaxVersion;-1", {{kTop, 1}, {0, 1}}},
        BoundCase{"minus_sign_on_min", ";MinVersion;-2", {{kTop, 1}, {kTop - 1, 0}}},
        BoundCase{"0x_without_digits_is_zero", ";MaxVersion;0xg", {{0, 1}, {1, 0}}},
        BoundCase{"empty_min_is_no_lower_bound", ";MinVersion;", {{0, 1}, {kV, 1}, {kTop, 1}}},
        BoundCase{"unreadable_min_is_no_lower_bound", ";MinVersion;zz", {{0, 1}, {kV, 1}, {kTop, 1}}},
        BoundCase{"spaces_only_min", ";MinVersion;   ", {{0, 1}, {kTop, 1}}},
        BoundCase{"empty_max_allows_only_zero", ";MaxVersion;", {{0, 1}, {1, 0}, {kV, 0}, {kTop, 0}}},
        BoundCase{"unreadable_max_allows_only_zero", ";MaxVersion;version", {{0, 1}, {1, 0}, {kV, 0}}},
        BoundCase{"sign_alone_max_allows_only_zero", ";MaxVersion;-", {{0, 1}, {1, 0}}},
        BoundCase{"empty_max_after_a_min", ";MinVersion;1;MaxVersion;", {{0, 0}, {1, 0}, {kV, 0}}}),
    CaseName());

}  // namespace
}  // namespace tavix::test
