// The version that the check judges: given by the caller, or read from the
// file version of the executable's version resource (never its product
// version). An executable without a version to read answers 1 whatever its
// line says; a null path means the calling process, this test program.
#include <gtest/gtest.h>

#include <winternl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "case_name.h"
#include "check_support.h"
#include "own_version.h"
#include "shared_library_suite.h"

#define TAVIX_WIDEN2(text) L##text
#define TAVIX_WIDEN(text) TAVIX_WIDEN2(text)
#define TAVIX_OWN_NAME_W TAVIX_WIDEN(TAVIX_OWN_NAME)

namespace tavix::test {
namespace {

constexpr uint64_t kOwn = OWN_FILE_VERSION_PACKED;  // 7.1.3.2
constexpr uint64_t kOwnProduct = OWN_PRODUCT_VERSION_PACKED;  // 8.0.0.0
constexpr uint64_t kV = kVersionedFileVersion;
constexpr char kOwnName[] = TAVIX_OWN_NAME;

// What the path of a case names.
enum class At {
    Own,            // null: this program
    Versioned,      // 1.2.3.4, product version 9.8.7.6
    AllOnes,        // 65535.65535.65535.65535
    Unversioned,    // no version resource
    Plugin,         // a DLL, 2.0.0.7
    NotAProgram,    // a text file
    Nothing,        // no file at all
    DeepVersioned,  // a copy of Versioned.exe at a path of more than 259 characters
    EmptyPath,
    WholeFixedInfo,  // a version block written out by hand, 1.2.3.4
    ShortFixedInfo,  // the same, its root value shorter than the fixed file information
};

// Bounds that no version can satisfy.
const std::string kExcludeAll = ";MinVersion;1;MaxVersion;0";

struct VersionCase {
    const char *name;
    At at;
    uint64_t version;
    std::string list;
    int expected;
};

void PrintTo(const VersionCase &c, std::ostream *os) { *os << c.name; }

class VersionOfApplication : public SharedLibrarySuite<VersionCase> {
protected:
    static void SetUpTestSuite() {
        SharedLibrarySuite::SetUpTestSuite();
        folder().Write(L"NotAProgram.exe", "This text stands where a program should be.\r\n");
        // Folders of 100 characters each, until the copy's path passes 259.
        std::wstring deep = folder().path();
        while (deep.size() + 15 <= 300) {
            deep += L"\\" + std::wstring(100, L'd');
            CreateDirectoryW(deep.c_str(), nullptr);
        }
        deep_ = new std::wstring(deep + L"\\Versioned.exe");
        CopyFileW(VersionedProgram().c_str(), deep_->c_str(), FALSE);
    }
    static void TearDownTestSuite() {
        DeleteFileW(deep_->c_str());
        delete deep_;
        deep_ = nullptr;
        SharedLibrarySuite::TearDownTestSuite();
    }

    static std::wstring PathOf(At at) {
        switch (at) {
            case At::Own: return {};
            case At::Versioned: return VersionedProgram();
            case At::AllOnes: return AllOnesProgram();
            case At::Unversioned: return UnversionedProgram();
            case At::Plugin: return PluginLibrary();
            case At::NotAProgram: return folder().File(L"NotAProgram.exe");
            case At::Nothing: return folder().File(L"Nothing.exe");
            case At::DeepVersioned: return *deep_;
            case At::EmptyPath: return {};
            case At::WholeFixedInfo: return WholeFixedInfoProgram();
            case At::ShortFixedInfo: return ShortFixedInfoProgram();
        }
        return {};
    }

