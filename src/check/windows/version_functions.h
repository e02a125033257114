// The platform's version functions, taken from the system folder's
// version.dll at the call that needs them.
#pragma once

#include <windows.h>

#include "base/windows/owned_handle.h"

namespace tavix {

// version.dll is no known DLL of the system: a module of that name beside a
// host would be found first by a plain import or a load by bare name, and
// would run inside the host. It is loaded by its full path in the system
// folder instead, held only while a version is read, and released before the
// call returns; the library keeps nothing between calls.
class VersionFunctions {
public:
    using GetInfo = BOOL(WINAPI *)(LPCWSTR path, DWORD handle, DWORD size, LPVOID block);
    using QueryValue = BOOL(WINAPI *)(LPCVOID block, LPCWSTR sub_block, LPVOID *value, PUINT length);

    // Loads them; ok() is false when the system folder, the module or a
    // function cannot be had.
    VersionFunctions() noexcept;

    bool ok() const noexcept { return get_info != nullptr && query_value != nullptr; }

    GetInfo get_info = nullptr;        // GetFileVersionInfoW
    QueryValue query_value = nullptr;  // VerQueryValueW

private:
    OwnedModule module_;
};

}  // namespace tavix
