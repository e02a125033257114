// The owners of Windows handles, each one line over UniqueAny.
#pragma once

#include <windows.h>

#include "base/unique_any.h"

namespace tavix {

namespace detail {
inline HANDLE NoKernelHandle() noexcept { return INVALID_HANDLE_VALUE; }
inline HMODULE NoModule() noexcept { return nullptr; }
inline HLOCAL NoLocalMemory() noexcept { return nullptr; }
inline void CloseKernelHandle(HANDLE handle) noexcept { CloseHandle(handle); }
inline void CloseFindHandle(HANDLE handle) noexcept { FindClose(handle); }
inline void ReleaseModule(HMODULE module) noexcept { FreeLibrary(module); }
inline void FreeLocalMemory(HLOCAL memory) noexcept { LocalFree(memory); }

// A kernel handle that failed to open is INVALID_HANDLE_VALUE for files and
// null for most other kinds: neither is closed.
struct KernelHandleTraits : HandleTraits<HANDLE, NoKernelHandle, CloseKernelHandle> {
    static bool IsValid(HANDLE handle) noexcept { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
};
}  // namespace detail

// A kernel handle (a file, a process, a thread, an event), closed with CloseHandle.
using OwnedHandle = UniqueAny<detail::KernelHandleTraits>;
// A FindFirstFileExW search, closed with FindClose.
using OwnedFindHandle = UniqueAny<HandleTraits<HANDLE, detail::NoKernelHandle, detail::CloseFindHandle>>;
// A loaded module, released with FreeLibrary.
using OwnedModule = UniqueAny<HandleTraits<HMODULE, detail::NoModule, detail::ReleaseModule>>;
// Memory the system allocated for the caller (FormatMessageW's buffer), freed with LocalFree.
using OwnedLocalMemory = UniqueAny<HandleTraits<HLOCAL, detail::NoLocalMemory, detail::FreeLocalMemory>>;

}  // namespace tavix
