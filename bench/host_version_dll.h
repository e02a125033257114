// version.dll as the bench host holds it: loaded by its bare name, as a host
// application would, or not at all. The bench program imports nothing from
// it, so that it can also run without it and show what the library's call
// costs then. Floor V is taken through it: the platform's three version
// functions on one program, as the library called them before it read the
// version only for a bound.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/windows/owned_handle.h"

// Whether a module named version.dll is loaded in this process, by anyone.
bool VersionDllLoaded();

class HostVersionDll {
public:
    // Loads version.dll and takes the three functions; false when either fails.
    bool Hold();
    // Gives up this host's hold; the module goes unless someone else holds it.
    void Release();
    bool held() const { return static_cast<bool>(module_); }

    // Floor V, while held: GetFileVersionInfoSizeW, GetFileVersionInfoW into
    // a block of that size, VerQueryValueW for the root; the packed file
    // version in *version, false when a call fails.
    bool ReadVersion(const wchar_t *path, uint64_t *version) const;

private:
    using SizeFunction = DWORD(WINAPI *)(const wchar_t *, DWORD *);
    using InfoFunction = BOOL(WINAPI *)(const wchar_t *, DWORD, DWORD, void *);
    using QueryFunction = BOOL(WINAPI *)(const void *, const wchar_t *, void **, UINT *);

    tavix::OwnedModule module_;
    SizeFunction size_ = nullptr;
    InfoFunction info_ = nullptr;
    QueryFunction query_ = nullptr;
};
