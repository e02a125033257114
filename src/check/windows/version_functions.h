// The platform's version functions, taken from the system folder's
// version.dll at the call that needs them.
#pragma once

#include <windows.h>

#include "base/windows/owned_handle.h"

namespace tavix {

// version.dll is no known DLL of the system: a module of that name beside a
// host would be found first by a plain import or a load by bare name, and
// would run inside the host. It is loaded by its full path in the system
// folder instead, and the call's reference is released before it returns.
// The call that maps it pins it, so it stays loaded for the life of the
// process and no later call maps it again; the library itself keeps no
// variable between calls.
class VersionFunctions {
public:
    using GetSize = DWORD(WINAPI *)(LPCWSTR path, LPDWORD handle);
    using GetInfo = BOOL(WINAPI *)(LPCWSTR path, DWORD handle, DWORD size, LPVOID block);
    using QueryValue = BOOL(WINAPI *)(LPCVOID block, LPCWSTR sub_block, LPVOID *value, PUINT length);

    // Loads them; ok() is false when the system folder, the module or a
    // function that every reading needs cannot be had. get_size is needed
    // only for a block whose fixed information lies past the first reading.
    VersionFunctions() noexcept;

    bool ok() const noexcept { return get_info != nullptr && query_value != nullptr; }

    GetSize get_size = nullptr;        // GetFileVersionInfoSizeW
    GetInfo get_info = nullptr;        // GetFileVersionInfoW
    QueryValue query_value = nullptr;  // VerQueryValueW

private:
    OwnedModule module_;
};

}  // namespace tavix
