#include "runtime_hooks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace tavix::test {
namespace {

std::mutex guard;
// Held in function-local statics so that no hook runs before they exist.
std::unordered_set<const void *> &Blocks() {
    static auto *blocks = new std::unordered_set<const void *>();
    return *blocks;
}
std::unordered_set<const void *> &Files() {
    static auto *files = new std::unordered_set<const void *>();
    return *files;
}
std::unordered_multiset<HMODULE> &Modules() {
    static auto *modules = new std::unordered_multiset<HMODULE>();
    return *modules;
}
size_t foreign_releases = 0;
size_t files_opened = 0;
std::atomic<long long> fail_at{-1};
std::atomic<long long> attempts{0};
// What the module's loads and version calls came to: kept under `guard`.
RuntimeLedger module_counts;
std::atomic<ModuleFailure> module_failure{ModuleFailure::kNone};

bool ShouldFail() { return attempts.fetch_add(1) == fail_at.load(); }

void Track(const void *block) {
    std::lock_guard lock(guard);
    Blocks().insert(block);
}

// Takes `block` out of the ledger; false when the module never allocated it.
bool Forget(const void *block) {
    std::lock_guard lock(guard);
    return Blocks().erase(block) != 0;
}

void NoteForeignRelease() {
    std::lock_guard lock(guard);
    ++foreign_releases;
}

void Untrack(const void *block) {
    if (!Forget(block)) NoteForeignRelease();
}

void *CountingMalloc(size_t size) {
    if (ShouldFail()) return nullptr;
    void *block = std::malloc(size);
    if (block != nullptr) Track(block);
    return block;
}

void *CountingCalloc(size_t count, size_t size) {
    if (ShouldFail()) return nullptr;
    void *block = std::calloc(count, size);
    if (block != nullptr) Track(block);
    return block;
}

void *CountingRealloc(void *block, size_t size) {
    if (block == nullptr) return CountingMalloc(size);
    if (size == 0) {
        Untrack(block);
        return std::realloc(block, 0);
    }
    if (ShouldFail()) return nullptr;  // the old block stays valid
    // The old address leaves the ledger before realloc may release it: once
    // released, another thread's malloc may be given it and track it, and
    // untracking it afterwards would drop that thread's block.
    const bool tracked = Forget(block);
    void *moved = std::realloc(block, size);
    if (moved == nullptr) {
        if (tracked) Track(block);  // a failed realloc keeps the old block
        return nullptr;
    }
    if (!tracked) NoteForeignRelease();
    Track(moved);
    return moved;
}

void CountingFree(void *block) {
    if (block == nullptr) return;
    Untrack(block);
    std::free(block);
}

errno_t CountingWfopenS(FILE **file, const wchar_t *path, const wchar_t *mode) {
    const errno_t result = _wfopen_s(file, path, mode);
    if (result == 0 && file != nullptr && *file != nullptr) {
        std::lock_guard lock(guard);
        Files().insert(*file);
        ++files_opened;
    }
    return result;
}

int CountingFclose(FILE *file) {
    {
        std::lock_guard lock(guard);
        Files().erase(file);
    }
    return std::fclose(file);
}

// The library reads GetLastError() right after these calls: the ledger's own
// work must not change it.
HANDLE WINAPI CountingCreateFileW(const wchar_t *path, DWORD access, DWORD share, SECURITY_ATTRIBUTES *security,
                                  DWORD disposition, DWORD flags, HANDLE template_file) {
    const HANDLE file = CreateFileW(path, access, share, security, disposition, flags, template_file);
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) {
        std::lock_guard lock(guard);
        Files().insert(file);
        ++files_opened;
    }
    SetLastError(error);
    return file;
}

// Out of the ledger before it is closed: a handle value is given out again at once.
BOOL WINAPI CountingCloseHandle(HANDLE handle) {
    {
        std::lock_guard lock(guard);
        Files().erase(handle);
    }
    return CloseHandle(handle);
}


