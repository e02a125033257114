#include "runtime_hooks.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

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
size_t foreign_releases = 0;
size_t files_opened = 0;
std::atomic<long long> fail_at{-1};
std::atomic<long long> attempts{0};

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

struct Hook {
    const char *module;  // the DLL that the library imports the function from
    const char *name;
    void *replacement;
};

// Files are counted whichever way the library opens them: through the C
// runtime's streams or through Windows handles.
const Hook kHooks[] = {
    {"msvcrt.dll", "malloc", reinterpret_cast<void *>(&CountingMalloc)},
    {"msvcrt.dll", "calloc", reinterpret_cast<void *>(&CountingCalloc)},
    {"msvcrt.dll", "realloc", reinterpret_cast<void *>(&CountingRealloc)},
    {"msvcrt.dll", "free", reinterpret_cast<void *>(&CountingFree)},
    {"msvcrt.dll", "_wfopen_s", reinterpret_cast<void *>(&CountingWfopenS)},
    {"msvcrt.dll", "fclose", reinterpret_cast<void *>(&CountingFclose)},
    {"kernel32.dll", "CreateFileW", reinterpret_cast<void *>(&CountingCreateFileW)},
    {"kernel32.dll", "CloseHandle", reinterpret_cast<void *>(&CountingCloseHandle)},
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

// Sets each import that has a hook to what `choose(hook)` gives.
template <typename Choose>
int RedirectImports(HMODULE module, Choose choose) {
    auto *base = reinterpret_cast<unsigned char *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS64 *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return 0;

    int patched = 0;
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
                Patch(reinterpret_cast<void **>(&slots->u1.Function), choose(*hook));
                ++patched;
            }
        }
    }
    return patched;
}

int HookRuntime(HMODULE module) {
    return RedirectImports(module, [](const Hook &hook) { return hook.replacement; });
}

void UnhookRuntime(HMODULE module) {
    RedirectImports(module, [](const Hook &hook) {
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

}  // namespace tavix::test
