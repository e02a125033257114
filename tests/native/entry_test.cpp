// The grammar of one list line, the lookup of a key, and the release of a record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/owned.h"
#include "entry_pairs.h"
#include "list/entry.h"

namespace {

using tavix::test::Pairs;

using tavix::OwnedEntry;

// Hands over c_str(), so the parser sees the line up to its first NUL, whatever the string's
// length. The result is null when the line is no entry, and otherwise frees itself.
OwnedEntry Parse(const std::string &line) { return OwnedEntry(tavix::ParseEntry(line.c_str())); }

// The pairs of a record, checked to be in the filled state first; none when
// it is not.
Pairs FilledPairsOf(const BlacklistEntry &entry) {
    // The EXPECT checks record a failure but do not stop, and ASSERT cannot be used in a function
    // that returns a value. Hence the plain tests below, which return before a null array or slot
    // is read.
    EXPECT_GE(entry.count, 1);
    EXPECT_NE(entry.keys, nullptr);
    EXPECT_NE(entry.values, nullptr);
    if (entry.keys == nullptr || entry.values == nullptr) return {};
    for (int32_t i = 0; i < entry.count; ++i) {
        EXPECT_NE(entry.keys[i], nullptr) << "key slot " << i;
        EXPECT_NE(entry.values[i], nullptr) << "value slot " << i;
        if (entry.keys[i] == nullptr || entry.values[i] == nullptr) return {};
    }
    // Reached once both arrays and each slot up to count are known to be non-null, so the pairs
    // can be read without further tests.
    return tavix::test::PairsOf(&entry);
}

struct GrammarCase {
    const char *name;
    // A std::string rather than a C string, so that a row can carry bytes behind a NUL.
    std::string line;
    std::optional<Pairs> pairs;  // none: the line is no entry
};

// A line is an entry when its fields come in pairs, which takes an odd number of separators:
// "a;b;c" has two, so three fields and no entry, while ";;;" has three, so four empty fields and
// two pairs. In the NUL rows the explicit lengths 6 and 8 keep the bytes behind the NUL in the
// string; the parser still sees just "k;v" and "k;v;x".
const GrammarCase kGrammar[] = {
    {"one pair", "ExeName;Viewer.exe", Pairs{{"ExeName", "Viewer.exe"}}},
    {"two pairs", "ExeName;Viewer.exe;MinVersion;1", Pairs{{"ExeName", "Viewer.exe"}, {"MinVersion", "1"}}},
    {"empty line", "", std::nullopt},
    {"no separator", "ExeName", std::nullopt},
    {"three fields", "a;b;c", std::nullopt},
    {"two separators only", ";;", std::nullopt},
    {"five fields", "a;b;c;d;e", std::nullopt},
    {"empty value at the end", "k;", Pairs{{"k", ""}}},
    {"empty key at the start", ";v", Pairs{{"", "v"}}},
    {"single separator", ";", Pairs{{"", ""}}},
    {"three separators", ";;;", Pairs{{"", ""}, {"", ""}}},
    {"empty fields side by side", "a;;;d", Pairs{{"a", ""}, {"", "d"}}},
    {"repeated key kept in order", "k;1;k;2", Pairs{{"k", "1"}, {"k", "2"}}},
    {"a key name as a value", "Name;ExeName", Pairs{{"Name", "ExeName"}}},
    {"space after a key", "ExeName ;Viewer.exe", Pairs{{"ExeName ", "Viewer.exe"}}},
    {"space before a value", "ExeName; Viewer.exe", Pairs{{"ExeName", " Viewer.exe"}}},
    {"spaces only", " ; ", Pairs{{" ", " "}}},
    {"tab inside fields", "a\tb;\tc", Pairs{{"a\tb", "\tc"}}},
    {"carriage return as the last byte", "ExeName;A.exe\r", Pairs{{"ExeName", "A.exe\r"}}},
    {"carriage returns as whole fields", "\r;\r\n", Pairs{{"\r", "\r\n"}}},
    {"bytes from 0x80 up", "\x80\xff;\xc3\xa9\xfe", Pairs{{"\x80\xff", "\xc3\xa9\xfe"}}},
    {"byte 0x1A is an ordinary byte here", "\x1a;\x1a", Pairs{{"\x1a", "\x1a"}}},
    {"NUL ends the line", std::string("k;v\0;x", 6), Pairs{{"k", "v"}}},
    {"NUL leaves odd fields", std::string("k;v;x\0;y", 8), std::nullopt},
};

TEST(EntryGrammar, LinesTakenApart) {
    for (const auto &c : kGrammar) {
        SCOPED_TRACE(c.name);
        OwnedEntry entry = Parse(c.line);
        if (!c.pairs) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        // Stops the whole test, not just this row, because the lines below read through the entry.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->count, static_cast<int32_t>(c.pairs->size()));
        EXPECT_EQ(FilledPairsOf(*entry), *c.pairs);
    }
}

TEST(EntryGrammar, ManyPairsAndLongFields) {
    std::string line;
    Pairs expected;
    for (int i = 0; i < 1000; ++i) {
        std::string key = "key" + std::to_string(i);
        // Lengths run from 0 to 180 in steps of 30, so empty values recur among long ones: pair 7
        // has an empty value and pair 8 has thirty times 'i'.
        std::string value(static_cast<size_t>(i % 7) * 30, static_cast<char>('a' + i % 26));
        line += (i == 0 ? "" : ";") + key + ";" + value;
        // The strings are moved from here, so the line has to be extended first.
        expected.emplace_back(std::move(key), std::move(value));
    }
    OwnedEntry entry = Parse(line);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(FilledPairsOf(*entry), expected);
}

TEST(EntryGrammar, NullLineGivesNoEntry) { EXPECT_EQ(tavix::ParseEntry(nullptr), nullptr); }

// The record owns its strings: nothing in it points into the line.
TEST(EntryGrammar, RecordOutlivesItsLine) {
    auto *line = static_cast<char *>(std::malloc(32));
    ASSERT_NE(line, nullptr);
    std::strcpy(line, "ExeName;Viewer.exe;k;");
    OwnedEntry entry(tavix::ParseEntry(line));
    // The text is 21 characters long, so this overwrites all of it and leaves the terminator. A
    // pointer kept into the line would then show 'x' or read freed memory.
    std::memset(line, 'x', 21);
    std::free(line);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(FilledPairsOf(*entry), (Pairs{{"ExeName", "Viewer.exe"}, {"k", ""}}));
}

struct LookupCase {
    const char *line;
    const char *key;
    const char *value;  // null: no value for the key
};

// Keys must be equal byte for byte, with no trimming and no folding of case. An empty key is a key
// like others: ";a;;b" holds two pairs with it, and the first gives "a".
const LookupCase kLookups[] = {
    {"ExeName;Viewer.exe", "ExeName", "Viewer.exe"},
    {"ExeName;Viewer.exe", "exename", nullptr},
    {"ExeName;Viewer.exe", "EXENAME", nullptr},
    {"ExeName;Viewer.exe", "ExeNam", nullptr},
    {"ExeName;Viewer.exe", "ExeName ", nullptr},
    {"ExeName;Viewer.exe", "", nullptr},
    {"ExeName;Viewer.exe", "Viewer.exe", nullptr},  // only keys are compared
    {"ExeName ;Viewer.exe", "ExeName", nullptr},
    {"Name;ExeName", "ExeName", nullptr},
    {"k;", "k", ""},
    {";", "", ""},
    {";;;", "", ""},
    {";a;;b", "", "a"},
    {"k;1;k;2", "k", "1"},
    {"a;1;k;2;k;3", "k", "2"},
    {"K;upper;k;lower", "k", "lower"},
    {"\xc3\xa9;small", "\xc3\x89", nullptr},  // no folding beyond ASCII either
    {"\x80;\xff", "\x80", "\xff"},
    {"k\r;v", "k", nullptr},
    {"k\t;v", "k\t", "v"},
};

TEST(EntryLookup, FirstPairWithAnEqualKey) {
    for (const auto &c : kLookups) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\" key \"" + c.key + "\"");
        OwnedEntry entry = Parse(c.line);
        ASSERT_NE(entry, nullptr);
        const char *value = tavix::FindValue(entry.get(), c.key);
        // Null and "" are different answers: "k;" has the key with an empty value, while a missing
        // key gives null. EXPECT_STREQ alone would not guard the two cases as clearly.
        if (c.value == nullptr) {
            EXPECT_EQ(value, nullptr);
        } else {
            ASSERT_NE(value, nullptr);
            EXPECT_STREQ(value, c.value);
        }
    }
}

