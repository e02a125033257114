// The load notification: every reason stores the library's own module handle,
// always the same value, and loading never fails on the library's account.
#include <atomic>

#include "frame/windows/module_handle.h"

namespace {
// The library's only state. Written only here, read by the exports.
HMODULE LibraryModuleHandle = nullptr;
}  // namespace

HMODULE LibraryModule() { return std::atomic_ref(LibraryModuleHandle).load(std::memory_order_relaxed); }

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/) {
    // Thread notifications may run while another thread reads the handle.
    std::atomic_ref(LibraryModuleHandle).store(instance, std::memory_order_relaxed);
    return TRUE;
}
