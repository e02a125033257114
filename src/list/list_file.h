// The list file: where it lies beside a module, how it is opened and read,
// and the search in it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>

#include "TavixVersions.h"
#include "base/owned.h"
#include "base/path_room.h"
#include "list/list_search.h"

namespace tavix {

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

// Why a search of the list beside a module gave no answer from the list.
enum class ListProblem {
    kNone,
    kNoPlace,     // the module's path gives no place for a list
    kCannotOpen,  // the list cannot be opened; `error` holds the C runtime's error number
    kCannotRead,  // it cannot be read whole; `read_failure` says why
};

// The outcome of a search of the list beside a module.
struct ListSearch {
    SearchResult result = SearchResult::kFailed;
    ListProblem problem = ListProblem::kNone;
    int error = 0;
    ReadFailure read_failure = ReadFailure::kNone;
    OwnedEntry entry;  // the first matching entry, for kFound
    size_t line_number = 0;
};

// Searches the list beside the file of `module` for the first line in which
// `key` has `value`. The file is closed before the return.
ListSearch SearchListBeside(HMODULE module, const char *key, const char *value);

}  // namespace tavix
