// When the check takes the version functions, and what it leaves: they are
// loaded from the system folder by their full path only when the deciding
// line has a bound and the version is to be read, the call's reference is
// released before it returns, the system's module stays loaded once a call
// has loaded it, and every failure on the way to them answers compatible. The
// hooks on the library's imports count its loads and releases and its calls
// of the version functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <optional>
#include <utility>
#include <winternl.h>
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

// The file of the version.dll that the process holds; empty when it holds none.
std::wstring HeldVersionModule() {
    const HMODULE module = GetModuleHandleW(L"version.dll");
    if (module == nullptr) return std::wstring();
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return length != 0 && length < MAX_PATH ? Lower(std::wstring(path, length)) : L"?";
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
            // Kept once loaded: the first call that read a version pinned it.
            EXPECT_EQ(HeldVersionModule(), Lower(SystemVersionModule())) << "version.dll not kept, call " << call;
        }
        EXPECT_LE(after.modules_pinned - before.modules_pinned, reads) << "pins in call " << call;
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

// What the process holds of version.dll across many calls that read a
// version: when the host held none before the first of them, the system's
// module, loaded by the first call and pinned, and never unloaded or mapped
// again, however many calls follow; when the host loaded it itself, the
// host's reference alone, so that it goes when the host releases it. Each
// test runs in a process of its own (see CMakeLists.txt): a pinned module
// stays for the life of the process.
class VersionModuleHeld : public ::testing::Test {
protected:
    // The library is loaded only once this program is known to hold no version.dll.
    void SetUp() override {
        ASSERT_EQ(GetModuleHandleW(L"version.dll"), nullptr) << "this program holds version.dll already";
        copy_.emplace();
        ASSERT_TRUE(library().loaded());
        ASSERT_LOADS_COUNTED(library());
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

// The loader's notifications of version.dll being mapped and unmapped, from
// the time this is made until it goes.
class VersionModuleEvents {
public:
    struct Data {
        ULONG flags;
        const UNICODE_STRING *full_name;
        const UNICODE_STRING *base_name;
        void *base;
        ULONG size;
    };
    using Callback = void(CALLBACK *)(ULONG reason, const Data *data, void *context);
    using Register = LONG(NTAPI *)(ULONG flags, Callback callback, void *context, void **cookie);
    using Unregister = LONG(NTAPI *)(void *cookie);

    VersionModuleEvents() {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        const auto do_register = reinterpret_cast<Register>(
            reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "LdrRegisterDllNotification")));
        unregister_ = reinterpret_cast<Unregister>(
            reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "LdrUnregisterDllNotification")));
        if (do_register != nullptr && unregister_ != nullptr) {
            registered_ = do_register(0, &Notice, this, &cookie_) >= 0;
        }
    }
    ~VersionModuleEvents() {
        if (registered_) unregister_(cookie_);
    }
    bool registered() const { return registered_; }
    int mapped() const { return mapped_; }
    int unmapped() const { return unmapped_; }

private:
    static void CALLBACK Notice(ULONG reason, const Data *data, void *context) {
        auto *self = static_cast<VersionModuleEvents *>(context);
        const UNICODE_STRING *name = data->base_name;
        if (name == nullptr) return;
        const std::wstring base(name->Buffer, name->Length / sizeof(wchar_t));
        if (Lower(base) != L"version.dll") return;
        if (reason == 1) ++self->mapped_;
        if (reason == 2) ++self->unmapped_;
    }

    Unregister unregister_ = nullptr;
    void *cookie_ = nullptr;
    bool registered_ = false;
    int mapped_ = 0;
    int unmapped_ = 0;
};

TEST_F(VersionModuleHeld, KeptOnceByAHostThatHeldNone) {
    EXPECT_EQ(GetModuleHandleW(L"version.dll"), nullptr) << "the library holds version.dll once loaded";
    const VersionModuleEvents events;
    ASSERT_TRUE(events.registered()) << "the loader's notifications cannot be had";
    const RuntimeLedger before = Ledger();
    EXPECT_EQ(CheckByte(library(), VersionedProgram().c_str(), kReadVersion), 0);
    EXPECT_EQ(HeldVersionModule(), Lower(SystemVersionModule())) << "not the system's version.dll, or none";
    const HMODULE kept = GetModuleHandleW(L"version.dll");
    EXPECT_EQ(events.mapped(), 1) << "the first call mapped version.dll that often";
    AskManyTimes();
    const RuntimeLedger after = Ledger();
    EXPECT_EQ(GetModuleHandleW(L"version.dll"), kept) << "version.dll is another module after the calls";
    EXPECT_EQ(HeldVersionModule(), Lower(SystemVersionModule()));
    EXPECT_EQ(events.mapped(), 1) << "version.dll was mapped again between calls";
    EXPECT_EQ(events.unmapped(), 0) << "version.dll was unloaded between calls";
    EXPECT_EQ(after.modules_pinned - before.modules_pinned, 1u) << "pins of a module";
    EXPECT_EQ(Lower(after.last_pinned_path), Lower(SystemVersionModule())) << "another module was pinned";
    EXPECT_EQ(after.modules_loaded - before.modules_loaded, 301u) << "each call takes its own reference";
    EXPECT_EQ(after.modules_released - before.modules_released, 301u) << "and releases it";
}

TEST_F(VersionModuleHeld, OnceByAHostThatLoadedIt) {
    const HMODULE own = LoadLibraryW(L"version.dll");
    ASSERT_NE(own, nullptr) << "error " << GetLastError();
    AskManyTimes();
    EXPECT_EQ(Ledger().modules_pinned, 0u) << "the host's module was pinned";
    EXPECT_EQ(GetModuleHandleW(L"version.dll"), own) << "the calls released the host's own reference";
    FreeLibrary(own);
    EXPECT_EQ(GetModuleHandleW(L"version.dll"), nullptr) << "the calls left a reference to version.dll";
}

// Every failure on the way to the version functions leaves no version.dll
// behind and pins nothing; a pin that fails leaves the module to be released
// at the end of each call, which still answers by the version. The next call
// without a failure keeps the module.
TEST_F(VersionModuleHeld, NothingKeptOnAFailure) {
    const std::wstring program = VersionedProgram();
    for (const auto &[failure, expected] :
         {std::pair{ModuleFailure::kNoSystemFolder, 1}, std::pair{ModuleFailure::kSystemFolderTooLong, 1},
          std::pair{ModuleFailure::kLoad, 1}, std::pair{ModuleFailure::kFileVersionInfo, 1},
          std::pair{ModuleFailure::kQueryValue, 1}, std::pair{ModuleFailure::kPin, 0}}) {
        const std::string name = "failure " + std::to_string(static_cast<int>(failure));
        FailModuleStep(failure);
        const RuntimeLedger before = Ledger();
        for (int call = 0; call < 3; ++call) {
            EXPECT_EQ(CheckByte(library(), program.c_str(), kReadVersion), expected) << name;
        }
        const RuntimeLedger after = Ledger();
        FailModuleStep(ModuleFailure::kNone);
        EXPECT_EQ(GetModuleHandleW(L"version.dll"), nullptr) << name << ": version.dll left loaded";
        EXPECT_EQ(after.modules_pinned, before.modules_pinned) << name << ": a module was pinned";
        ExpectNothingLeft(name);
    }
    EXPECT_EQ(CheckByte(library(), program.c_str(), kReadVersion), 0) << "without a failure";
    EXPECT_EQ(HeldVersionModule(), Lower(SystemVersionModule())) << "the module was not kept";
    ExpectNothingLeft("the call without a failure");
}

}  // namespace
}  // namespace tavix::test
