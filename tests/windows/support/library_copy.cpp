/*
 * Copies the built DLL into a test's folder, loads it and hooks its imports before resolving the
 * exports, so that calls through them are counted. If the copy or load fails, module_ stays null.
 */
#include "library_copy.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace tavix::test {

std::wstring WindowsPathOf(const char *unix_path) {
    // Wine shows the Unix root as drive Z:.
    std::wstring path = L"Z:";
    // Each byte is widened alone, so the path must be ASCII: /out/a.dll gives Z:\out\a.dll.
    for (const char *p = unix_path; *p != '\0'; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    return path;
}

std::wstring BuiltLibraryPath() { return WindowsPathOf(TAVIX_BUILT_LIBRARY); }

LibraryCopy::LibraryCopy(const std::wstring &folder, std::wstring_view file_name)
    : folder_(folder), path_(folder + L"\\" + std::wstring(file_name)) {
    if (!CopyFileW(BuiltLibraryPath().c_str(), path_.c_str(), FALSE)) {
        ADD_FAILURE() << "cannot copy the library, error " << GetLastError();
        return;
    }
    module_ = LoadLibraryW(path_.c_str());
    if (module_ == nullptr) {
        ADD_FAILURE() << "cannot load the library copy, error " << GetLastError();
        return;
    }
    hooked_ = HookRuntime(module_);
    EXPECT_EQ(hooked_.runtime, 6) << "the library's imports that allocate or open files were not all found";
    api_ = resolve_exports([module = module_](const char *name) {
        const FARPROC proc = GetProcAddress(module, name);
        EXPECT_NE(proc, nullptr) << "export " << name << " is missing";
        return proc;
    });
}

LibraryCopy::~LibraryCopy() {
    if (module_ != nullptr) {
        // The import table lies inside the module, so it is restored while the module is still
        // loaded.
        UnhookRuntime(module_);
        FreeLibrary(module_);
    }
    // Windows refuses to delete a loaded DLL, so this follows FreeLibrary.
    DeleteFileW(path_.c_str());
}

void LibraryCopy::WriteList(std::string_view bytes) const { WriteFileBytes(ListPath(), bytes); }

void LibraryCopy::RemoveList() const { DeleteFileW(ListPath().c_str()); }

}  // namespace tavix::test
