// The search of a list from the top: the first line whose entry has the value
// for the key wins, and the whole entry of that line is handed out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/owned.h"
#include "entry_pairs.h"
#include "list/entry.h"
#include "list/list_search.h"
#include "search_options.h"
#include "memory_source.h"

namespace {

using tavix::SearchResult;
using tavix::test::kChunkSizes;
using tavix::test::kWhole;
using tavix::test::MemorySource;
using tavix::test::Pairs;
using tavix::test::PairsOf;

// The length is passed because a std::string built from a bare pointer would stop at the first
// NUL. It must count that NUL and the line feed: "ExeName;A\0.exe\n" is 9 + 1 + 4 + 1 = 15 bytes.
std::string Bytes(const char *text, size_t n) { return std::string(text, n); }

// The defaults let a row stop after its result when nothing is found. A row that sets a read error
// or a line limit has to spell out the line number and the pairs before it, even as 0 and {}.
struct SearchCase {
    const char *name;
    std::string list;
    const char *key;
    const char *value;
    SearchResult result;
    // Counted from 1, with empty and skipped lines included; compared only when the result is
    // kFound.
    size_t line_number = 0;  // of the match
    Pairs pairs = {};        // of the entry handed out
    // Offset in bytes at which the source fails. In "k;v\nExeName;A.exe\n" offset 6 lies inside
    // the second line, so the match is never reached; in "ExeName;A.exe\nk;v\n" offset 16 lies
    // past the 14 bytes of the matching line.
    size_t fail_at = kWhole;
    // A line of exactly this length still passes: "ExeName;A" has 9 bytes and is found under a
    // limit of 9, while "toolong;x", also 9, fails the search under a limit of 8.
    size_t max_line = tavix::kMaxLineLength;
};

// A failure counts only when the search meets it before a match. That is why the rows on read
// errors and on the limit come in pairs, with the same fault once before the matching line and
// once after it.
const SearchCase kSearches[] = {
    {"empty list", "", "ExeName", "A.exe", SearchResult::kNotFound},
    {"empty lines only", "\n\n\n", "", "", SearchResult::kNotFound},
    {"the only line", "ExeName;A.exe", "ExeName", "A.exe", SearchResult::kFound, 1, {{"ExeName", "A.exe"}}},
    {"first match wins", "ExeName;A.exe;MinVersion;1\nExeName;A.exe;MinVersion;2\n", "ExeName", "A.exe",
     SearchResult::kFound, 1, {{"ExeName", "A.exe"}, {"MinVersion", "1"}}},
    {"empty lines are counted", "\n\nk;v\n\nExeName;B.exe\n", "ExeName", "B.exe", SearchResult::kFound, 5,
     {{"ExeName", "B.exe"}}},
    {"a last line without a line feed", "k;v\nExeName;B.exe;MaxVersion;ff", "ExeName", "B.exe",
     SearchResult::kFound, 2, {{"ExeName", "B.exe"}, {"MaxVersion", "ff"}}},
    {"the whole entry is handed out", "a;1;ExeName;A.exe;b;\n", "ExeName", "A.exe", SearchResult::kFound, 1,
     {{"a", "1"}, {"ExeName", "A.exe"}, {"b", ""}}},
    {"a line of odd fields is skipped", "ExeName;A.exe;x\nExeName;A.exe\n", "ExeName", "A.exe",
     SearchResult::kFound, 2, {{"ExeName", "A.exe"}}},
    {"the first value of a key decides", "ExeName;A.exe;ExeName;B.exe\n", "ExeName", "B.exe",
     SearchResult::kNotFound},
    {"found by its first value", "ExeName;A.exe;ExeName;B.exe\n", "ExeName", "A.exe", SearchResult::kFound, 1,
     {{"ExeName", "A.exe"}, {"ExeName", "B.exe"}}},
    {"a trailing space does not match", "ExeName;A.exe \n", "ExeName", "A.exe", SearchResult::kNotFound},
    {"letter case counts", "ExeName;a.exe\nexename;A.exe\n", "ExeName", "A.exe", SearchResult::kNotFound},
    {"a carriage return stays in its field", "ExeName;A.exe\r\n", "ExeName", "A.exe", SearchResult::kNotFound},
    {"any key", "Vendor;Tavix\n", "Vendor", "Tavix", SearchResult::kFound, 1, {{"Vendor", "Tavix"}}},
    {"a NUL ends the line's fields", Bytes("ExeName;A.exe\0;k;v\n", 19), "ExeName", "A.exe", SearchResult::kFound,
     1, {{"ExeName", "A.exe"}}},
    {"the bytes after a NUL are not searched", Bytes("k;v\0ExeName;A.exe\n", 18), "ExeName", "A.exe",
     SearchResult::kNotFound},
    {"a NUL inside a value", Bytes("ExeName;A\0.exe\n", 15), "ExeName", "A", SearchResult::kFound, 1,
     {{"ExeName", "A"}}},
    {"a read error before the match", "k;v\nExeName;A.exe\n", "ExeName", "A.exe", SearchResult::kFailed, 0, {}, 6},
    {"a read error after the match", "ExeName;A.exe\nk;v\n", "ExeName", "A.exe", SearchResult::kFound, 1,
     {{"ExeName", "A.exe"}}, 16},
    {"a read error and no match", "k;v\n", "ExeName", "A.exe", SearchResult::kFailed, 0, {}, 4},
    {"a line over the limit before the match", "toolong;x\nExeName;A.exe\n", "ExeName", "A.exe",
     SearchResult::kFailed, 0, {}, kWhole, 8},
    {"a line over the limit after the match", "ExeName;A\ntoolonger;x\n", "ExeName", "A", SearchResult::kFound, 1,
     {{"ExeName", "A"}}, kWhole, 9},
};

TEST(ListSearch, Table) {
    for (const auto &c : kSearches) {
        for (size_t chunk : kChunkSizes) {
            SCOPED_TRACE(std::string(c.name) + ", chunks of " + (chunk == kWhole ? "all" : std::to_string(chunk)));
            // Built anew for each run, since reading moves the source's offset forward.
            MemorySource source{c.list, chunk, c.fail_at};
            const tavix::ListSearch search = tavix::SearchList(&source, MemorySource::Read, c.key, c.value,
                                                               tavix::test::CountingSearch(c.max_line));
            EXPECT_EQ(search.result, c.result);
            // Without a match the row's line number and pairs mean nothing, so only the missing
            // entry is checked.
            if (search.result != SearchResult::kFound) {
                EXPECT_EQ(search.entry, nullptr) << "an entry comes only with a match";
                continue;
            }
            ASSERT_NE(search.entry, nullptr);
            EXPECT_EQ(search.line_number, c.line_number);
            // Compares the whole entry, including pairs that were not searched for and a repeated
            // key's later values.
            EXPECT_EQ(PairsOf(search.entry.get()), c.pairs);
        }
    }
}

// The rest of the list is not read once a line has matched.
TEST(ListSearch, StopsAtTheFirstMatch) {
    std::string list = "ExeName;A.exe\n" + std::string(3 * tavix::kBlockSize, 'x');
    // Two chunks of 7 bytes deliver exactly the 14 bytes of the first line. With large chunks a
    // single read could run far past it, and the offset would no longer show where the search
    // stopped.
    MemorySource source{list, 7};
    EXPECT_EQ(tavix::SearchList(&source, MemorySource::Read, "ExeName", "A.exe").result, SearchResult::kFound);
    EXPECT_LT(source.offset, 64u);
}

TEST(ListSearch, LineNumberIsOptional) {
    MemorySource source{"\nExeName;A.exe\n"};
    const tavix::ListSearch search = tavix::SearchList(&source, MemorySource::Read, "ExeName", "A.exe");
    EXPECT_EQ(search.result, SearchResult::kFound);
    ASSERT_NE(search.entry, nullptr);
    EXPECT_EQ(search.line_number, 0u) << "lines are counted only when asked";
    EXPECT_STREQ(tavix::FindValue(search.entry.get(), "ExeName"), "A.exe");
}

}  // namespace
