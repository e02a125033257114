/* A version.dll planted beside a host, as an attacker would plant one: its
 * version functions answer 0.0.0.1 for every file, which turns the check's
 * answer for a program outside its line's bounds. Loading it writes the file
 * "planted-version-loaded" in its own folder, and calling any of its functions
 * writes "planted-version-called", so that a test sees whether it ran. */
#include <windows.h>

#include <string.h>
#include <wchar.h>

static HMODULE self;

static const VS_FIXEDFILEINFO kWrongVersion = {
    VS_FFI_SIGNATURE, VS_FFI_STRUCVERSION, 0x00000000, 0x00000001, 0x00000000, 0x00000001,
    VS_FFI_FILEFLAGSMASK, 0, VOS_NT_WINDOWS32, VFT_APP, 0, 0, 0};

/* Writes an empty file named `marker` beside this module; a path that does
 * not fit is not written. */
static void Mark(const wchar_t *marker) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    wchar_t *slash = wcsrchr(path, L'\\');
    if (slash == NULL || (size_t)(slash + 1 - path) + wcslen(marker) >= MAX_PATH) return;
    wcscpy(slash + 1, marker);
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void *reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        self = instance;
        Mark(L"planted-version-loaded");
    }
    return TRUE;
}

DWORD WINAPI GetFileVersionInfoSizeW(const wchar_t *path, DWORD *handle) {
    (void)path;
    Mark(L"planted-version-called");
    if (handle != NULL) *handle = 0;
    return 512;
}

BOOL WINAPI GetFileVersionInfoW(const wchar_t *path, DWORD handle, DWORD size, void *block) {
    (void)path;
    (void)handle;
    Mark(L"planted-version-called");
    if (block != NULL) memset(block, 0, size < 512 ? size : 512);
    return TRUE;
}

BOOL WINAPI VerQueryValueW(const void *block, const wchar_t *name, void **value, UINT *length) {
    (void)block;
    (void)name;
    Mark(L"planted-version-called");
    *value = (void *)&kWrongVersion;
    *length = sizeof kWrongVersion;
    return TRUE;
}
