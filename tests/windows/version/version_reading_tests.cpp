// The core's reading of a file's version resource gives what the platform's
// three calls give (GetFileVersionInfoSizeW, GetFileVersionInfoW into a block
// of that size, VerQueryValueW for the root), on real PE files of every kind:
// the fixtures, the list tool, the library, a version block larger than any
// fixed room for it, files without a resource or not PE files at all, and
// every program and library in the system folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/windows/owned_handle.h"
#include "case_name.h"
#include "check/windows/identity.h"
#include "check_support.h"
#include "temp_folder.h"

namespace tavix::test {
namespace {

using Version = std::optional<uint64_t>;

// The fixed file information's file version, as the platform's three calls read it.
Version ThreeCallReading(const std::wstring &path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> block(size);
    void *value = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()) ||
        !VerQueryValueW(block.data(), L"\\", &value, &length) || value == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    return static_cast<uint64_t>(fixed->dwFileVersionMS) << 32 | fixed->dwFileVersionLS;
}

Version CoreReading(const std::wstring &path) {
    uint64_t version = 0;
    if (!tavix::ReadVersionResource(path.c_str(), &version)) return std::nullopt;
    return version;
}

std::string Show(const Version &version) { return version ? Hex(*version) : "none"; }

std::string Narrow(const std::wstring &text) { return std::string(text.begin(), text.end()); }

constexpr uint64_t kAnyVersion = 0;  // a version is there; which one is not known here

struct ReadingCase {
    const char *name;
    std::wstring (*path)();
    bool has_version;
    uint64_t version;  // when it has one, unless kAnyVersion
};

void PrintTo(const ReadingCase &c, std::ostream *os) { *os << c.name; }

std::wstring LargeVersionBlock() { return WindowsPathOf(TAVIX_LARGE_VERSION_BLOCK); }
std::wstring ListTool() { return WindowsPathOf(TAVIX_LIST_TOOL); }

// Files that the build does not make, written into one folder for the suite.
class Readings : public ::testing::TestWithParam<ReadingCase> {
public:
    static std::wstring NotAProgram() { return folder_->File(L"NotAProgram.exe"); }
    static std::wstring Empty() { return folder_->File(L"Empty.exe"); }
    static std::wstring Missing() { return folder_->File(L"Missing.exe"); }
    static std::wstring Folder() { return folder_->File(L"Folder.exe"); }
    static std::wstring HeldAlone() { return folder_->File(L"HeldAlone.exe"); }

protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder();
        folder_->Write(L"NotAProgram.exe", "MZ, and then no more of a program than this.\r\n");
        folder_->Write(L"Empty.exe", "");
        CreateDirectoryW(Folder().c_str(), nullptr);
        CopyFileW(VersionedProgram().c_str(), HeldAlone().c_str(), FALSE);
        holder_ = new OwnedHandle(
            CreateFileW(HeldAlone().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    }
    static void TearDownTestSuite() {
        delete holder_;
        holder_ = nullptr;
        delete folder_;
        folder_ = nullptr;
    }

private:
    static inline TempFolder *folder_ = nullptr;
    static inline OwnedHandle *holder_ = nullptr;
};

TEST_P(Readings, AgreeWithTheThreeCalls) {
    const ReadingCase &c = GetParam();
    const std::wstring path = c.path();
    const Version three = ThreeCallReading(path);
    const Version core = CoreReading(path);
    EXPECT_EQ(Show(core), Show(three)) << "the core's reading differs from the three calls";
    EXPECT_EQ(three.has_value(), c.has_version) << "the file is not what the case says";
    if (c.has_version && c.version != kAnyVersion) {
        EXPECT_EQ(Show(core), Hex(c.version));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Readings,
    ::testing::Values(
        ReadingCase{"versioned", &VersionedProgram, true, kVersionedFileVersion},
        ReadingCase{"all_ones", &AllOnesProgram, true, 0xFFFFFFFFFFFFFFFF},
        ReadingCase{"dll", &PluginLibrary, true, kPluginFileVersion},
        ReadingCase{"hand_written_block", &WholeFixedInfoProgram, true, kVersionedFileVersion},
        ReadingCase{"fixed_info_too_short", &ShortFixedInfoProgram, false, 0},
        ReadingCase{"larger_than_any_room", &LargeVersionBlock, true, 0x0003000100040001},
        ReadingCase{"list_tool", &ListTool, true, kAnyVersion},
        ReadingCase{"library", &BuiltLibraryPath, true, kAnyVersion},
        ReadingCase{"no_version_resource", &UnversionedProgram, false, 0},
        ReadingCase{"not_a_pe_file", &Readings::NotAProgram, false, 0},
        ReadingCase{"empty_file", &Readings::Empty, false, 0},
        ReadingCase{"missing_file", &Readings::Missing, false, 0},
        ReadingCase{"folder", &Readings::Folder, false, 0},
        ReadingCase{"held_alone", &Readings::HeldAlone, false, 0}),
    CaseName());

// The large block is what it stands for: larger than 16 KiB, well past any
// room of a few KiB that a reader may give it.
TEST(LargeVersionBlock, IsLargerThanSixteenKiB) {
    DWORD handle = 0;
    EXPECT_GT(GetFileVersionInfoSizeW(LargeVersionBlock().c_str(), &handle), 16u * 1024u);
}

// Every program and library in the system folder, where the test can reach
// it: the same version, or none in both readings.
TEST(SystemFiles, AgreeWithTheThreeCalls) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) GTEST_SKIP() << "no system folder";
    size_t files = 0;
    size_t versioned = 0;
    for (const wchar_t *pattern : {L"\\*.dll", L"\\*.exe"}) {
        WIN32_FIND_DATAW found;
        const OwnedFindHandle search(FindFirstFileW((std::wstring(folder) + pattern).c_str(), &found));
        if (!search) continue;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            const std::wstring path = std::wstring(folder) + L"\\" + found.cFileName;
            const Version three = ThreeCallReading(path);
            EXPECT_EQ(Show(CoreReading(path)), Show(three)) << Narrow(path);
            ++files;
            if (three) ++versioned;
        } while (FindNextFileW(search.get(), &found));
    }
    if (files == 0) GTEST_SKIP() << "no file in the system folder could be reached";
    std::printf("%zu system files read, %zu with a version\n", files, versioned);
    EXPECT_GT(versioned, 0u) << "no system file had a version: the comparison showed nothing";
}

}  // namespace
}  // namespace tavix::test
