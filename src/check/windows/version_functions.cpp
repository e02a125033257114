#include "check/windows/version_functions.h"

#include <cwchar>

#include "base/path_room.h"

namespace tavix {
namespace {

constexpr wchar_t kModuleName[] = L"version.dll";
constexpr size_t kModuleNameLength = sizeof kModuleName / sizeof kModuleName[0] - 1;

// `<system folder>\version.dll` in `path`; false when the system names no
// folder or the module's path does not fit: never a path cut short.
bool SystemModulePath(wchar_t (&path)[kPathRoom]) {
    const UINT length = GetSystemDirectoryW(path, kPathRoom);
    if (length == 0 || length >= kPathRoom) return false;
    size_t end = length;
    if (path[end - 1] != L'\\') {
        if (end + 1 >= kPathRoom) return false;
        path[end++] = L'\\';
    }
    if (end + kModuleNameLength + 1 > kPathRoom) return false;
    std::wmemcpy(path + end, kModuleName, kModuleNameLength + 1);
    return true;
}

// A function of `module` as the type it has; null when it has none. The cast
// passes through void (*)(), the type that converts to any other.
template <typename Function>
Function FunctionOf(HMODULE module, const char *name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

VersionFunctions::VersionFunctions() noexcept {
    wchar_t path[kPathRoom] = {};
    if (!SystemModulePath(path)) return;
    // By its full path: a module of the same name that the host loaded from
    // elsewhere is not handed back for it.
    module_.reset(LoadLibraryExW(path, nullptr, 0));
    if (!module_) return;
    get_info = FunctionOf<GetInfo>(module_.get(), "GetFileVersionInfoW");
    query_value = FunctionOf<QueryValue>(module_.get(), "VerQueryValueW");
}

}  // namespace tavix
