// set and remove on the list's bytes: only the deciding line's bounds change,
// or the name's lines go, every other byte staying where it was, in CR LF and
// LF lists, with and without a final line end, around a 0x1A and a NUL. And
// the names set refuses, with or without --force.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edits/edit_lint.h"
#include "edits/list_edit.h"
#include "list_model/list_model.h"
#include "names/name_refusal.h"

namespace tavixlist {
namespace {

using namespace std::string_literals;

ListModel ModelOf(const std::string &bytes) {
    tavixlist::Expected<ListModel> model = BuildListModel(bytes);
    EXPECT_TRUE(model) << model.failure().message;
    return model ? std::move(*model) : ListModel{};
}

constexpr BoundEdit kKeep{};
// Zero is a bound like any other: Set(0) is expected to write MinVersion;0000000000000000. Taking
// a bound out therefore needs its own kind, kRemove, and cannot be told by the value.
constexpr BoundEdit Set(uint64_t value) { return {BoundEdit::kSet, value}; }
constexpr BoundEdit kRemove{BoundEdit::kRemove, 0};

// The lists are std::string, not const char *, so that a row written with the s suffix keeps the
// bytes behind its NUL.
struct SetCase {
    const char *what;
    std::string before;
    const char *name;
    BoundEdit lowest;
    BoundEdit highest;
    std::string after;
    bool appended;
    // Counted from 1 in the list after the edit; for an appended name it is the new line's own
    // number.
    size_t line;
};

const SetCase kSetCases[] = {
    {"a bound added in a CR LF list", "ExeName;A.exe\r\nExeName;B.exe\r\n", "B.exe", Set(0x0001000000000000), kKeep,
     "ExeName;A.exe\r\nExeName;B.exe;MinVersion;0001000000000000\r\n", false, 2},
    {"a value replaced in an LF list, the rest of the line kept", "ExeName;A.exe;MaxVersion;1;Vendor;V\n", "A.exe",
     kKeep, Set(0x0002000000000000), "ExeName;A.exe;MaxVersion;0002000000000000;Vendor;V\n", false, 1},
    {"only the deciding line changes, not the one it shadows", "ExeName;A.exe;MinVersion;1\nExeName;A.exe;MinVersion;2\n",
     "A.exe", Set(3), kKeep, "ExeName;A.exe;MinVersion;0000000000000003\nExeName;A.exe;MinVersion;2\n", false, 1},
    {"every MinVersion of the line removed", "ExeName;D.exe;MinVersion;5;MaxVersion;9;MinVersion;7\r\n", "D.exe",
     kRemove, kKeep, "ExeName;D.exe;MaxVersion;9\r\n", false, 1},
    {"a last line without a line end keeps none", "ExeName;A.exe", "A.exe", Set(1), kKeep,
     "ExeName;A.exe;MinVersion;0000000000000001", false, 1},
    {"a new name in an LF list", "ExeName;A.exe\n", "N.exe", kKeep, Set(5), "ExeName;A.exe\nExeName;N.exe;MaxVersion;0000000000000005\n",
     true, 2},
    {"a new name after a last line without a line end, in the list's line ends", "ExeName;A.exe\r\nExeName;B.exe",
     "N.exe", kKeep, kKeep, "ExeName;A.exe\r\nExeName;B.exe\r\nExeName;N.exe\r\n", true, 3},
    {"a new list is CR LF", "", "N.exe", Set(1), kKeep, "ExeName;N.exe;MinVersion;0000000000000001\r\n", true, 1},
    {"a new name goes before the 0x1A", "ExeName;A.exe\n\x1a" "ExeName;N.exe\n", "N.exe", kKeep, Set(5),
     "ExeName;A.exe\nExeName;N.exe;MaxVersion;0000000000000005\n\x1a" "ExeName;N.exe\n", true, 2},
    {"a bound goes before the NUL that ends the line's text", "ExeName;N.exe;MaxVersion;1\0;junk\n"s, "N.exe", Set(0),
     kKeep, "ExeName;N.exe;MaxVersion;1;MinVersion;0000000000000000\0;junk\n"s, false, 1},
    {"a stray CR that ends the list stays part of its line", "ExeName;A.exe\r", "N.exe", kKeep, kKeep,
     "ExeName;A.exe\r\r\nExeName;N.exe\r\n", true, 2},
};

TEST(SetBounds, ChangesOnlyTheDecidingLine) {
    for (const SetCase &c : kSetCases) {
        SCOPED_TRACE(c.what);
        const ListModel before = ModelOf(c.before);
        const SetEdit edit = SetBounds(before, c.name, c.lowest, c.highest);
        EXPECT_EQ(edit.Bytes(before), c.after);
        EXPECT_EQ(edit.appended, c.appended);
        EXPECT_EQ(edit.line, c.line);
        // The list written reads as the bounds say, in the line named.
        const ListModel after = ModelOf(edit.Bytes(before));
        ASSERT_NE(after.Find(c.name), nullptr);
        EXPECT_EQ(after.Find(c.name)->line, c.line);
        EXPECT_EQ(after.Text(c.line), edit.after);
    }
}

// set lints only the lines it writes or shadows, read again on their own at
// their numbers (EditedLines): lint's rules must find on them what they find
// there in the whole new list, or set would refuse, or let through, another
// list than the one it writes.
struct LintedCase {
    const char *what;
    std::string before;
    const char *name;
    BoundEdit lowest;
    BoundEdit highest;
};

const LintedCase kLintedCases[] = {
    {"bounds that a later line of the name then differs from",
     "ExeName;B.exe\r\nExeName;A.exe;MinVersion;1\r\nExeName;B.exe\r\nExeName;A.exe;MinVersion;5\r\n"
     "ExeName;A.exe;MinVersion;0000000000000001",
     "A.exe", Set(5), kKeep},
    {"a minimum above the maximum, on the first line", "ExeName;A.exe;MaxVersion;1\nExeName;C.exe\n", "A.exe", Set(9),
     kKeep},
    {"a line cut by a NUL, and a later one", "ExeName;A.exe;MinVersion;1\0x\nExeName;A.exe;MaxVersion;2\n"s, "A.exe",
     Set(9), Set(1)},
    {"the line of the 0x1A", "ExeName;C.exe\nExeName;A.exe\x1a" "ExeName;A.exe\n", "A.exe", Set(2), Set(1)},
    {"a byte-order mark before the first line",
     "\xEF\xBB\xBF" "Vendor;V;ExeName;A.exe;MaxVersion;3\nExeName;A.exe;MaxVersion;3\n", "A.exe", Set(9), kKeep},
    {"a new line after one without a line end", "ExeName;C.exe;MinVersion;1\r", "A.exe", Set(9), Set(1)},
    {"a new line before the 0x1A", "ExeName;C.exe\n\x1a;x\n", "A.exe", Set(9), Set(1)},
};

TEST(EditedLines, LintFindsWhatItFindsInTheWholeNewList) {
    for (const LintedCase &c : kLintedCases) {
        SCOPED_TRACE(c.what);
        ListModel before = ModelOf(c.before);
        const SetEdit edit = SetBounds(before, c.name, c.lowest, c.highest);
        std::vector<size_t> lines{edit.line};
        if (const ListName *listed = before.Find(c.name)) {
            lines.insert(lines.end(), before.Shadowed(*listed).begin(), before.Shadowed(*listed).end());
        }
        const LintResult was = LintModel(before, {.lines = &lines});
        const ListModel whole = ModelOf(edit.Bytes(before));
        const std::string expected = ErrorsAdded(was, LintModel(whole, {.lines = &lines}), lines);
        EXPECT_NE(expected, "");
        const ListModel edited = EditedLines(before, edit, c.name, c.lowest, c.highest, lines);
        EXPECT_EQ(ErrorsAdded(was, LintModel(edited, {.lines = &lines}), lines), expected);
    }
}

struct RemoveCase {
    const char *what;
    std::string before;
    const char *name;
    std::string after;
    // Counted from 1 in the list before the edit, in rising order; empty when the name is not
    // listed.
    std::vector<size_t> lines;
};

const RemoveCase kRemoveCases[] = {
    {"the deciding line and the lines it shadows", "ExeName;A.exe\r\nExeName;B.exe\r\nExeName;A.exe;MaxVersion;1",
     "A.exe", "ExeName;B.exe\r\n", {1, 3}},
    {"an LF list's last line without a line end", "ExeName;A.exe\nExeName;N.exe", "N.exe", "ExeName;A.exe\n", {2}},
    {"a line cut by a NUL goes whole", "ExeName;N.exe\0junk\nExeName;A.exe\n"s, "N.exe", "ExeName;A.exe\n", {1}},
    {"the 0x1A and what lies after it stay", "ExeName;A.exe\r\nExeName;N.exe\x1a;x\r\nExeName;N.exe\n", "N.exe",
     "ExeName;A.exe\r\n\x1a;x\r\nExeName;N.exe\n", {2}},
    {"a name not listed", "ExeName;A.exe\r\n", "a.exe", "", {}},
};

TEST(RemoveName, TakesOutEveryLineOfTheName) {
    for (const RemoveCase &c : kRemoveCases) {
        SCOPED_TRACE(c.what);
        const ListModel before = ModelOf(c.before);
        const RemoveEdit edit = RemoveName(before, c.name);
        EXPECT_EQ(edit.lines, c.lines);
        if (!c.lines.empty()) EXPECT_EQ(edit.Bytes(before), c.after);
    }
}

struct RefusalCase {
    const char *name;
    bool refused;
    // False for an accepted name too, so it tells something only together with refused.
    bool forcible;
    const char *words;  // in the refusal
};

// The names that cannot be forced are the empty one and those whose bytes would break up the line
// or end the list, such as a semicolon, a line feed or 0x1A. The others can be written as one
// field, so force may let them through.
const RefusalCase kRefusals[] = {
    {"Viewer.exe", false, false, ""},
    {"my tool.exe", false, false, ""},
    {"", true, false, "an empty name"},
    {"a;b.exe", true, false, "the list's separator"},
    {"a\tb.exe", true, false, "a control byte"},
    {"a\nb.exe", true, false, "a control byte"},
    {"a\x1a.exe", true, false, "a control byte"},
    {"Viewer.exe.", true, true, "[exename-dot]"},
    {" Spaced.exe", true, true, "[exename-spaces]"},
    {"A|B.exe", true, true, "[exename-character]"},
    {"a\\b.exe", true, true, "[exename-backslash]"},
    {"a/b.exe", true, true, "[exename-slash]"},
    {"Pr\xFC" "f.exe", true, true, "a name that is not UTF-8"},
};

TEST(RefusalOf, RefusesWhatLintCallsAnError) {
    for (const RefusalCase &c : kRefusals) {
        SCOPED_TRACE(c.name);
        const NameRefusal refusal = RefusalOf(c.name);
        EXPECT_EQ(!refusal.why.empty(), c.refused);
        EXPECT_EQ(refusal.forcible, c.forcible);
        // An accepted name has an empty reason and an empty string to look for, which is found at
        // position 0, so those rows pass here without a special case.
        EXPECT_NE(refusal.why.find(c.words), std::string::npos) << refusal.why;
    }
}

}  // namespace
}  // namespace tavixlist
