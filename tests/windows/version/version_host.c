/* A host of TavixVersions.dll that loads the library from its own folder, as
 * an application with the library beside it does.
 *
 *     version_host.exe ask PATH HEX     exit status: the check's answer (0 or 1)
 *                                       for PATH and the packed version HEX
 *                                       (FFFFFFFFFFFFFFFF: read it from PATH)
 *     version_host.exe ask-holding-version PATH HEX
 *                                       the same, after loading the version.dll
 *                                       of this folder by its full path, as a
 *                                       host may for its own use
 *     version_host.exe load-by-name     exit status 0 when loading "version.dll"
 *                                       by its name gives the one in this folder,
 *                                       1 when it gives another
 * Exit status 2 on trouble. */
#include <windows.h>

#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

typedef bool (*CheckFunction)(const wchar_t *path, uint64_t version);

static int Trouble(const char *what) {
    fprintf(stderr, "version_host: %s (error %lu)\n", what, GetLastError());
    return 2;
}

/* This program's folder and a backslash, followed by `name`, in `path` of MAX_PATH characters. */
static BOOL PathHere(const wchar_t *name, wchar_t *path) {
    const DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return FALSE;
    wchar_t *slash = wcsrchr(path, L'\\');
    if (slash == NULL || (size_t)(slash + 1 - path) + wcslen(name) >= MAX_PATH) return FALSE;
    wcscpy(slash + 1, name);
    return TRUE;
}

static int Ask(const wchar_t *program, const wchar_t *hex) {
    wchar_t path[MAX_PATH];
    if (!PathHere(L"TavixVersions.dll", path)) return Trouble("no room for the library's path");
    const HMODULE library = LoadLibraryW(path);
    if (library == NULL) return Trouble("cannot load TavixVersions.dll");
    const CheckFunction check =
        (CheckFunction)(void (*)(void))GetProcAddress(library, "CheckCompatibilityOfApplication");
    if (check == NULL) return Trouble("no CheckCompatibilityOfApplication");
    wchar_t *end = NULL;
    const uint64_t version = wcstoull(hex, &end, 16);
    if (end == hex || *end != L'\0') return Trouble("the version is not hexadecimal");
    return check(program, version) ? 1 : 0;
}

static int LoadByName(void) {
    wchar_t here[MAX_PATH];
    wchar_t found[MAX_PATH];
    if (!PathHere(L"version.dll", here)) return Trouble("no room for the path");
    const HMODULE module = LoadLibraryW(L"version.dll");
    if (module == NULL) return Trouble("cannot load version.dll");
    const DWORD length = GetModuleFileNameW(module, found, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return Trouble("no path of version.dll");
    return _wcsicmp(found, here) == 0 ? 0 : 1;
}

static int AskHoldingVersion(const wchar_t *program, const wchar_t *hex) {
    wchar_t path[MAX_PATH];
    if (!PathHere(L"version.dll", path)) return Trouble("no room for the path");
    if (LoadLibraryW(path) == NULL) return Trouble("cannot load the version.dll of this folder");
    return Ask(program, hex);
}

int wmain(int argc, wchar_t **argv) {
    if (argc == 4 && wcscmp(argv[1], L"ask") == 0) return Ask(argv[2], argv[3]);
    if (argc == 4 && wcscmp(argv[1], L"ask-holding-version") == 0) return AskHoldingVersion(argv[2], argv[3]);
    if (argc == 2 && wcscmp(argv[1], L"load-by-name") == 0) return LoadByName();
    fprintf(stderr, "usage: version_host.exe ask|ask-holding-version PATH HEX | load-by-name\n");
    return 2;
}
