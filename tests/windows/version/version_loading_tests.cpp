// When the check takes the version functions, and what it leaves: they are
// loaded from the system folder by their full path only when the deciding
// line has a bound and the version is to be read, released before the call
// returns, and every failure on the way to them answers compatible. The
// hooks on the library's imports count its loads and releases and its calls
// of the version functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <optional>
#include <string>

#include "case_name.h"
#include "check_support.h"
#include "shared_library_suite.h"

namespace tavix::test {
namespace {

constexpr uint64_t kV = kVersionedFileVersion;


std::wstring Lower(std::wstring text) {
    for (wchar_t &c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring SystemVersionModule() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(folder, length) + L"\\version.dll";
}

std::wstring MissingProgram() { return L"C:\\Nowhere\\Versioned.exe"; }

// The library's loads cannot be counted unless it imports the functions
// that load a module: say so plainly.
#define ASSERT_LOADS_COUNTED(library)                                                              \
    ASSERT_EQ((library).uncounted_module_functions(), "")                                          \
        << "the library does not import these, so its loads of modules are not counted"

struct LoadCase {
    const char *name;
    std::wstring (*program)();
    uint64_t version;
    std::string list;  // empty: no list
    int expected;
    bool reads_version;  // whether the check needs the version functions for it
};

void PrintTo(const LoadCase &c, std::ostream *os) { *os << c.name; }

class VersionFunctions : public SharedLibrarySuite<LoadCase> {};

// Three calls of each case: a call that needs the version loads the system's
// version.dll by its path once, reads the program once (one GetFileVersionInfoW,
// no GetFileVersionInfoSizeW) and releases the module; any other call loads
// nothing and never reads the program.
TEST_P(VersionFunctions, AreLoadedOnlyForABoundAndReleased) {
    const LoadCase &c = GetParam();
    const LibraryCopy &library = this->library();
    ASSERT_TRUE(library.loaded());
    ASSERT_LOADS_COUNTED(library);
    if (c.list.empty()) {
        library.RemoveList();
    } else {
        library.WriteList(c.list);
    }
    const std::wstring program = c.program();
    for (int call = 0; call < 3; ++call) {
        const RuntimeLedger before = Ledger();
        EXPECT_EQ(CheckByte(library, program.c_str(), c.version), c.expected) << "call " << call;
        const RuntimeLedger after = Ledger();
        const size_t reads = c.reads_version ? 1 : 0;
        EXPECT_EQ(after.load_attempts - before.load_attempts, reads) << "loads asked for in call " << call;
        EXPECT_EQ(after.modules_loaded - before.modules_loaded, reads) << "modules loaded in call " << call;
        EXPECT_EQ(after.modules_released - before.modules_released, reads) << "modules released in call " << call;
        EXPECT_EQ(after.version_block_reads - before.version_block_reads, reads)
            << "GetFileVersionInfoW calls in call " << call;
        EXPECT_EQ(after.version_size_queries - before.version_size_queries, 0u)
            << "GetFileVersionInfoSizeW calls in call " << call << ": the program is opened twice";
        EXPECT_LE(after.version_value_queries - before.version_value_queries, reads)
            << "VerQueryValueW calls in call " << call;
        EXPECT_LE(after.files_opened - before.files_opened, 1u) << "the library opened more than its list";
        if (reads != 0) {
            EXPECT_EQ(Lower(after.last_load_path), Lower(SystemVersionModule())) << "not the system's version.dll";
            EXPECT_EQ(after.last_version_path, program) << "another file was read for its version";
        }
        ExpectNothingLeft(std::string(c.name) + ", call " + std::to_string(call));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, VersionFunctions,
    ::testing::Values(
        LoadCase{"not_listed", &VersionedProgram, kReadVersion, Line("Other.exe", Max(0)), 1, false},
        LoadCase{"listed_without_bounds", &VersionedProgram, kReadVersion, Line("Versioned.exe", ";Vendor;Tavix"), 1,
                 false},
        LoadCase{"no_list", &VersionedProgram, kReadVersion, "", 1, false},
        LoadCase{"missing_program_not_listed", &MissingProgram, kReadVersion, Line("Other.exe", Max(0)), 1, false},
        LoadCase{"bounded_version_given", &VersionedProgram, kV, Line("Versioned.exe", Max(kV - 1)), 0, false},
        LoadCase{"bounded_version_given_missing_program", &MissingProgram, kV, Line("Versioned.exe", Max(kV - 1)), 0,
                 false},
        LoadCase{"bounded_above_max", &VersionedProgram, kReadVersion, Line("Versioned.exe", Max(kV - 1)), 0, true},
        LoadCase{"bounded_inside", &VersionedProgram, kReadVersion, Line("Versioned.exe", Min(kV) + Max(kV)), 1,
                 true},
        LoadCase{"bounded_dll_below_min", &PluginLibrary, kReadVersion,
                 Line("Plugin.dll", Min(kPluginFileVersion + 1)), 0, true},
        LoadCase{"bounded_no_version_resource", &UnversionedProgram, kReadVersion,
                 Line("Unversioned.exe", Min(1)), 1, true},
        LoadCase{"bounded_missing_program", &MissingProgram, kReadVersion, Line("Versioned.exe", Max(kV - 1)), 1,
                 true}),
    CaseName());

struct FailureCase {
    const char *name;
    ModuleFailure failure;
    bool may_load;  // whether a load may be asked for at all
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

class VersionFunctionsFailing : public SharedLibrarySuite<FailureCase> {
protected:
    static void TearDownTestSuite() {
        FailModuleStep(ModuleFailure::kNone);
        SharedLibrarySuite::TearDownTestSuite();
    }
};

// Each step on the way to the version functions failing: the version counts
// as unread (compatible, where the version read would answer 0), whatever
// was loaded is released, no module is loaded by its bare name or from a
// folder cut short, and the next call without the failure answers right.
TEST_P(VersionFunctionsFailing, AnswerCompatibleAndLeaveNothing) {
    const FailureCase &c = GetParam();
    const LibraryCopy &library = this->library();
    ASSERT_TRUE(library.loaded());
    ASSERT_LOADS_COUNTED(library);
    library.WriteList(Line("Versioned.exe", Max(kV - 1)) + Line("Plugin.dll", Min(kPluginFileVersion + 1)));
    for (const auto &program : {VersionedProgram(), PluginLibrary()}) {
        FailModuleStep(c.failure);
        const RuntimeLedger before = Ledger();
        const int answer = CheckByte(library, program.c_str(), kReadVersion);
        const RuntimeLedger after = Ledger();
        FailModuleStep(ModuleFailure::kNone);
        EXPECT_EQ(answer, 1) << "the version was read all the same";
        EXPECT_EQ(after.modules_loaded - before.modules_loaded, after.modules_released - before.modules_released)
            << "a module loaded was not released";
        if (!c.may_load) {
            EXPECT_EQ(after.load_attempts, before.load_attempts)
                << "a module was loaded without the system folder: " << after.last_load_path;
        } else if (after.load_attempts != before.load_attempts && c.failure == ModuleFailure::kSystemFolderFillsRoom) {
            EXPECT_EQ(after.last_load_path, after.last_system_folder + L"\\version.dll")
                << "the module's path was not the whole folder and the name";
        }
        ExpectNothingLeft(std::string(c.name) + " failing");
        EXPECT_EQ(CheckByte(library, program.c_str(), kReadVersion), 0) << "without the failure";
        ExpectNothingLeft(std::string(c.name) + " after the failure");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, VersionFunctionsFailing,
    ::testing::Values(FailureCase{"no_system_folder", ModuleFailure::kNoSystemFolder, false},
                      FailureCase{"system_folder_too_long", ModuleFailure::kSystemFolderTooLong, false},
                      FailureCase{"system_folder_fills_the_room", ModuleFailure::kSystemFolderFillsRoom, true},
                      FailureCase{"load", ModuleFailure::kLoad, true},
                      FailureCase{"no_GetFileVersionInfoW", ModuleFailure::kFileVersionInfo, true},
                      FailureCase{"no_VerQueryValueW", ModuleFailure::kQueryValue, true}),
    CaseName());

// The process holds version.dll after many calls that read a version exactly
// as often as before: never, when the host holds none (this program does not
// import it), and once, when the host has loaded it itself and until the
// host releases it.
class VersionModuleHeld : public ::testing::Test {
protected:
    // The library is loaded only once this program is known to hold no version.dll.
    void SetUp() override {
        ASSERT_EQ(GetModuleHandleW(L"version.dll"), nullptr) << "this program holds version.dll already";
        copy_.emplace();
        ASSERT_TRUE(library().loaded());
        library().WriteList(Line("Versioned.exe", Max(kV - 1)) + Line("Plugin.dll", Min(kPluginFileVersion + 1)) +
                            Line("Unversioned.exe", Min(1)));
    }
    const LibraryCopy &library() const { return copy_->library; }

    // 300 calls that need the version, each answered right.
    void AskManyTimes() {
        const std::wstring programs[] = {VersionedProgram(), PluginLibrary(), UnversionedProgram()};
        const int expected[] = {0, 0, 1};
        int wrong = 0;
        for (int i = 0; i < 300; ++i) {
            if (CheckByte(library(), programs[i % 3].c_str(), kReadVersion) != expected[i % 3]) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "calls answered wrong";
        ExpectNothingLeft("the calls");
    }

    std::optional<LibraryInTempFolder> copy_;
};

TEST_F(VersionModuleHeld, NeverByAHostThatHoldsNone) {
    EXPECT_EQ(GetModuleHandleW(L"version.dll"), nullptr) << "the library holds version.dll once loaded";
    AskManyTimes();
    EXPECT_EQ(GetModuleHandleW(L"version.dll"), nullptr) << "version.dll is still loaded after the calls";
}

TEST_F(VersionModuleHeld, OnceByAHostThatLoadedIt) {
    const HMODULE own = LoadLibraryW(L"version.dll");
    ASSERT_NE(own, nullptr) << "error " << GetLastError();
    AskManyTimes();
    EXPECT_EQ(GetModuleHandleW(L"version.dll"), own) << "the calls released the host's own reference";
    FreeLibrary(own);
    EXPECT_EQ(GetModuleHandleW(L"version.dll"), nullptr) << "the calls left a reference to version.dll";
}

}  // namespace
}  // namespace tavix::test
