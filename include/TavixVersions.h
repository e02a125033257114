/*
 * TavixVersions.h - public interface of TavixVersions.dll.
 *
 * The library answers whether an application may be used or whether its
 * version is known to be incompatible, from the list "IncompatibleApps.list"
 * that lies in the same folder as TavixVersions.dll. Every call reads the list
 * anew; the library keeps no state between calls.
 *
 * Memory: every entry the library hands out comes from the library's own heap
 * and is released only with BlacklistEntry_Free, never with the caller's free
 * or delete. A value string from BlacklistEntry_ValueForKey belongs to its
 * entry: it stays valid until the entry is freed and is never freed on its own.
 * Strings passed in are only read during the call.
 *
 * Threads: any thread may call any function at any time, also several at once.
 *
 * This header compiles as C (C99 or later) and as C++.
 */
#ifndef TAVIXVERSIONS_H
#define TAVIXVERSIONS_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

/* No import where the library itself is built, where a host loads it at run
 * time (TAVIXVERSIONS_STATIC), and off Windows, where only the record and the
 * macro below are used. */
#if defined(TAVIXVERSIONS_BUILDING) || defined(TAVIXVERSIONS_STATIC) || !defined(_WIN32)
#define TAVIXVERSIONS_API
#else
#define TAVIXVERSIONS_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * One line of the list taken apart into key/value pairs of NUL-terminated
 * byte strings, in the order of the line. Keys may repeat; any string may be
 * empty, none is null. values[i] is the value of keys[i].
 */
#pragma pack(push, 8) /* the library's layout, whatever packing the host sets */
typedef struct BlacklistEntry {
    int32_t count;
    char **keys;
    char **values;
} BlacklistEntry;
#pragma pack(pop)

/*
 * Passed as the version of CheckCompatibilityOfApplication: read the version
 * from the executable's version resource. All 64 bits set. The macro holds the
 * same value for hosts that load the library at run time.
 */
TAVIXVERSIONS_API extern const uint64_t FILE_VERSION_NUMBER;
#define TAVIXVERSIONS_FILE_VERSION_NUMBER UINT64_C(0xFFFFFFFFFFFFFFFF)

/*
 * The first entry of the list in which `key` has exactly the value `value`
 * (byte for byte, letter case counting). The caller owns the entry and
 * releases it with BlacklistEntry_Free. Null when no line matches or when the
 * list cannot be located or read. Both arguments are required.
 */
TAVIXVERSIONS_API BlacklistEntry *BlacklistEntryForKeyWithValue(const char *key, const char *value);

/* Releases an entry from BlacklistEntryForKeyWithValue; null is ignored. */
TAVIXVERSIONS_API void BlacklistEntry_Free(BlacklistEntry *entry);

/*
 * The entry's own value string of the first pair whose key equals `key`, or
 * null (also for a null entry). Not a copy: valid until the entry is freed.
 */
TAVIXVERSIONS_API const char *BlacklistEntry_ValueForKey(const BlacklistEntry *entry, const char *key);

/*
 * true (1) when the application may be used, false (0) when its version lies
 * outside the compatible range that its line of the list gives.
 * path: the executable's full path, or null for the executable of the calling
 * process. version: a packed file version (major in bits 63-48, minor 47-32,
 * build 31-16, revision 15-0), or FILE_VERSION_NUMBER to read it from the
 * executable. Every failure (no list, no version, no name) answers true.
 */
TAVIXVERSIONS_API bool CheckCompatibilityOfApplication(const wchar_t *path, uint64_t version);

#ifdef __cplusplus
}
#endif

#endif /* TAVIXVERSIONS_H */
