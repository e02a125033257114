// What the check leaves behind when its allocations fail one by one, and when
// many threads call it and the lookup on the same library at once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "check_support.h"
#include "shared_library_suite.h"
#include "entry_pairs.h"
#include "own_version.h"

namespace tavix::test {
namespace {

constexpr uint64_t kOwn = OWN_FILE_VERSION_PACKED;
constexpr uint64_t kV = kVersionedFileVersion;
constexpr char kOwnName[] = TAVIX_OWN_NAME;

std::wstring Viewer() { return L"C:\\Tools\\Viewer.exe"; }
// The name holds U+00E9, which takes two bytes in UTF-8, so its conversion is exercised too.
std::wstring Cafe() { return L"C:\\Apps\\Caf\u00E9.exe"; }

struct FailureCase {
    const char *name;
    // Called when the test runs, not while the cases are being built.
    std::wstring (*path)();  // null: the calling process
    uint64_t version;
    std::string list;
    int expected;
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

class AllocationFailure : public SharedLibrarySuite<FailureCase> {};

// Each allocation of the call in turn fails: the call never crashes, answers
// either 1 (compatible, as every failure does) or the right answer, and leaves
// no block allocated and no file open.
TEST_P(AllocationFailure, AnswersOneOrRightAndLeavesNothing) {
    const FailureCase &c = GetParam();
    const LibraryCopy &library = this->library();
    ASSERT_TRUE(library.loaded());
    library.WriteList(c.list);
    // Kept in a variable for the whole test, since argument points into it.
    const std::wstring path = c.path != nullptr ? c.path() : std::wstring();
    const wchar_t *argument = c.path != nullptr ? path.c_str() : nullptr;

    FailAllocation(-1);
    // Must hold before the loop, whose verdicts compare with c.expected; a wrong baseline would
    // make them meaningless.
    ASSERT_EQ(CheckByte(library, argument, c.version), c.expected) << "without any failing allocation";
    ExpectNothingLeft("the call without failures");

    // If the call makes three allocations, attempts 0, 1 and 2 fail one each. Attempt 3 finds a
    // count of 3, so nothing failed: the answer must then be exactly the expected one, and the
    // loop ends. This needs the count to cover the latest call only; a running total would stay
    // ahead of attempt and the loop would not end.
    for (long long attempt = 0;; ++attempt) {
        FailAllocation(attempt);
        const int answer = CheckByte(library, argument, c.version);
        // Read before the next FailAllocation, so that it still describes the call just made.
        const size_t attempts = Ledger().allocation_attempts;
        FailAllocation(-1);
        const std::string call = "the call with allocation " + std::to_string(attempt) + " failing";
        // The index starts at 0, so the failing allocation was reached only when the index is
        // below the count; the cast keeps its value, as it is never negative.
        if (static_cast<size_t>(attempt) < attempts) {
            EXPECT_TRUE(answer == 1 || answer == c.expected) << call << " answered " << answer;
        } else {
            EXPECT_EQ(answer, c.expected) << call << ", which it never made";
        }
        ExpectNothingLeft(call);
        if (static_cast<size_t>(attempt) >= attempts) break;  // no allocation was left to fail
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AllocationFailure,
    ::testing::Values(
        FailureCase{"given_version_excluded", &Viewer, kV, "X;1\nExeName;Viewer.exe;MaxVersion;0001000000000000\n", 0},
        FailureCase{"given_version_below_min", &Viewer, kV, "ExeName;Viewer.exe;MinVersion;0x0002000000000000\n", 0},
        FailureCase{"given_version_inside", &Viewer, kV,
                    "ExeName;Viewer.exe;MinVersion;0001000000000000;MaxVersion;0001FFFFFFFFFFFF\n", 1},
        FailureCase{"not_listed", &Viewer, kV, "ExeName;Other.exe;MaxVersion;0\n", 1},
        FailureCase{"name_beyond_ascii", &Cafe, kV, "ExeName;Caf\xC3\xA9.exe;MaxVersion;0\n", 0},
        FailureCase{"after_a_long_line", &Viewer, kV,
                    "ExeName;" + std::string(100000, 'y') + "\nExeName;Viewer.exe;MaxVersion;0\n", 0},
        FailureCase{"version_read_from_the_file", &VersionedProgram, kReadVersion,
                    "ExeName;Versioned.exe;MaxVersion;" + Hex(kV - 1) + "\n", 0},
        FailureCase{"version_read_from_a_dll", &PluginLibrary, kReadVersion,
                    "ExeName;Plugin.dll;MinVersion;" + Hex(kPluginFileVersion + 1) + "\n", 0},
        FailureCase{"no_version_resource", &UnversionedProgram, kReadVersion,
                    "ExeName;Unversioned.exe;MinVersion;1;MaxVersion;0\n", 1},
        FailureCase{"version_to_read_not_listed", &VersionedProgram, kReadVersion,
                    "ExeName;Other.exe;MaxVersion;0\n", 1},
        FailureCase{"version_to_read_without_bounds", &VersionedProgram, kReadVersion,
                    "ExeName;Versioned.exe;Vendor;Tavix\n", 1},
        FailureCase{"version_read_inside", &VersionedProgram, kReadVersion,
                    "ExeName;Versioned.exe;MinVersion;" + Hex(kV) + ";MaxVersion;" + Hex(kV) + "\n", 1},
        FailureCase{"own_version_read", nullptr, kReadVersion,
                    "ExeName;" + std::string(kOwnName) + ";MinVersion;" + Hex(kOwn + 1) + "\n", 0},
        FailureCase{"own_name_with_given_version", nullptr, kOwn + 1,
                    "ExeName;" + std::string(kOwnName) + ";MaxVersion;" + Hex(kOwn) + "\n", 0}),
    CaseName());

// The block that holds the version information comes from the library's
// counted heap, so the ledger sees it being released.
TEST(VersionBlock, IsTakenFromTheLibrarysHeapAndReleased) {
    LibraryInTempFolder shared;
    const LibraryCopy &library = shared.library;
    ASSERT_TRUE(library.loaded());
    library.WriteList("ExeName;Versioned.exe;MaxVersion;" + Hex(kV - 1) + "\n");
    FailAllocation(-1);
    // kV is the version the file itself carries, so both calls choose the same line and answer 0;
    // only the reading differs.
    EXPECT_EQ(CheckByte(library, VersionedProgram().c_str(), kV), 0);
    const size_t given = Ledger().allocation_attempts;
    FailAllocation(-1);
    EXPECT_EQ(CheckByte(library, VersionedProgram().c_str(), kReadVersion), 0);
    const size_t read = Ledger().allocation_attempts;
    EXPECT_GT(read, given) << "reading the version took no block of its own";
    ExpectNothingLeft("reading the version");
}

// Threads call the check, on given and read versions, and the lookup at the
// same time on one library copy; every answer is right and nothing is left.
TEST(Threads, CheckAndLookupAtOnceOnOneLibrary) {
    LibraryInTempFolder shared;
    const LibraryCopy &library = shared.library;
    ASSERT_TRUE(library.loaded());
    const std::string own = Hex(kOwn);
    // The last line has kOwn as both bounds, so the own version read answers 1 and kOwn + 1
    // answers 0.
    library.WriteList("ExeName;Viewer.exe;MinVersion;0001000000000000;MaxVersion;0001FFFFFFFFFFFF\n"
                      "ExeName;Versioned.exe;MaxVersion;" + Hex(kV - 1) + "\n"
                      "ExeName;" + std::string(kOwnName) + ";MinVersion;" + own + ";MaxVersion;" + own + "\n");
    const Pairs viewer_line{{"ExeName", "Viewer.exe"}, {"MinVersion", "0001000000000000"}, {"MaxVersion", "0001FFFFFFFFFFFF"}};
    // Built once before the threads start; they share the character pointers and only read them.
    const std::wstring viewer = Viewer();
    const std::wstring versioned = VersionedProgram();
    FailAllocation(-1);

    constexpr int kThreads = 8;
    constexpr int kCallsEach = 300;
    std::atomic<int> wrong{0};
    std::mutex first_wrong_guard;
    std::string first_wrong;
    // fetch_add gives the count before the addition, so just one thread sees 0 and stores its
    // text; later ones only count.
    auto note_wrong = [&](const std::string &what) {
        if (wrong.fetch_add(1) == 0) {
            std::lock_guard lock(first_wrong_guard);
            first_wrong = what;
        }
    };
    auto check = [&](const char *what, const wchar_t *path, uint64_t version, int expected) {
        const int answer = CheckByte(library, path, version);
        if (answer != expected) note_wrong(std::string(what) + " answered " + std::to_string(answer));
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because it changes while earlier threads run; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCallsEach; ++i) {
                // The offset t spreads the work: at the same i, threads 0 to 6 make seven
                // different calls, and thread 7 makes the same one as thread 0.
                switch ((i + t) % 7) {
                    case 0: check("Viewer.exe inside", viewer.c_str(), kV, 1); break;
                    case 1: check("Viewer.exe above", viewer.c_str(), 0x0002000000000000, 0); break;
                    case 2: check("Versioned.exe read", versioned.c_str(), kReadVersion, 0); break;
                    case 3: check("own version read", nullptr, kReadVersion, 1); break;
                    case 4: check("own name above", nullptr, kOwn + 1, 0); break;
                    // The braces end the life of entry within this case; without them the jump to
                    // default would cross its initialization, which does not compile.
                    case 5: {
                        const tavix::Entry entry = tavix::find_entry(library.api(), "ExeName", "Viewer.exe");
                        if (PairsOf(entry.get()) != viewer_line) note_wrong("the lookup of Viewer.exe");
                        break;
                    }
                    default: {
                        if (tavix::find_entry(library.api(), "ExeName", "Absent.exe")) {
                            note_wrong("the lookup of Absent.exe found an entry");
                        }
                        break;
                    }
                }
            }
        });
    }
    // The threads must end before wrong, first_wrong and the ledger are read: first_wrong is read
    // without the lock, and a call still running may hold blocks.
    for (std::thread &thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0) << "first wrong answer: " << first_wrong;
    ExpectNothingLeft("the threads");
}

}  // namespace
}  // namespace tavix::test
