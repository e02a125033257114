// A version.dll planted beside a host, where the loader looks first for a
// module that is not one of the system's known DLLs: it never runs inside the
// host, and the check answers with the version that the system's own version
// functions read. The planted module answers 0.0.0.1 for every file, which
// would turn each answer below. Wine looks in the host's folder first only
// for a module that its overrides name native first, as Windows does for
// every module that is not a known DLL: this program runs with "version=n,b"
// added to the overrides (TAVIX_WINE_OVERRIDES), and its hosts inherit them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "check_support.h"
#include "child_process.h"
#include "library_copy.h"
#include "temp_folder.h"

namespace tavix::test {
namespace {

constexpr wchar_t kLoadedMarker[] = L"planted-version-loaded";
constexpr wchar_t kCalledMarker[] = L"planted-version-called";
constexpr uint64_t kV = kVersionedFileVersion;


bool Exists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A host's folder: the host, TavixVersions.dll and the planted version.dll.
class HostFolder {
public:
    HostFolder() {
        ok_ = CopyFileW(WindowsPathOf(TAVIX_VERSION_HOST).c_str(), folder_.File(L"Host.exe").c_str(), FALSE) &&
              CopyFileW(BuiltLibraryPath().c_str(), folder_.File(L"TavixVersions.dll").c_str(), FALSE) &&
              CopyFileW(WindowsPathOf(TAVIX_PLANTED_VERSION).c_str(), folder_.File(L"version.dll").c_str(), FALSE);
    }
    bool ready() const { return folder_.made() && ok_; }

    // Runs the host with `arguments`; its exit status.
    unsigned long RunHost(const std::wstring &arguments) const {
        return RunProgram(L"\"" + folder_.File(L"Host.exe") + L"\" " + arguments);
    }
    void WriteList(const std::string &bytes) const { folder_.Write(L"IncompatibleApps.list", bytes); }
    bool Marked(const wchar_t *marker) const { return Exists(folder_.File(marker)); }
    void ClearMarkers() const {
        DeleteFileW(folder_.File(kLoadedMarker).c_str());
        DeleteFileW(folder_.File(kCalledMarker).c_str());
    }

private:
    TempFolder folder_;
    bool ok_ = false;
};

std::wstring Ask(const char *verb, const std::wstring &program, uint64_t version) {
    const std::string hex = Hex(version);
    return std::wstring(verb, verb + std::char_traits<char>::length(verb)) + L" \"" + program + L"\" " +
           std::wstring(hex.begin(), hex.end());
}

class PlantedVersionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host_ = new HostFolder(); }
    static void TearDownTestSuite() {
        delete host_;
        host_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(host_->ready()) << "the host's folder could not be made";
        host_->ClearMarkers();
    }
    static const HostFolder &host() { return *host_; }

private:
    static inline HostFolder *host_ = nullptr;
};

// What the tests below rest on: under these overrides the loader takes the
// planted module for the name "version.dll", and so it would for a static
// import of VERSION.dll.
TEST_F(PlantedVersionTest, TheLoaderFindsThePlantedModuleByItsName) {
    EXPECT_EQ(host().RunHost(L"load-by-name"), 0u) << "version.dll by its name is not the planted one";
    EXPECT_TRUE(host().Marked(kLoadedMarker)) << "the planted module did not run when loaded";
}

struct PlantedCase {
    const char *name;
    std::wstring (*program)();
    uint64_t version;
    std::string list;
    int expected;
};

void PrintTo(const PlantedCase &c, std::ostream *os) { *os << c.name; }

class PlantedBesideTheHost : public PlantedVersionTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedBesideTheHost, NeverRunsAndTheAnswerStays) {
    const PlantedCase &c = GetParam();
    host().WriteList(c.list);
    EXPECT_EQ(host().RunHost(Ask("ask", c.program(), c.version)), static_cast<unsigned long>(c.expected));
    EXPECT_FALSE(host().Marked(kCalledMarker)) << "the planted version functions were called";
    EXPECT_FALSE(host().Marked(kLoadedMarker)) << "the planted module was loaded";
}

// A host that loaded the planted module itself, by its path: the check still
// takes the system's version functions, never the module of that name that
// the host holds.
TEST_P(PlantedBesideTheHost, HeldByTheHostIsNeverCalled) {
    const PlantedCase &c = GetParam();
    host().WriteList(c.list);
    EXPECT_EQ(host().RunHost(Ask("ask-holding-version", c.program(), c.version)),
              static_cast<unsigned long>(c.expected));
    EXPECT_TRUE(host().Marked(kLoadedMarker)) << "the host did not load the planted module";
    EXPECT_FALSE(host().Marked(kCalledMarker)) << "the planted version functions were called";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, PlantedBesideTheHost,
    ::testing::Values(
        PlantedCase{"read_above_max", &VersionedProgram, kReadVersion, Line("Versioned.exe", Max(kV - 1)), 0},
        PlantedCase{"read_inside", &VersionedProgram, kReadVersion, Line("Versioned.exe", Min(kV) + Max(kV)), 1},
        PlantedCase{"read_dll_at_min", &PluginLibrary, kReadVersion,
                    Line("Plugin.dll", Min(kPluginFileVersion)), 1},
        PlantedCase{"no_version_resource", &UnversionedProgram, kReadVersion, Line("Unversioned.exe", Min(kV)), 1},
        PlantedCase{"not_listed", &VersionedProgram, kReadVersion, Line("Other.exe", Max(0)), 1},
        PlantedCase{"version_given", &VersionedProgram, kV, Line("Versioned.exe", Max(kV - 1)), 0}),
    CaseName());

}  // namespace
}  // namespace tavix::test
