// The real DLL's check on programs whose version resources no resource
// compiler would write: it answers by the version that the platform's three
// calls read, also when the fixed file information lies past the first 4 KiB
// of the block, and a resource too short for its own header is no version,
// whatever the library's heap held before. Only a block whose fixed
// information ends past the first reading is read a second time.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "check_support.h"
#include "shared_library_suite.h"
#include "three_call_reading.h"

namespace tavix::test {
namespace {

constexpr uint64_t kAllOnes = 0xFFFFFFFFFFFFFFFF;

class CraftedVersions : public SharedLibrarySuite<CraftedProgram> {};

// Lists that turn the answer on the version read: with bounds just around the
// three calls' version, or with MaxVersion 0 when they read none, so that any
// version the library read instead answers 0.
TEST_P(CraftedVersions, AnswerByTheThreeCallsVersion) {
    const CraftedProgram &c = GetParam();
    const LibraryCopy &library = this->library();
    ASSERT_TRUE(library.loaded());
    const std::wstring path = CraftedPath(c);
    const std::string name = std::string(c.name) + ".exe";
    const Version three = ThreeCallReading(path);
    ASSERT_EQ(three.has_value(), c.has_version) << "the program is not what the case says";
    struct Asked {
        std::string list;
        int expected;
    };
    std::vector<Asked> asked;
    if (!three || *three == kAllOnes) {
        asked.push_back({Line(name, Max(0)), 1});
    } else {
        ASSERT_NE(*three, 0u) << "a version of 0 turns no bound";
        asked.push_back({Line(name, Max(*three - 1)), 0});
        asked.push_back({Line(name, Min(*three) + Max(*three)), 1});
        asked.push_back({Line(name, Min(*three + 1)), 0});
    }
    for (const Asked &a : asked) {
        library.WriteList(a.list);
        for (int call = 0; call < 3; ++call) {
            const RuntimeLedger before = Ledger();
            EXPECT_EQ(CheckByte(library, path.c_str(), kReadVersion), a.expected)
                << "list " << a.list << "call " << call;
            // One reading into a block of 4 KiB, unless the fixed information
            // ends past it: then the size query and a block of that size.
            const RuntimeLedger after = Ledger();
            EXPECT_EQ(after.version_size_queries - before.version_size_queries, c.past_first_reading ? 1u : 0u)
                << "size queries, list " << a.list;
            EXPECT_EQ(after.version_block_reads - before.version_block_reads, c.past_first_reading ? 2u : 1u)
                << "readings of the block, list " << a.list;
        }
        ExpectNothingLeft(a.list);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, CraftedVersions, ::testing::ValuesIn(kCraftedPrograms), CaseName());

class StaleBytes : public SharedLibrarySuite<int> {};

// A resource of two bytes: the platform writes those two and nothing more. A
// list of many lines, freed just before the version is read, leaves its text
// in the heap where the version block may be taken from; with MaxVersion 0,
// any version read from those bytes answers 0. Lists of several sizes and
// texts, so that the heap is left in several states.
TEST_F(StaleBytes, ResourceShorterThanItsHeaderIsNoVersion) {
    const LibraryCopy &library = this->library();
    ASSERT_TRUE(library.loaded());
    const std::wstring path = CraftedPath({"TwoBytes", false, 0});
    int wrong = 0;
    for (int lines : {1, 10, 100, 1000, 3000}) {
        // List text, and text with the words of a root's header in it.
        const std::string header("\x34\x00\x00\x00V\0S\0;\0", 10);
        for (const std::string &filler : {std::string("ExeName;Filler"), header + "ExeName;Filler"}) {
            std::string list;
            for (int i = 0; i < lines; ++i) {
                list += filler + std::to_string(i) + ".exe;MinVersion;0001000000000000\n";
            }
            list += Line("TwoBytes.exe", Max(0));
            library.WriteList(list);
            for (int call = 0; call < 20; ++call) {
                if (CheckByte(library, path.c_str(), kReadVersion) != 1) ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "calls read a version from bytes that the platform did not write";
    ExpectNothingLeft("the calls");
}

}  // namespace
}  // namespace tavix::test