// The module's loads, and the version functions of what it loaded. Each keeps
// the last error that the platform's call left, which the library may read.
HMODULE WINAPI CountingLoadLibraryExW(const wchar_t *path, HANDLE file, DWORD flags) {
    {
        std::lock_guard lock(guard);
        ++module_counts.load_attempts;
        module_counts.last_load_path = path != nullptr ? path : L"";
    }
    if (module_failure.load() == ModuleFailure::kLoad) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const HMODULE module = LoadLibraryExW(path, file, flags);
    const DWORD error = GetLastError();
    if (module != nullptr) {
        std::lock_guard lock(guard);
        ++module_counts.modules_loaded;
        Modules().insert(module);
    }
    SetLastError(error);
    return module;
}

// Out of the ledger before it is released, as a closed handle is.
BOOL WINAPI CountingFreeLibrary(HMODULE module) {
    {
        std::lock_guard lock(guard);
        const auto found = Modules().find(module);
        if (found != Modules().end()) {
            Modules().erase(found);
            ++module_counts.modules_released;
        } else {
            ++module_counts.foreign_module_releases;
        }
    }
    return FreeLibrary(module);
}

// A module found, by its name or an address in it, and perhaps pinned. A
// reference that the lookup takes is counted as a load is.
BOOL WINAPI CountingGetModuleHandleExW(DWORD flags, const wchar_t *name, HMODULE *module) {
    const bool pin = (flags & GET_MODULE_HANDLE_EX_FLAG_PIN) != 0;
    if (pin && module_failure.load() == ModuleFailure::kPin) {
        if (module != nullptr) *module = nullptr;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const BOOL found = GetModuleHandleExW(flags, name, module);
    const DWORD error = GetLastError();
    if (found) {
        std::lock_guard lock(guard);
        ++module_counts.module_lookups;
        if (pin) {
            ++module_counts.modules_pinned;
            wchar_t path[MAX_PATH] = {};
            const DWORD length = GetModuleFileNameW(*module, path, MAX_PATH);
            module_counts.last_pinned_path.assign(path, length < MAX_PATH ? length : 0);
        } else if ((flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) == 0) {
            Modules().insert(*module);
        }
    }
    SetLastError(error);
    return found;
}

UINT WINAPI CountingGetSystemDirectoryW(wchar_t *buffer, UINT room) {
    const ModuleFailure failure = module_failure.load();
    if (failure == ModuleFailure::kNoSystemFolder) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    if (failure == ModuleFailure::kSystemFolderTooLong) return room + 100;
    UINT length = 0;
    if (failure == ModuleFailure::kSystemFolderFillsRoom && room >= 2) {
        // A folder below the real one, as long as the room allows.
        const UINT real = GetSystemDirectoryW(buffer, room);
        if (real == 0 || real >= room) return real;
        for (length = real; length + 1 < room; ++length) buffer[length] = length == real ? L'\\' : L'x';
        buffer[length] = L'\0';
    } else {
        length = GetSystemDirectoryW(buffer, room);
    }
    const DWORD error = GetLastError();
    if (length != 0 && length < room) {
        std::lock_guard lock(guard);
        module_counts.last_system_folder.assign(buffer, length);
    }
    SetLastError(error);
    return length;
}

using SizeFunction = DWORD(WINAPI *)(const wchar_t *, DWORD *);
using BlockFunction = BOOL(WINAPI *)(const wchar_t *, DWORD, DWORD, void *);
using QueryFunction = BOOL(WINAPI *)(const void *, const wchar_t *, void **, UINT *);

// The version functions that the counting ones pass on to: taken from the
// module's import table, or from what the module's GetProcAddress found. The
// library only ever loads the one version.dll of the system, so the latest
// found stands for every call.
std::atomic<void *> real_size_function{nullptr};
std::atomic<void *> real_block_function{nullptr};
std::atomic<void *> real_query_function{nullptr};

DWORD WINAPI CountingGetFileVersionInfoSizeW(const wchar_t *path, DWORD *handle) {
    {
        std::lock_guard lock(guard);
        ++module_counts.version_size_queries;
    }
    return reinterpret_cast<SizeFunction>(real_size_function.load())(path, handle);
}

BOOL WINAPI CountingGetFileVersionInfoW(const wchar_t *path, DWORD handle, DWORD size, void *block) {
    {
        std::lock_guard lock(guard);
        ++module_counts.version_block_reads;
        module_counts.last_version_path = path != nullptr ? path : L"";
    }
    return reinterpret_cast<BlockFunction>(real_block_function.load())(path, handle, size, block);
}

BOOL WINAPI CountingVerQueryValueW(const void *block, const wchar_t *name, void **value, UINT *length) {
    {
        std::lock_guard lock(guard);
        ++module_counts.version_value_queries;
    }
    return reinterpret_cast<QueryFunction>(real_query_function.load())(block, name, value, length);
}

struct VersionFunction {
    const char *name;
    std::atomic<void *> *real;
    void *counting;
    ModuleFailure missing_under;  // the failure under which GetProcAddress does not find it
};

const VersionFunction kVersionFunctions[] = {
    {"GetFileVersionInfoSizeW", &real_size_function, reinterpret_cast<void *>(&CountingGetFileVersionInfoSizeW),
     ModuleFailure::kNone},
    {"GetFileVersionInfoW", &real_block_function, reinterpret_cast<void *>(&CountingGetFileVersionInfoW),
     ModuleFailure::kFileVersionInfo},
    {"VerQueryValueW", &real_query_function, reinterpret_cast<void *>(&CountingVerQueryValueW),
     ModuleFailure::kQueryValue},
};

FARPROC WINAPI CountingGetProcAddress(HMODULE module, const char *name) {
    // An ordinal is not a name: only names are counted.
    if (reinterpret_cast<uintptr_t>(name) >> 16 == 0) return GetProcAddress(module, name);
    for (const VersionFunction &function : kVersionFunctions) {
        if (std::strcmp(function.name, name) != 0) continue;
        if (function.missing_under != ModuleFailure::kNone && module_failure.load() == function.missing_under) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        const FARPROC real = GetProcAddress(module, name);
        if (real == nullptr) return nullptr;
        function.real->store(reinterpret_cast<void *>(real));
        return reinterpret_cast<FARPROC>(function.counting);
    }
    return GetProcAddress(module, name);
}

enum class HookKind { kRuntime, kModules, kVersion };

struct Hook {
    const char *module;  // the DLL that the library imports the function from
    const char *name;
    void *replacement;
    HookKind kind;
    std::atomic<void *> *original = nullptr;  // where the imported function is kept, if anywhere
};

// Files are counted whichever way the library opens them: through the C
// runtime's streams or through Windows handles.
// The version functions are counted whether the library imports them or
// takes them with GetProcAddress from a module it loaded.
const Hook kHooks[] = {
    {"msvcrt.dll", "malloc", reinterpret_cast<void *>(&CountingMalloc), HookKind::kRuntime},
    {"msvcrt.dll", "calloc", reinterpret_cast<void *>(&CountingCalloc), HookKind::kRuntime},
    {"msvcrt.dll", "realloc", reinterpret_cast<void *>(&CountingRealloc), HookKind::kRuntime},
    {"msvcrt.dll", "free", reinterpret_cast<void *>(&CountingFree), HookKind::kRuntime},
    {"msvcrt.dll", "_wfopen_s", reinterpret_cast<void *>(&CountingWfopenS), HookKind::kRuntime},
    {"msvcrt.dll", "fclose", reinterpret_cast<void *>(&CountingFclose), HookKind::kRuntime},
    {"kernel32.dll", "CreateFileW", reinterpret_cast<void *>(&CountingCreateFileW), HookKind::kRuntime},
    {"kernel32.dll", "CloseHandle", reinterpret_cast<void *>(&CountingCloseHandle), HookKind::kRuntime},
    {"kernel32.dll", "LoadLibraryExW", reinterpret_cast<void *>(&CountingLoadLibraryExW), HookKind::kModules},
    {"kernel32.dll", "GetProcAddress", reinterpret_cast<void *>(&CountingGetProcAddress), HookKind::kModules},
    {"kernel32.dll", "FreeLibrary", reinterpret_cast<void *>(&CountingFreeLibrary), HookKind::kModules},
    {"kernel32.dll", "GetSystemDirectoryW", reinterpret_cast<void *>(&CountingGetSystemDirectoryW), HookKind::kModules},
    {"kernel32.dll", "GetModuleHandleExW", reinterpret_cast<void *>(&CountingGetModuleHandleExW), HookKind::kModules},
    {"version.dll", "GetFileVersionInfoSizeW", reinterpret_cast<void *>(&CountingGetFileVersionInfoSizeW),
     HookKind::kVersion, &real_size_function},
    {"version.dll", "GetFileVersionInfoW", reinterpret_cast<void *>(&CountingGetFileVersionInfoW), HookKind::kVersion,
     &real_block_function},
    {"version.dll", "VerQueryValueW", reinterpret_cast<void *>(&CountingVerQueryValueW), HookKind::kVersion,
     &real_query_function},
};

const Hook *HookFor(const char *module, const char *name) {
    for (const Hook &hook : kHooks) {
        if (_stricmp(hook.module, module) == 0 && std::strcmp(hook.name, name) == 0) return &hook;
    }
    return nullptr;
}

void Patch(void **slot, void *value) {
    DWORD old = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, old, &old);
}

}  // namespace

