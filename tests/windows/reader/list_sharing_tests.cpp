// The list while others hold it: a handle that holds it alone is waited out
// for a moment and no longer; one that shares reading, even a writer's, is
// not in the way; a missing or unreadable list is not waited for;
// another process may open it for deletion while hosts search it; and a list
// replaced by rename again and again is found by every lookup.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "base/windows/owned_handle.h"
#include "case_name.h"
#include "child_process.h"
#include "library_copy.h"
#include "temp_folder.h"

namespace tavix::test {
namespace {

constexpr char kList[] = "ExeName;Other.exe\r\nExeName;Viewer.exe;MinVersion;0002000000000000\r\n";

double SecondsSince(const LARGE_INTEGER &start) {
    LARGE_INTEGER now, rate;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&rate);
    return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(rate.QuadPart);
}

// Whether the lookup finds Viewer.exe, and how long it took.
bool FindsViewer(const LibraryCopy &library, double *seconds = nullptr) {
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    const bool found = static_cast<bool>(find_entry(library.api(), "ExeName", "Viewer.exe"));
    if (seconds != nullptr) *seconds = SecondsSince(start);
    return found;
}

// The list opened with no sharing at all, as a writer that wants it alone does.
HANDLE HoldAlone(const std::wstring &path) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// No handle of the library is left on the list: only then can it be held alone.
void ExpectListClosed(const LibraryCopy &library) {
    const OwnedHandle alone(HoldAlone(library.ListPath()));
    EXPECT_NE(alone.get(), INVALID_HANDLE_VALUE) << "the list is still open, error " << GetLastError();
}

// A library copy of the test's own with the list beside it; `Base`: a
// test or a table's test.
template <typename Base>
class WithList : public Base {
protected:
    void SetUp() override {
        ASSERT_TRUE(copy_.library.loaded());
        library().WriteList(kList);
    }
    const LibraryCopy &library() const { return copy_.library; }

private:
    LibraryInTempFolder copy_;
};

using ListSharing = WithList<::testing::Test>;

// Runs `call` while another handle holds the list alone and lets go after
// 40 ms. Whether the holder let go before the call returned, and what the call
// gave; nothing when the machine was too busy to let go within 80 ms, well
// inside the wait of about 100 ms, so that the run says nothing.
template <typename Call>
std::optional<std::pair<bool, bool>> WhileHeldBriefly(const LibraryCopy &library, Call call) {
    const HANDLE holder = HoldAlone(library.ListPath());
    if (holder == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot hold the list, error " << GetLastError();
        return std::nullopt;
    }
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    std::atomic<bool> letting_go{false};
    double released_after = 0;
    std::thread release([&] {
        Sleep(40);
        letting_go = true;
        CloseHandle(holder);
        // Measured once the handle is closed: a busy machine may take long
        // over the close itself.
        released_after = SecondsSince(start);
    });
    const bool answer = call();
    const bool waited_for_it = letting_go.load();
    release.join();
    if (released_after > 0.08) return std::nullopt;
    return std::make_pair(waited_for_it, answer);
}

// Held alone for 40 ms: the lookup waits and finds the line, and the check
// waits in the same way (Viewer.exe 1.0 is below its MinVersion). A run in
// which the machine was too busy is tried again.
TEST_F(ListSharing, ABriefHolderIsWaitedOut) {
    const auto lookup = [&] { return FindsViewer(library()); };
    const auto check = [&] {
        return !library().api().CheckCompatibilityOfApplication(L"C:\\Tools\\Viewer.exe", 0x0001000000000000ULL);
    };
    for (const auto &[what, call] : {std::pair<const char *, std::function<bool()>>{"the lookup", lookup},
                                     std::pair<const char *, std::function<bool()>>{"the check", check}}) {
        std::optional<std::pair<bool, bool>> run;
        for (int attempt = 0; attempt < 5 && !run; ++attempt) run = WhileHeldBriefly(library(), call);
        ASSERT_TRUE(run) << "the machine never let the holder go within 80 ms";
        EXPECT_TRUE(run->first) << what << " answered before the holder let go";
        EXPECT_TRUE(run->second) << what << " did not find the line";
    }
    ExpectListClosed(library());
}

struct Holder {
    const char *name;
    DWORD access;
    DWORD share;
};

void PrintTo(const Holder &holder, std::ostream *os) { *os << holder.name; }

using HeldShared = WithList<::testing::TestWithParam<Holder>>;

// Another process keeps the list open, sharing reading (an editor, a sync
// agent): the lookup and the check answer from the list, as without it
// (Viewer.exe 1.0 is below its MinVersion), however often they are asked.
TEST_P(HeldShared, TheListIsReadAsItIs) {
    const Holder &holder = this->GetParam();
    {
        const OwnedHandle held(CreateFileW(library().ListPath().c_str(), holder.access, holder.share, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held) << "cannot hold the list, error " << GetLastError();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(FindsViewer(library())) << "the lookup did not find the line, call " << i;
            EXPECT_FALSE(
                library().api().CheckCompatibilityOfApplication(L"C:\\Tools\\Viewer.exe", 0x0001000000000000ULL))
                << "the check answered compatible, call " << i;
            EXPECT_TRUE(
                library().api().CheckCompatibilityOfApplication(L"C:\\Tools\\Viewer.exe", 0x0002000000000000ULL))
                << "the check answered incompatible for a version inside, call " << i;
        }
    }
    ExpectListClosed(library());
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldShared,
    ::testing::Values(Holder{"reader_sharing_reading", GENERIC_READ, FILE_SHARE_READ},
                      Holder{"writer_sharing_reading", GENERIC_WRITE, FILE_SHARE_READ},
                      Holder{"writer_sharing_everything", GENERIC_READ | GENERIC_WRITE | DELETE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}),
    CaseName());

// Held alone far longer than the wait (3 s): the lookup gives up within its
// bound, answers as for a list that cannot be opened, and the check says
// compatible.
TEST_F(ListSharing, ALongHolderIsNotWaitedForLong) {
    const HANDLE holder = HoldAlone(library().ListPath());
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::atomic<bool> released{false};
    std::thread release([&] {
        Sleep(3000);
        released = true;
        CloseHandle(holder);
    });
    double seconds = 0;
    const bool found = FindsViewer(library(), &seconds);
    const bool compatible =
        library().api().CheckCompatibilityOfApplication(L"C:\\Tools\\Viewer.exe", 0x0001000000000000ULL);
    const bool gave_up_first = !released.load();
    release.join();
    EXPECT_FALSE(found);
    EXPECT_TRUE(compatible);
    EXPECT_TRUE(gave_up_first) << "the lookup waited for the holder";
    // It did wait a while (about 100 ms), and far less than the holder held.
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 1.5);
    ExpectListClosed(library());
}

