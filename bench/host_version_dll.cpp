/*
 * Loads version.dll at run time, reads a program's file version through it, and lets it go again.
 * Hold fills the pointers that ReadVersion calls and Release clears them, so ReadVersion works
 * only between the two.
 */
#include "host_version_dll.h"

#include <winver.h>

#include <cstdlib>
#include <utility>

#include "base/owned.h"

namespace {

template <typename Function>
Function Take(HMODULE module, const char *name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

// GetModuleHandleW adds no reference, so asking does not keep the module loaded.
bool VersionDllLoaded() { return GetModuleHandleW(L"version.dll") != nullptr; }

bool HostVersionDll::Hold() {
    if (held()) return true;
    tavix::OwnedModule module(LoadLibraryW(L"version.dll"));
    if (!module) return false;
    size_ = Take<SizeFunction>(module.get(), "GetFileVersionInfoSizeW");
    info_ = Take<InfoFunction>(module.get(), "GetFileVersionInfoW");
    query_ = Take<QueryFunction>(module.get(), "VerQueryValueW");
    // module_ is still empty here, so held() stays false even if some of the pointers were set.
    if (size_ == nullptr || info_ == nullptr || query_ == nullptr) return false;
    module_ = std::move(module);
    return true;
}

void HostVersionDll::Release() {
    // The functions may lie elsewhere once the module is loaded again.
    size_ = nullptr;
    info_ = nullptr;
    query_ = nullptr;
    module_.reset();
}

bool HostVersionDll::ReadVersion(const wchar_t *path, uint64_t *version) const {
    if (!held()) return false;
    DWORD handle = 0;
    const DWORD size = size_(path, &handle);
    if (size == 0) return false;
    const tavix::OwnedBlock<void> block(std::malloc(size));
    if (!block) return false;
    void *value = nullptr;
    UINT value_length = 0;
    if (!info_(path, 0, size, block.get()) || !query_(block.get(), L"\\", &value, &value_length) || value == nullptr ||
        value_length < sizeof(VS_FIXEDFILEINFO)) {
        return false;
    }
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    *version = static_cast<uint64_t>(fixed->dwFileVersionMS) << 32 | fixed->dwFileVersionLS;
    return true;
}
