// The list file: where it lies beside a module, and the search in it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>

#include "TavixVersions.h"
#include "list_search.h"

namespace tavix {

// The list's name, in the folder that holds the library's own file.
inline constexpr wchar_t kListFileName[] = L"IncompatibleApps.list";
// Room for a path, in wide characters, terminator included.
inline constexpr DWORD kPathRoom = MAX_PATH;

// The path of the list beside the file of `module`. False when the platform
// gives no path or cuts it short (the result fills the whole room), when the
// folder's last backslash lies before position 3 (a module in the root of a
// drive), or when the list's name does not fit behind the folder.
bool ListPathBeside(HMODULE module, wchar_t (&path)[kPathRoom]);

// Opens the list at `path` for reading in text mode, as the search does:
// CR LF reads as LF and a byte 0x1A ends the list. Zero on success, else the
// C runtime's error number.
errno_t OpenListFile(const wchar_t *path, FILE **file);

// The ReadBlock of a list opened by OpenListFile: `source` is its FILE.
size_t ReadListFile(void *source, char *into, size_t capacity, bool *failed);

// Searches the list at `path`, opened for reading in text mode: CR LF reads as
// LF and a byte 0x1A ends the list. kFailed when it cannot be opened or read
// whole. The file is closed before the return.
SearchResult SearchListFile(const wchar_t *path, const char *key, const char *value, BlacklistEntry **out,
                            size_t *line_number = nullptr);

}  // namespace tavix