// A missing list, and a list that is no file (a folder of that name: access
// denied), answer at once: the median of a few lookups stays far below the
// wait for a held list.
TEST_F(ListSharing, NoListIsNotWaitedFor) {
    const auto median_lookup = [&] {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            double seconds = 0;
            EXPECT_FALSE(FindsViewer(library(), &seconds));
            times.push_back(seconds);
        }
        std::nth_element(times.begin(), times.begin() + 2, times.end());
        return times[2];
    };
    library().RemoveList();
    EXPECT_LT(median_lookup(), 0.05) << "a missing list was waited for";
    ASSERT_TRUE(CreateDirectoryW(library().ListPath().c_str(), nullptr));
    EXPECT_LT(median_lookup(), 0.05) << "a list that cannot be opened for reading was waited for";
    RemoveDirectoryW(library().ListPath().c_str());
}

// Four host threads searching until told to stop, each with `pause` ms
// between its lookups (0: back to back).
class Searchers {
public:
    explicit Searchers(const LibraryCopy &library, DWORD pause = 0) {
        for (int i = 0; i < 4; ++i) {
            threads_.emplace_back([this, &library, pause] {
                while (!stop_) {
                    ++(FindsViewer(library) ? found_ : missed_);
                    if (pause != 0) Sleep(pause);
                }
            });
        }
    }
    ~Searchers() { Stop(); }
    void Stop() {
        stop_ = true;
        for (std::thread &thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }
    size_t found() const { return found_; }
    size_t missed() const { return missed_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<size_t> found_{0};
    std::atomic<size_t> missed_{0};
    std::vector<std::thread> threads_;
};

// Another process opens the list for deletion 2,000 times while four threads
// search it: never refused with a sharing violation.
TEST_F(ListSharing, AnotherProcessMayOpenItForDeletion) {
    std::wstring command = L"\"" + WindowsPathOf(TAVIX_DELETE_OPENER) + L"\" \"" + library().ListPath() + L"\" 2000";
    Searchers searchers(library());
    const unsigned long status = RunProgram(command);
    searchers.Stop();
    EXPECT_EQ(status, 0u) << (status == 1 ? "an open for deletion was refused with a sharing violation"
                                          : "the other process failed otherwise");
    EXPECT_GT(searchers.found(), 0u);
    EXPECT_EQ(searchers.missed(), 0u);
    ExpectListClosed(library());
}

// The list replaced by rename 200 times, as a keeper replaces it, while four
// threads look up a line that both lists hold: every lookup finds the line.
// Wine refuses a rename over a file that anyone holds open, whatever it
// shares, so each rename is tried again until it goes through, as the
// keeper's is, and the hosts pause a millisecond between lookups so that it
// can; the opens that meet a rename in progress are what is tested.
TEST_F(ListSharing, EveryLookupFindsALineThatEveryReplacementHolds) {
    const std::string lists[] = {kList, "ExeName;Viewer.exe;MaxVersion;0003000000000000\n"};
    const std::wstring next = library().ListPath() + L".next";
    Searchers searchers(library(), 1);
    int replaced = 0;
    size_t refused = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(WriteFileBytes(next, lists[i % 2]));
        const ULONGLONG give_up = GetTickCount64() + 5000;
        while (!MoveFileExW(next.c_str(), library().ListPath().c_str(), MOVEFILE_REPLACE_EXISTING) &&
               GetTickCount64() < give_up) {
            ++refused;
            Sleep(0);
        }
        if (GetFileAttributesW(next.c_str()) == INVALID_FILE_ATTRIBUTES) ++replaced;
    }
    DeleteFileW(next.c_str());
    searchers.Stop();
    EXPECT_EQ(replaced, 200) << "renames over the list did not go through within 5 s";
    EXPECT_GT(searchers.found(), 0u);
    EXPECT_EQ(searchers.missed(), 0u) << "lookups did not find a line that every list holds";
    std::printf("%d replacements, %zu refused renames tried again, %zu lookups\n", replaced, refused,
                searchers.found() + searchers.missed());
    ExpectListClosed(library());
}

}  // namespace
}  // namespace tavix::test