// Sets each import that has a hook to what `choose(hook, imported function)`
// gives, and gives what it set.
template <typename Choose>
std::vector<const Hook *> RedirectImports(HMODULE module, Choose choose) {
    auto *base = reinterpret_cast<unsigned char *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS64 *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<const Hook *> patched;
    if (directory.VirtualAddress == 0) return patched;

    for (auto *import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + directory.VirtualAddress);
         import->Name != 0; ++import) {
        const char *module_name = reinterpret_cast<const char *>(base + import->Name);
        const auto *names = reinterpret_cast<const IMAGE_THUNK_DATA64 *>(base + import->OriginalFirstThunk);
        auto *slots = reinterpret_cast<IMAGE_THUNK_DATA64 *>(base + import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL64(names->u1.Ordinal)) continue;
            const auto *by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            const Hook *hook = HookFor(module_name, reinterpret_cast<const char *>(by_name->Name));
            if (hook != nullptr) {
                auto **slot = reinterpret_cast<void **>(&slots->u1.Function);
                Patch(slot, choose(*hook, *slot));
                patched.push_back(hook);
            }
        }
    }
    return patched;
}

HookedImports HookRuntime(HMODULE module) {
    const std::vector<const Hook *> patched = RedirectImports(module, [](const Hook &hook, void *imported) {
        if (hook.original != nullptr) hook.original->store(imported);
        return hook.replacement;
    });
    HookedImports hooked;
    for (const Hook &hook : kHooks) {
        const bool found = std::find(patched.begin(), patched.end(), &hook) != patched.end();
        if (found && hook.kind == HookKind::kRuntime) ++hooked.runtime;
        if (!found && hook.kind == HookKind::kModules) {
            if (!hooked.missing_module_functions.empty()) hooked.missing_module_functions += ", ";
            hooked.missing_module_functions += hook.name;
        }
    }
    return hooked;
}

