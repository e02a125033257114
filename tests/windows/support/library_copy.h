// A copy of the real TavixVersions.dll in a folder of the test's choosing,
// loaded, with its exports resolved as a host that loads the library at run
// time resolves them (the public header's resolve_exports), and its imports
// that allocate memory or open files counted.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "TavixVersions.hpp"
#include "runtime_hooks.h"
#include "temp_folder.h"

namespace tavix::test {

// A path of the build (a Unix path) as Wine shows it to Windows programs.
std::wstring WindowsPathOf(const char *unix_path);

// The DLL that the build made, as a Windows path.
std::wstring BuiltLibraryPath();

class LibraryCopy {
public:
    // Copies the built DLL into `folder` as `file_name` and loads it.
    explicit LibraryCopy(const std::wstring &folder, std::wstring_view file_name = L"TavixVersions.dll");
    ~LibraryCopy();
    LibraryCopy(const LibraryCopy &) = delete;
    LibraryCopy &operator=(const LibraryCopy &) = delete;

    bool loaded() const { return module_ != nullptr; }
    HMODULE module() const { return module_; }
    const Exports &api() const { return api_; }
    const std::wstring &folder() const { return folder_; }
    // The functions for loading modules that this copy does not import, so
    // that its loads are not counted; empty when they all are.
    const std::string &uncounted_module_functions() const { return hooked_.missing_module_functions; }
    std::wstring ListPath() const { return folder_ + L"\\IncompatibleApps.list"; }

    // The list beside this copy, replaced by `bytes`.
    void WriteList(std::string_view bytes) const;
    void RemoveList() const;

private:
    std::wstring folder_;
    std::wstring path_;
    HMODULE module_ = nullptr;
    HookedImports hooked_;
    Exports api_;
};

// A library copy alone in a temporary folder of its own, for one test or, held
// by SharedLibrarySuite, for all the cases of a suite.
struct LibraryInTempFolder {
    TempFolder folder;
    LibraryCopy library{folder.path()};
};

}  // namespace tavix::test
