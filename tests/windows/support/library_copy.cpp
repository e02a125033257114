#include "library_copy.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace tavix::test {
namespace {

template <typename Function>
void Resolve(HMODULE module, const char *name, Function *&into) {
    into = reinterpret_cast<Function *>(reinterpret_cast<void *>(GetProcAddress(module, name)));
    EXPECT_NE(into, nullptr) << "export " << name << " is missing";
}

}  // namespace

std::wstring WindowsPathOf(const char *unix_path) {
    // Wine shows the Unix root as drive Z:.
    std::wstring path = L"Z:";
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
    EXPECT_EQ(HookRuntime(module_), 6) << "the library's C runtime imports were not all found";
    Resolve(module_, "BlacklistEntryForKeyWithValue", api_.ForKeyWithValue);
    Resolve(module_, "BlacklistEntry_Free", api_.Free);
    Resolve(module_, "BlacklistEntry_ValueForKey", api_.ValueForKey);
    Resolve(module_, "CheckCompatibilityOfApplication", api_.Check);
    api_.file_version_number = reinterpret_cast<const uint64_t *>(GetProcAddress(module_, "FILE_VERSION_NUMBER"));
    EXPECT_NE(api_.file_version_number, nullptr) << "export FILE_VERSION_NUMBER is missing";
}

LibraryCopy::~LibraryCopy() {
    if (module_ != nullptr) {
        UnhookRuntime(module_);
        FreeLibrary(module_);
    }
    DeleteFileW(path_.c_str());
}

void LibraryCopy::WriteList(std::string_view bytes) const { WriteFileBytes(ListPath(), bytes); }

void LibraryCopy::RemoveList() const { DeleteFileW(ListPath().c_str()); }

}  // namespace tavix::test
