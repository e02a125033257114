/* A host of TavixVersions.dll that answers many questions in one run, so that
 * the keeper's tests can hold the tool to thousands of the library's answers
 * without starting Wine for each.
 *
 *     answer_host.exe DLL SCRIPT
 *
 * DLL is loaded once; each line of SCRIPT is one step, its fields split by tabs:
 *     use<TAB>FILE             copy FILE over the list beside DLL
 *     ask<TAB>HEX<TAB>NAME     print 1 or 0: CheckCompatibilityOfApplication for
 *                              the path C:\apps\NAME (NAME in UTF-8) with the
 *                              packed version HEX
 *     find<TAB>NAME            print the entry BlacklistEntryForKeyWithValue gives
 *                              for "ExeName" NAME, its pairs joined by ";" in
 *                              hexadecimal, or - when it gives none
 * One line of output per ask and find, then the closing line "end of output"
 * once every step is done. Exit status 0, or 2 on trouble. */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TavixVersions.h"

typedef bool (*CheckFunction)(const wchar_t *path, uint64_t version);
typedef BlacklistEntry *(*FindFunction)(const char *key, const char *value);
typedef void (*FreeFunction)(BlacklistEntry *entry);

static int Trouble(const char *what, const char *detail) {
    fprintf(stderr, "answer_host: %s %s\n", what, detail);
    return 2;
}

static void PrintHex(const char *text) {
    for (; *text != '\0'; ++text) printf("%02X", (unsigned char)*text);
}

int main(int argc, char **argv) {
    if (argc != 3) return Trouble("usage:", "answer_host.exe DLL SCRIPT");
    HMODULE library = LoadLibraryA(argv[1]);
    if (library == NULL) return Trouble("cannot load", argv[1]);
    CheckFunction check = (CheckFunction)(void (*)(void))GetProcAddress(library, "CheckCompatibilityOfApplication");
    FindFunction find = (FindFunction)(void (*)(void))GetProcAddress(library, "BlacklistEntryForKeyWithValue");
    FreeFunction release = (FreeFunction)(void (*)(void))GetProcAddress(library, "BlacklistEntry_Free");
    if (check == NULL || find == NULL || release == NULL) return Trouble("missing exports in", argv[1]);

    char list[MAX_PATH];
    strcpy_s(list, sizeof list, argv[1]);
    char *slash = strrchr(list, '\\');
    if (slash == NULL) return Trouble("no folder in", argv[1]);
    strcpy_s(slash + 1, sizeof list - (size_t)(slash + 1 - list), "IncompatibleApps.list");

    FILE *script = fopen(argv[2], "rb");
    if (script == NULL) return Trouble("cannot open", argv[2]);
    static char line[64 * 1024];
    static wchar_t path[MAX_PATH];
    while (fgets(line, sizeof line, script) != NULL) {
        size_t length = strlen(line);
        if (length == 0 || line[length - 1] != '\n') return Trouble("a line without its end in", argv[2]);
        line[length - 1] = '\0';
        char *field = strchr(line, '\t');
        if (field == NULL) return Trouble("a step without fields:", line);
        *field++ = '\0';
        if (strcmp(line, "use") == 0) {
            if (!CopyFileA(field, list, FALSE)) return Trouble("cannot copy", field);
        } else if (strcmp(line, "ask") == 0) {
            char *name = strchr(field, '\t');
            if (name == NULL) return Trouble("ask without a name:", field);
            *name++ = '\0';
            const uint64_t version = _strtoui64(field, NULL, 16);
            const wchar_t folder[] = L"C:\\apps\\";
            wcscpy_s(path, MAX_PATH, folder);
            const int room = MAX_PATH - (int)wcslen(folder);
            if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, path + wcslen(folder), room) == 0) {
                return Trouble("a name that is not UTF-8 or too long:", name);
            }
            printf("%d\n", check(path, version) ? 1 : 0);
        } else if (strcmp(line, "find") == 0) {
            BlacklistEntry *entry = find("ExeName", field);
            if (entry == NULL) {
                printf("-\n");
                continue;
            }
            for (int32_t i = 0; i < entry->count; ++i) {
                if (i > 0) PrintHex(";");
                PrintHex(entry->keys[i]);
                PrintHex(";");
                PrintHex(entry->values[i]);
            }
            printf("\n");
            release(entry);
        } else {
            return Trouble("unknown step", line);
        }
    }
    fclose(script);
    printf("end of output\n");
    return fflush(stdout) == 0 ? 0 : Trouble("cannot write", "the answers");
}