// The lookup hands out the record's own string, not a copy.
TEST(EntryLookup, GivesTheRecordsOwnString) {
    OwnedEntry entry = Parse("a;1;b;2;a;3");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->count, 3);
    // Compares addresses, so equal text elsewhere would not do. The key "a" stands in pairs 0 and
    // 2, and the answer must be the string of pair 0.
    EXPECT_EQ(tavix::FindValue(entry.get(), "a"), entry->values[0]);
    EXPECT_EQ(tavix::FindValue(entry.get(), "b"), entry->values[1]);
}

TEST(EntryLookup, RecordsWithoutPairs) {
    EXPECT_EQ(tavix::FindValue(nullptr, "k"), nullptr);
    // A count of zero or below must end the lookup before the null arrays are touched, even for
    // the empty key.
    BlacklistEntry empty{0, nullptr, nullptr};
    EXPECT_EQ(tavix::FindValue(&empty, ""), nullptr);
    BlacklistEntry negative{-1, nullptr, nullptr};
    EXPECT_EQ(tavix::FindValue(&negative, ""), nullptr);
    // ClearEntry suits a record on the stack because it leaves the record's own memory alone.
    tavix::ClearEntry(&negative);  // no pass over pairs, no arrays to release
    EXPECT_EQ(negative.count, 0);
}

TEST(EntryRelease, LeavesTheEmptyState) {
    // Held as a raw pointer because the test reads the record after clearing it and then frees it
    // by hand; an owning handle would free it a second time.
    BlacklistEntry *entry = tavix::ParseEntry("ExeName;A.exe;MinVersion;1");
    ASSERT_NE(entry, nullptr);
    tavix::ClearEntry(entry);
    EXPECT_EQ(entry->count, 0);
    EXPECT_EQ(entry->keys, nullptr);
    EXPECT_EQ(entry->values, nullptr);
    EXPECT_EQ(tavix::FindValue(entry, "ExeName"), nullptr);
    // Works because the first call set the arrays to null and the count to 0; stale pointers would
    // be freed twice here.
    tavix::ClearEntry(entry);  // an empty record releases nothing more
    std::free(entry);               // the record itself, as the library allocates it
}

// Passes if neither call crashes; callers may hand over the null result of a failed parse
// untested.
TEST(EntryRelease, NullIsIgnored) {
    tavix::ClearEntry(nullptr);
    tavix::FreeEntry(nullptr);
}

}  // namespace
