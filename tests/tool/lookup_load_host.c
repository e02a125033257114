/* A host that keeps a list busy while the list tool replaces it.
 *
 *   lookup_load_host lookup LIBRARY NAME THREADS PAUSE_MS
 *       loads LIBRARY (a TavixVersions.dll with its list beside it) and looks
 *       NAME up under "ExeName" from THREADS threads, PAUSE_MS milliseconds
 *       between the calls of each thread.
 *   lookup_load_host hold FILE
 *       opens FILE for reading, sharing reading only, as a host that keeps the
 *       list open would; nothing may rename or delete it meanwhile.
 *   lookup_load_host hold-alone FILE
 *       the same, sharing nothing: meanwhile nothing may even read it.
 *   lookup_load_host hold-writing FILE
 *       opens FILE for writing, sharing reading and writing, as an editor or a
 *       script part way through writing it would; it writes nothing.
 *
 * Either prints "ready" once it runs and goes on until its standard input
 * ends. lookup then prints "lookups N misses M" and exits 1 when any lookup
 * missed; hold exits 0. Both end their output with the closing line
 * "end of output". Exit 2 means it could not start. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef void *(*FindEntry)(const char *key, const char *value);
typedef void (*FreeEntry)(void *entry);

struct Load {
    FindEntry find;
    FreeEntry release;
    const char *name;
    DWORD pause_ms;
    volatile LONG stop;
    volatile LONG64 lookups;
    volatile LONG64 misses;
};

static DWORD WINAPI LookUp(void *argument) {
    struct Load *load = argument;
    while (!InterlockedCompareExchange(&load->stop, 0, 0)) {
        void *entry = load->find("ExeName", load->name);
        InterlockedIncrement64(&load->lookups);
        if (entry == NULL) {
            InterlockedIncrement64(&load->misses);
        } else {
            load->release(entry);
        }
        Sleep(load->pause_ms);
    }
    return 0;
}

/* Until the driver closes our standard input. */
static void WaitForEnd(void) {
    printf("ready\n");
    fflush(stdout);
    while (getchar() != EOF) {
    }
}

static int RunLookups(const wchar_t *library, const wchar_t *name, int threads, DWORD pause_ms) {
    HMODULE module = LoadLibraryExW(library, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == NULL) {
        fprintf(stderr, "cannot load the library: error %lu\n", GetLastError());
        return 2;
    }
    static struct Load load;
    load.find = (FindEntry)(void (*)(void))GetProcAddress(module, "BlacklistEntryForKeyWithValue");
    load.release = (FreeEntry)(void (*)(void))GetProcAddress(module, "BlacklistEntry_Free");
    static char utf8[1024];
    if (load.find == NULL || load.release == NULL ||
        WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, NULL, NULL) == 0) {
        fprintf(stderr, "no lookup to run\n");
        return 2;
    }
    load.name = utf8;
    load.pause_ms = pause_ms;

    HANDLE running[64];
    if (threads < 1 || threads > 64) return 2;
    for (int i = 0; i < threads; ++i) {
        running[i] = CreateThread(NULL, 0, LookUp, &load, 0, NULL);
        if (running[i] == NULL) return 2;
    }
    WaitForEnd();
    InterlockedExchange(&load.stop, 1);
    WaitForMultipleObjects((DWORD)threads, running, TRUE, INFINITE);
    for (int i = 0; i < threads; ++i) CloseHandle(running[i]);
    printf("lookups %lld misses %lld\nend of output\n", (long long)load.lookups, (long long)load.misses);
    return load.misses == 0 && load.lookups > 0 ? 0 : 1;
}

static int Hold(const wchar_t *file, DWORD access, DWORD sharing) {
    HANDLE held = CreateFileW(file, access, sharing, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (held == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot open the file: error %lu\n", GetLastError());
        return 2;
    }
    WaitForEnd();
    CloseHandle(held);
    printf("end of output\n");
    return 0;
}

int wmain(int argc, wchar_t **argv) {
    if (argc == 6 && wcscmp(argv[1], L"lookup") == 0) {
        return RunLookups(argv[2], argv[3], _wtoi(argv[4]), (DWORD)_wtoi(argv[5]));
    }
    if (argc == 3 && wcscmp(argv[1], L"hold") == 0) return Hold(argv[2], GENERIC_READ, FILE_SHARE_READ);
    if (argc == 3 && wcscmp(argv[1], L"hold-alone") == 0) return Hold(argv[2], GENERIC_READ, 0);
    if (argc == 3 && wcscmp(argv[1], L"hold-writing") == 0) {
        return Hold(argv[2], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    }
    fprintf(stderr, "usage: lookup_load_host lookup LIBRARY NAME THREADS PAUSE_MS | hold FILE | hold-alone FILE | "
                    "hold-writing FILE\n");
    return 2;
}
