// Counting hooks on a loaded module's imports of the C runtime (msvcrt.dll)
// and of KERNEL32: every block the module allocates and releases, every file
// it opens and closes, every module it loads and releases and every call of
// the version functions passes through here, and an allocation or a step of
// loading the version functions can be made to fail on purpose.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace tavix::test {

struct RuntimeLedger {
    size_t live_blocks = 0;          // allocated by the module and not yet released
    size_t open_files = 0;           // opened by the module and not yet closed
    size_t foreign_releases = 0;     // releases of blocks the module never allocated
    size_t allocation_attempts = 0;  // since the last FailAllocation()
    size_t files_opened = 0;         // in all, since the process started

    // Modules loaded with LoadLibraryExW and released with FreeLibrary, in all
    // since the process started; a module loaded twice is live twice.
    size_t load_attempts = 0;
    size_t modules_loaded = 0;
    size_t modules_released = 0;          // of those it loaded
    size_t live_modules = 0;              // loaded by the module and not yet released
    size_t foreign_module_releases = 0;   // releases of modules it never loaded
    std::wstring last_load_path;          // what the last LoadLibraryExW was asked for
    std::wstring last_system_folder;      // what the last GetSystemDirectoryW gave
    // GetModuleHandleExW: the modules it found, and those it pinned (kept
    // loaded for the life of the process) with the file of the last one.
    size_t module_lookups = 0;
    size_t modules_pinned = 0;
    std::wstring last_pinned_path;

    // Calls of the version functions, in all, whether the module imports them
    // or takes them with GetProcAddress from a module it loaded.
    size_t version_size_queries = 0;   // GetFileVersionInfoSizeW
    size_t version_block_reads = 0;    // GetFileVersionInfoW
    size_t version_value_queries = 0;  // VerQueryValueW
    std::wstring last_version_path;    // the file of the last GetFileVersionInfoW
};

// What HookRuntime redirected.
struct HookedImports {
    int runtime = 0;  // of malloc, calloc, realloc, free and the two that open and close files
    // The functions for loading a module (LoadLibraryExW, GetProcAddress,
    // FreeLibrary, GetSystemDirectoryW, GetModuleHandleExW) that the module
    // does not import, named one after the other; empty when all are counted.
    std::string missing_module_functions;
};

// Redirects the module's imports of malloc, calloc, realloc and free, of
// _wfopen_s and fclose or CreateFileW and CloseHandle, whichever it opens its
// files with, of the functions that load modules and of the version functions
// to the counting hooks.
HookedImports HookRuntime(HMODULE module);

// Gives the module its own imports back, before it is unloaded: the C
// runtime's shutdown inside it releases blocks it took before it was hooked.
void UnhookRuntime(HMODULE module);

RuntimeLedger Ledger();

// The allocation attempt with this index, counted from 0 from now on, fails;
// -1 lets every allocation succeed. Also restarts allocation_attempts.
void FailAllocation(long long attempt);

// True when `block` was allocated by a hooked module and not yet released.
bool IsLiveBlock(const void *block);

// A step of taking the version functions from the system folder that fails
// from now on, in every call, until kNone.
enum class ModuleFailure {
    kNone,
    kNoSystemFolder,         // GetSystemDirectoryW gives 0
    kSystemFolderTooLong,    // GetSystemDirectoryW asks for more room than it was given
    kSystemFolderFillsRoom,  // GetSystemDirectoryW fills the room but for the terminator
    kLoad,                   // LoadLibraryExW finds no module
    kFileVersionInfo,        // GetProcAddress finds no "GetFileVersionInfoW"
    kQueryValue,             // GetProcAddress finds no "VerQueryValueW"
    kPin,                    // GetModuleHandleExW cannot pin a module
};
void FailModuleStep(ModuleFailure failure);

}  // namespace tavix::test
