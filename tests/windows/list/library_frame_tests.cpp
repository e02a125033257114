// The library as a host sees it: its exported constant, the ownership of what
// it hands out, its load and thread notifications, and calls whose
// allocations fail.
#include <gtest/gtest.h>

#include <thread>

#include "case_name.h"
#include "entry_pairs.h"
#include "library_copy.h"
#include "temp_folder.h"

namespace tavix::test {
namespace {

class LibraryFrame : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library_.loaded()); }
    void ExpectNothingLeft() {
        const RuntimeLedger ledger = Ledger();
        EXPECT_EQ(ledger.live_blocks, 0u);
        EXPECT_EQ(ledger.open_files, 0u);
        EXPECT_EQ(ledger.foreign_releases, 0u);
    }
    TempFolder folder_;
    LibraryCopy library_{folder_.path()};
    const Exports &api_ = library_.api();
};

TEST_F(LibraryFrame, ExportedConstantHasAllBitsSet) {
    EXPECT_EQ(*api_.FILE_VERSION_NUMBER, UINT64_MAX);
    EXPECT_EQ(*api_.FILE_VERSION_NUMBER, TAVIXVERSIONS_FILE_VERSION_NUMBER);
}

TEST_F(LibraryFrame, NullEntriesAndArgumentsAreHarmless) {
    api_.BlacklistEntry_Free(nullptr);
    EXPECT_EQ(api_.BlacklistEntry_ValueForKey(nullptr, "ExeName"), nullptr);
    library_.WriteList("ExeName;A.exe\n");
    EXPECT_EQ(api_.BlacklistEntryForKeyWithValue(nullptr, "A.exe"), nullptr);
    EXPECT_EQ(api_.BlacklistEntryForKeyWithValue("ExeName", nullptr), nullptr);
    ExpectNothingLeft();
}

TEST_F(LibraryFrame, ValueForKeyGivesTheEntrysOwnString) {
    library_.WriteList("ExeName;A.exe;MinVersion;1;MinVersion;2\n");
    tavix::Entry owner = tavix::find_entry(api_, "ExeName", "A.exe");
    const BlacklistEntry *entry = owner.get();
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->count, 3);
    EXPECT_EQ(api_.BlacklistEntry_ValueForKey(entry, "MinVersion"), entry->values[1]);
    EXPECT_EQ(api_.BlacklistEntry_ValueForKey(entry, "ExeName"), entry->values[0]);
    EXPECT_EQ(api_.BlacklistEntry_ValueForKey(entry, "A.exe"), nullptr);  // only keys are compared
    EXPECT_EQ(api_.BlacklistEntry_ValueForKey(entry, "MaxVersion"), nullptr);
    // The record, its arrays and every string are blocks of the library's own heap.
    EXPECT_TRUE(IsLiveBlock(entry));
    EXPECT_TRUE(IsLiveBlock(entry->keys));
    EXPECT_TRUE(IsLiveBlock(entry->values));
    EXPECT_TRUE(IsLiveBlock(entry->values[1]));
    EXPECT_EQ(Ledger().live_blocks, 1u + 2u + 6u);
    owner.reset();
    ExpectNothingLeft();
}

TEST_F(LibraryFrame, ThreadAndUnloadNotificationsKeepItWorking) {
    library_.WriteList("ExeName;A.exe\n");
    // A thread that starts and ends sends the thread notifications.
    bool found_in_thread = false;
    std::thread([&] { found_in_thread = static_cast<bool>(tavix::find_entry(api_, "ExeName", "A.exe")); }).join();
    EXPECT_TRUE(found_in_thread);
    EXPECT_NE(tavix::find_entry(api_, "ExeName", "A.exe").get(), nullptr);

    // A second copy loads and unloads on its own.
    TempFolder other;
    HMODULE second = nullptr;
    {
        LibraryCopy copy(other.path());
        ASSERT_TRUE(copy.loaded());
        second = copy.module();
    }
    wchar_t name[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameW(second, name, MAX_PATH), 0u) << "the copy is still loaded";
    ExpectNothingLeft();
}

struct FailureCase {
    const char *name;
    std::string list;
    const char *value;
};

class AllocationFailure : public LibraryFrame, public ::testing::WithParamInterface<FailureCase> {};

// Each allocation of a call in turn fails: the call never crashes, gives either
// null or the whole entry, and leaves nothing allocated and no file open.
TEST_P(AllocationFailure, EveryFailedAllocationIsCleanedUp) {
    const FailureCase &c = GetParam();
    library_.WriteList(c.list);
    FailAllocation(-1);
    const Pairs expected = PairsOf(tavix::find_entry(api_, "ExeName", c.value).get());

    for (long long attempt = 0;; ++attempt) {
        FailAllocation(attempt);
        tavix::Entry entry = tavix::find_entry(api_, "ExeName", c.value);
        const size_t attempts = Ledger().allocation_attempts;
        FailAllocation(-1);
        if (entry) {
            EXPECT_EQ(PairsOf(entry.get()), expected) << "with allocation " << attempt << " failing";
        }
        if (static_cast<size_t>(attempt) < attempts) {
            EXPECT_EQ(entry.get(), nullptr) << "a failed allocation went unnoticed: " << attempt;
        }
        entry.reset();
        ExpectNothingLeft();
        if (static_cast<size_t>(attempt) >= attempts) break;  // no allocation was left to fail
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AllocationFailure,
    ::testing::Values(FailureCase{"match", "X;1\nExeName;A.exe;MinVersion;1;MaxVersion;2\n", "A.exe"},
                      FailureCase{"no_match", "X;1\nExeName;A.exe;MinVersion;1\n", "B.exe"},
                      FailureCase{"long_line", "ExeName;" + std::string(200000, 'y') + "\nExeName;A.exe\n", "A.exe"}),
    CaseName());

}  // namespace
}  // namespace tavix::test
