/* A C99 host linked with an import library: the lookup, its ownership and
 * the check, against the list beside the installed library. */
#include <TavixVersions.h>

#include <stdio.h>
#include <string.h>

/* Checks add to this count instead of stopping, so one run reports every check that fails; main
   turns a count above zero into exit code 1. */
static int failures = 0;

static void expect(int ok, const char *what) {
    if (ok) return;
    fprintf(stderr, "host.c: failed: %s\n", what);
    ++failures;
}

int main(void) {
    BlacklistEntry *viewer = BlacklistEntryForKeyWithValue("ExeName", "Viewer.exe");
    /* The lookup runs before viewer is tested for null, which is allowed: a null entry gives a
       null value. The string belongs to the entry, so it must be read before BlacklistEntry_Free. */
    const char *lowest = BlacklistEntry_ValueForKey(viewer, "MinVersion");
    expect(viewer != NULL && viewer->count == 4, "Viewer.exe is found with its four pairs");
    expect(lowest != NULL && strcmp(lowest, "0001000200000000") == 0, "MinVersion of Viewer.exe");
    BlacklistEntry_Free(viewer);

    BlacklistEntry_Free(NULL);
    expect(BlacklistEntry_ValueForKey(NULL, "ExeName") == NULL, "a null entry gives no value");
    expect(BlacklistEntryForKeyWithValue("ExeName", "Missing.exe") == NULL, "an unlisted name gives no entry");

    expect(FILE_VERSION_NUMBER == TAVIXVERSIONS_FILE_VERSION_NUMBER, "FILE_VERSION_NUMBER has all 64 bits set");
    /* sizeof looks at the type of the call's result and makes no call, so the null path and
       version 0 are not judged here. */
    expect(sizeof CheckCompatibilityOfApplication(NULL, 0) == 1, "the check answers in one byte");
    expect(!CheckCompatibilityOfApplication(L"C:\\Apps\\Viewer.exe", UINT64_C(0x0001000600000000)),
           "Viewer.exe above its MaxVersion");
    expect(CheckCompatibilityOfApplication(L"C:\\Apps\\Viewer.exe", UINT64_C(0x0001000300000000)),
           "Viewer.exe inside its range");

    if (failures == 0) puts("host.c: ok");
    return failures == 0 ? 0 : 1;
}