void UnhookRuntime(HMODULE module) {
    RedirectImports(module, [](const Hook &hook, void *) {
        return reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA(hook.module), hook.name));
    });
}

RuntimeLedger Ledger() {
    std::lock_guard lock(guard);
    RuntimeLedger ledger;
    ledger.live_blocks = Blocks().size();
    ledger.open_files = Files().size();
    ledger.foreign_releases = foreign_releases;
    ledger.allocation_attempts = static_cast<size_t>(attempts.load());
    ledger.files_opened = files_opened;
    ledger.load_attempts = module_counts.load_attempts;
    ledger.modules_loaded = module_counts.modules_loaded;
    ledger.modules_released = module_counts.modules_released;
    ledger.live_modules = Modules().size();
    ledger.foreign_module_releases = module_counts.foreign_module_releases;
    ledger.last_load_path = module_counts.last_load_path;
    ledger.last_system_folder = module_counts.last_system_folder;
    ledger.module_lookups = module_counts.module_lookups;
    ledger.modules_pinned = module_counts.modules_pinned;
    ledger.last_pinned_path = module_counts.last_pinned_path;
    ledger.version_size_queries = module_counts.version_size_queries;
    ledger.version_block_reads = module_counts.version_block_reads;
    ledger.version_value_queries = module_counts.version_value_queries;
    ledger.last_version_path = module_counts.last_version_path;
    return ledger;
}

void FailAllocation(long long attempt) {
    attempts.store(0);
    fail_at.store(attempt);
}

bool IsLiveBlock(const void *block) {
    std::lock_guard lock(guard);
    return Blocks().count(block) != 0;
}

void FailModuleStep(ModuleFailure failure) { module_failure.store(failure); }

}  // namespace tavix::test
