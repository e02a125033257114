// The compatible range of an entry held to the decision itself: for every
// pair of bounds in the table, at every edge of the range, the range contains
// a version exactly when DecideCompatibility answers compatible for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/compatible_range.h"
#include "check/decision.h"
#include "check/version_text.h"
#include "list/entry.h"

namespace {

constexpr uint64_t kAllOnes = UINT64_MAX;

// The decision's steps for one deciding line, with the version given.
class OneLineSteps final : public tavix::CheckSteps {
public:
    explicit OneLineSteps(std::string line) : line_(std::move(line)) {}
    uint64_t ReadVersion() override { return kAllOnes; }
    tavix::OwnedString FormName() override {
        tavix::OwnedString name(static_cast<char *>(std::malloc(6)));
        std::memcpy(name.get(), "A.exe", 6);
        return name;
    }
    tavix::ListSearch SearchByName(const char *) override {
        tavix::ListSearch search;
        search.result = tavix::SearchResult::kFound;
        search.entry.reset(tavix::ParseEntry(line_.c_str()));
        search.line_number = 1;
        return search;
    }

private:
    std::string line_;
};

// Bounds as the list may write them: each edge, one off each edge, 0, all
// ones and all ones but one, and texts that read otherwise than they look
// (no digits, a sign, more than 64 bits, white space, characters after).
const char *const kBounds[] = {
    nullptr, "0", "1", "0001000200000000", "00010001FFFFFFFF", "0001000200000001", "FFFFFFFFFFFFFFFE",
    "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFD", "x", "", "0x", "-1", "-0001000000000000", "10000000000000000",
    " 5", "5 junk", "1.2.0.0",
};

TEST(CompatibleRange, AgreesWithTheDecisionAtEveryEdge) {
    for (const char *lowest : kBounds) {
        for (const char *highest : kBounds) {
            std::string line = "ExeName;A.exe";
            if (lowest != nullptr) line += std::string(";MinVersion;") + lowest;
            if (highest != nullptr) line += std::string(";MaxVersion;") + highest;
            SCOPED_TRACE(line);
            const tavix::OwnedEntry entry(tavix::ParseEntry(line.c_str()));
            ASSERT_TRUE(entry);
            const tavix::CompatibleRange range = tavix::CompatibleRangeOf(entry.get());
            EXPECT_EQ(range, tavix::CompatibleRangeOf(lowest, highest));

            // Every version the decision judges (all ones it reads from the
            // file instead) at each bound, one below and one above it.
            std::set<uint64_t> versions{0, 1, tavix::kHighestJudged, tavix::kHighestJudged - 1};
            for (const char *bound : {lowest, highest}) {
                if (bound == nullptr) continue;
                const uint64_t edge = tavix::ParseVersionText(bound);
                for (const uint64_t version : {edge - 1, edge, edge + 1}) versions.insert(version);
            }
            // A range that is not empty holds its own edges, and never the
            // version all ones, which is never judged.
            EXPECT_LE(range.highest, tavix::kHighestJudged);
            if (!range.empty) versions.insert({range.lowest, range.highest});
            versions.erase(kAllOnes);
            for (const uint64_t version : versions) {
                OneLineSteps steps(line);
                const tavix::Verdict verdict = tavix::DecideCompatibility(version, steps);
                EXPECT_EQ(range.Contains(version), verdict.compatible) << "version " << std::hex << version;
            }
        }
    }
}

// Two ranges give the same answers exactly when every version at or beside
// an edge of either gets the same answer from both: bounds written otherwise,
// and two empty ranges of other edges, give the same answers.
TEST(CompatibleRange, SameAnswersWhenEveryVersionAgrees) {
    std::vector<tavix::CompatibleRange> ranges;
    for (const char *lowest : kBounds) {
        for (const char *highest : kBounds) ranges.push_back(tavix::CompatibleRangeOf(lowest, highest));
    }
    for (const tavix::CompatibleRange &a : ranges) {
        for (const tavix::CompatibleRange &b : ranges) {
            std::set<uint64_t> versions{0, tavix::kHighestJudged};
            for (const uint64_t edge : {a.lowest, a.highest, b.lowest, b.highest}) {
                for (const uint64_t version : {edge - 1, edge, edge + 1}) {
                    if (version <= tavix::kHighestJudged) versions.insert(version);
                }
            }
            bool agree = true;
            for (const uint64_t version : versions) agree = agree && a.Contains(version) == b.Contains(version);
            EXPECT_EQ(a.SameAnswers(b), agree)
                << std::hex << a.lowest << "-" << a.highest << (a.empty ? " empty" : "") << " against " << b.lowest
                << "-" << b.highest << (b.empty ? " empty" : "");
        }
    }
    EXPECT_TRUE(
        tavix::CompatibleRangeOf(nullptr, nullptr).SameAnswers(tavix::CompatibleRangeOf("0", "FFFFFFFFFFFFFFFF")));
    EXPECT_TRUE(tavix::CompatibleRangeOf("2", "1").SameAnswers(tavix::CompatibleRangeOf("3", "2")));
}

// A version against one bound as the range reads it: below it (-1), at it
// (0) or above it (1), compared unsigned, the bound itself included.
struct EdgeCase {
    uint64_t version;
    const char *bound;
    int side;
};

const EdgeCase kEdges[] = {
    {0x0001000200000000, "0001000200000000", 0},  // bounds are inclusive
    {0x0001000200000000 - 1, "0001000200000000", -1},
    {0x0001000200000000 + 1, "0001000200000000", 1},
    {0x00010005FFFFFFFF, "0x00010005ffffffff", 0},
    {0x0001000600000000, "0x00010005ffffffff", 1},
    {0x0001000200000000, "  0X1000200000000 beta", 0},
    {0, "", 0},
    {1, "", 1},
    {0, "none", 0},
    {5, "none", 1},
    {0, "-1", -1},
    {kAllOnes - 1, "FFFFFFFFFFFFFFFF", -1},
    {kAllOnes, "ffffffffffffffff", 0},
    {kAllOnes, "1ffffffffffffffff", 0},
    {0x8000000000000000, "7fffffffffffffff", 1},  // compared unsigned
    {0x7FFFFFFFFFFFFFFF, "8000000000000000", -1},
};

TEST(CompatibleRange, ABoundReadsUnsignedAndIsIncluded) {
    for (const EdgeCase &c : kEdges) {
        SCOPED_TRACE(std::string("bound \"") + c.bound + "\" version " + std::to_string(c.version));
        const tavix::CompatibleRange from = tavix::CompatibleRangeOf(c.bound, nullptr);
        const int side = c.version < from.lowest ? -1 : c.version > from.lowest ? 1 : 0;
        EXPECT_EQ(side, c.side);
        // A version that is judged lies in the range from the bound on when it
        // is not below it, and in the range up to the bound when not above it.
        if (c.version > tavix::kHighestJudged) continue;
        EXPECT_EQ(from.Contains(c.version), c.side >= 0);
        EXPECT_EQ(tavix::CompatibleRangeOf(nullptr, c.bound).Contains(c.version), c.side <= 0);
    }
}

// Not listed: every version judged is compatible.
TEST(CompatibleRange, NoEntryIsEveryVersion) {
    const tavix::CompatibleRange range = tavix::CompatibleRangeOf(nullptr);
    EXPECT_FALSE(range.empty);
    EXPECT_EQ(range.lowest, 0u);
    EXPECT_EQ(range.highest, tavix::kHighestJudged);
    EXPECT_EQ(range, tavix::CompatibleRangeOf(nullptr, nullptr));
}

// "MinVersion" above "MaxVersion", and a lowest bound of all ones, which no
// judged version reaches: no version is compatible.
TEST(CompatibleRange, MinAboveMaxIsEmpty) {
    EXPECT_TRUE(tavix::CompatibleRangeOf("0002000000000000", "0001000000000000").empty);
    EXPECT_TRUE(tavix::CompatibleRangeOf("FFFFFFFFFFFFFFFF", nullptr).empty);
    EXPECT_TRUE(tavix::CompatibleRangeOf("FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF").empty);
    EXPECT_FALSE(tavix::CompatibleRangeOf("FFFFFFFFFFFFFFFE", nullptr).empty);
    EXPECT_FALSE(tavix::CompatibleRangeOf("0001000000000000", "0001000000000000").empty);
}

}  // namespace