    static inline std::wstring *deep_ = nullptr;
};

TEST_P(VersionOfApplication, DecidesTheAnswer) {
    const VersionCase &c = GetParam();
    const LibraryCopy &library = this->library();
    ASSERT_TRUE(library.loaded());
    const std::wstring path = PathOf(c.at);
    if (c.at == At::DeepVersioned) {
        ASSERT_GT(path.size(), 259u);
        ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the deep copy was not made";
    }
    if (c.at != At::Own && c.at != At::EmptyPath && c.at != At::Nothing) {
        ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the fixture is missing";
    }
    library.WriteList(c.list);
    EXPECT_EQ(CheckByte(library, c.at == At::Own ? nullptr : path.c_str(), c.version), c.expected);
    ExpectNothingLeft(c.name);
}

INSTANTIATE_TEST_SUITE_P(
    FromTheFile, VersionOfApplication,
    ::testing::Values(
        VersionCase{"file_version_at_both_bounds", At::Versioned, kReadVersion, Line("Versioned.exe", Min(kV) + Max(kV)), 1},
        VersionCase{"file_version_below_min", At::Versioned, kReadVersion, Line("Versioned.exe", Min(kV + 1)), 0},
        VersionCase{"file_version_above_max", At::Versioned, kReadVersion, Line("Versioned.exe", Max(kV - 1)), 0},
        // 9.8.7.6 would be above this bound and 1.2.3.4 is not.
        VersionCase{"product_version_is_not_read_for_max", At::Versioned, kReadVersion,
                    Line("Versioned.exe", Max(kVersionedProductVersion - 1)), 1},
        VersionCase{"product_version_is_not_read_for_min", At::Versioned, kReadVersion,
                    Line("Versioned.exe", Min(kVersionedProductVersion)), 0},
        VersionCase{"dll_file_version_above_max", At::Plugin, kReadVersion, Line("Plugin.dll", Max(kPluginFileVersion - 1)), 0},
        VersionCase{"dll_file_version_below_min", At::Plugin, kReadVersion, Line("Plugin.dll", Min(kPluginFileVersion + 1)), 0},
        VersionCase{"dll_file_version_at_both_bounds", At::Plugin, kReadVersion,
                    Line("Plugin.dll", Min(kPluginFileVersion) + Max(kPluginFileVersion)), 1},
        VersionCase{"path_longer_than_259_is_read_above_max", At::DeepVersioned, kReadVersion,
                    Line("Versioned.exe", Max(kV - 1)), 0},
        VersionCase{"path_longer_than_259_is_read_at_both_bounds", At::DeepVersioned, kReadVersion,
                    Line("Versioned.exe", Min(kV) + Max(kV)), 1},
        VersionCase{"hand_written_block_is_read", At::WholeFixedInfo, kReadVersion,
                    Line("WholeFixedInfo.exe", Max(kV - 1)), 0},
        VersionCase{"own_version_at_both_bounds", At::Own, kReadVersion, Line(kOwnName, Min(kOwn) + Max(kOwn)), 1},
        VersionCase{"own_version_below_min", At::Own, kReadVersion, Line(kOwnName, Min(kOwn + 1)), 0},
        VersionCase{"own_version_above_max", At::Own, kReadVersion, Line(kOwnName, Max(kOwn - 1)), 0},
        VersionCase{"own_product_version_is_not_read", At::Own, kReadVersion, Line(kOwnName, Max(kOwnProduct - 1)), 1}),
    CaseName());

// Nothing to read: compatible, however the line is bounded. The same lines
// with a version given show that the name is listed.
INSTANTIATE_TEST_SUITE_P(
    NoVersion, VersionOfApplication,
    ::testing::Values(
        VersionCase{"all_ones_is_no_version", At::AllOnes, kReadVersion, Line("AllOnes.exe", kExcludeAll), 1},
        VersionCase{"all_ones_listed", At::AllOnes, 1, Line("AllOnes.exe", kExcludeAll), 0},
        VersionCase{"no_version_resource", At::Unversioned, kReadVersion, Line("Unversioned.exe", kExcludeAll), 1},
        VersionCase{"no_version_resource_below_min", At::Unversioned, kReadVersion,
                    Line("Unversioned.exe", ";MinVersion;FFFFFFFFFFFFFFFE"), 1},
        VersionCase{"no_version_resource_listed", At::Unversioned, 1, Line("Unversioned.exe", kExcludeAll), 0},
        VersionCase{"not_a_program", At::NotAProgram, kReadVersion, Line("NotAProgram.exe", kExcludeAll), 1},
        VersionCase{"not_a_program_listed", At::NotAProgram, 1, Line("NotAProgram.exe", kExcludeAll), 0},
        // Only the length that the root block gives counts: nothing is read past it.
        VersionCase{"fixed_info_shorter_than_its_record", At::ShortFixedInfo, kReadVersion,
                    Line("ShortFixedInfo.exe", Max(kV - 1)), 1},
        VersionCase{"fixed_info_shorter_than_its_record_listed", At::ShortFixedInfo, kV,
                    Line("ShortFixedInfo.exe", Max(kV - 1)), 0},
        VersionCase{"path_to_nothing", At::Nothing, kReadVersion, Line("Nothing.exe", kExcludeAll), 1},
        VersionCase{"empty_path", At::EmptyPath, kReadVersion, "ExeName;" + kExcludeAll + "\n", 1},
        VersionCase{"empty_path_listed", At::EmptyPath, 1, "ExeName;" + kExcludeAll + "\n", 0}),
    CaseName());

// A version from the caller is judged as given: the file is not read for one.
INSTANTIATE_TEST_SUITE_P(
    Given, VersionOfApplication,
    ::testing::Values(
        VersionCase{"given_below_the_files_own", At::Versioned, kV - 1, Line("Versioned.exe", Min(kV)), 0},
        VersionCase{"given_above_the_files_own", At::Versioned, kV + 1, Line("Versioned.exe", Max(kV)), 0},
        VersionCase{"given_for_a_file_without_version", At::Unversioned, kV, Line("Unversioned.exe", Max(kV - 1)), 0},
        VersionCase{"given_for_nothing_name_decides_excluded", At::Nothing, kV, Line("Nothing.exe", Max(kV - 1)), 0},
        VersionCase{"given_for_nothing_name_decides_inside", At::Nothing, kV, Line("Nothing.exe", Min(kV) + Max(kV)), 1},
        VersionCase{"given_for_nothing_not_listed", At::Nothing, kV, Line("Versioned.exe", Max(kV - 1)), 1},
        VersionCase{"given_for_own_above_max", At::Own, kOwn + 1, Line(kOwnName, Max(kOwn)), 0},
        VersionCase{"given_for_own_inside", At::Own, 0, Line(kOwnName, Max(kOwn)), 1},
        VersionCase{"own_name_only_with_null_path", At::Versioned, kV, Line(kOwnName, kExcludeAll), 1}),
    CaseName());

// The platform names this program by `path` for as long as this lives, as if
// it had been started from there: Wine cannot start a program from a path of
// 260 characters or more, so the loader's record of it is changed instead.
class OwnPathAs {
public:
    explicit OwnPathAs(std::wstring path) : path_(std::move(path)) {
        PROCESS_BASIC_INFORMATION basic{};
        if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
            return;
        const PEB *peb = basic.PebBaseAddress;
        const LIST_ENTRY *head = &peb->Ldr->InMemoryOrderModuleList;
        for (LIST_ENTRY *link = head->Flink; link != head; link = link->Flink) {
            auto *entry = CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks);
            if (entry->DllBase == GetModuleHandleW(nullptr)) {
                entry_ = entry;
                break;
            }
        }
        if (entry_ == nullptr) return;
        saved_ = entry_->FullDllName;
        entry_->FullDllName.Buffer = path_.data();
        entry_->FullDllName.Length = static_cast<USHORT>(path_.size() * sizeof(wchar_t));
        entry_->FullDllName.MaximumLength = static_cast<USHORT>((path_.size() + 1) * sizeof(wchar_t));
    }
    ~OwnPathAs() {
        if (entry_ != nullptr) entry_->FullDllName = saved_;
    }
    OwnPathAs(const OwnPathAs &) = delete;
    OwnPathAs &operator=(const OwnPathAs &) = delete;
    bool active() const { return entry_ != nullptr; }

private:
    std::wstring path_;
    LDR_DATA_TABLE_ENTRY *entry_ = nullptr;
    UNICODE_STRING saved_{};
};

// Makes folders under `root` so that they, a backslash and `file_name` come to
// exactly `length` characters, and gives the folder.
std::wstring FolderForPathLength(const std::wstring &root, const std::wstring &file_name, size_t length) {
    std::wstring folder = root;
    for (;;) {
        const size_t left = length - folder.size() - 1 - file_name.size();  // for further folders
        if (left == 0) return folder;
        const size_t part = left > 101 ? 100 : left - 1;
        folder += L"\\" + std::wstring(part, L'p');
        CreateDirectoryW(folder.c_str(), nullptr);
    }
}

struct OwnPathCase {
    const char *name;
    size_t length;    // of this program's path, terminator not counted
    bool through_cut;  // the first 260 characters end in a folder "Cut.exe" instead
    int expected;
};

void PrintTo(const OwnPathCase &c, std::ostream *os) { *os << c.name; }

class OwnPath : public ::testing::TestWithParam<OwnPathCase> {};

// The platform gives the calling process's path in a room of 260 characters,
// terminator included. A longer path comes back cut short, and neither a name
// nor a version may be taken from it: the answer is 1. A copy of this program
// lies at the path, so that a path that fits is read for its version; a path
// cut at "Cut.exe", which is listed too, shows a name taken from the cut.
TEST_P(OwnPath, ThatFillsTheRoomGivesNoNameAndNoVersion) {
    const OwnPathCase &c = GetParam();
    wchar_t own[MAX_PATH] = {};
    ASSERT_LT(GetModuleFileNameW(nullptr, own, MAX_PATH), static_cast<DWORD>(MAX_PATH));
    TempFolder root;
    const std::wstring file_name = TAVIX_OWN_NAME_W;
    std::wstring copy;
    if (c.through_cut) {
        const std::wstring cut = FolderForPathLength(root.path(), L"Cut.exe", MAX_PATH) + L"\\Cut.exe";
        ASSERT_TRUE(CreateDirectoryW(cut.c_str(), nullptr));
        copy = cut + L"\\" + file_name;
    } else {
        ASSERT_LT(root.path().size() + 2 + file_name.size(), c.length);
        copy = FolderForPathLength(root.path(), file_name, c.length) + L"\\" + file_name;
    }
    ASSERT_EQ(copy.size(), c.length);
    ASSERT_TRUE(CopyFileW(own, copy.c_str(), FALSE)) << "error " << GetLastError();

    LibraryInTempFolder shared;
    const LibraryCopy &library = shared.library;
    ASSERT_TRUE(library.loaded());
    // A name found answers 0 for either version asked about.
    library.WriteList(Line("Cut.exe", Min(kOwn + 1) + Max(kOwn + 1)) + Line(kOwnName, Min(kOwn + 1) + Max(kOwn + 1)));
    int read = 2;
    int given = 2;
    DWORD length = 0;
    {
        OwnPathAs moved(copy);
        ASSERT_TRUE(moved.active()) << "this program's loader record was not found";
        wchar_t seen[MAX_PATH] = {};
        length = GetModuleFileNameW(nullptr, seen, MAX_PATH);
        read = CheckByte(library, nullptr, kReadVersion);
        given = CheckByte(library, nullptr, kOwn + 2);
    }
    ASSERT_EQ(length, std::min<size_t>(c.length, MAX_PATH)) << "the platform did not take the path";
    EXPECT_EQ(read, c.expected) << "its own version, read";
    EXPECT_EQ(given, c.expected) << "a version given";
    ExpectNothingLeft(c.name);
    DeleteFileW(copy.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, OwnPath,
    ::testing::Values(OwnPathCase{"short", 120, false, 0}, OwnPathCase{"longest_that_fits", 259, false, 0},
                      OwnPathCase{"fills_the_room", 260, false, 1},
                      OwnPathCase{"cut_short", MAX_PATH + 1 + sizeof(TAVIX_OWN_NAME) - 1, true, 1}),
    CaseName());

}  // namespace
}  // namespace tavix::test
