// The list file: where it lies beside a module, how it is opened and read,
// and the search in it.
#pragma once

#include <windows.h>

#include <cstddef>

#include "TavixVersions.h"
#include "base/owned.h"
#include "base/path_room.h"
#include "base/windows/owned_handle.h"
#include "list/list_search.h"

namespace tavix {

// The path of the list beside the file of `module`. False when the platform
// gives no path or cuts it short (the result fills the whole room), or when
// ListPathBesideFile gives no place for the list.
bool ListPathBeside(HMODULE module, wchar_t (&path)[kPathRoom]);

// Opens the list at `path` for reading, sharing it with readers, writers and
// whoever renames or deletes it: an editor or a sync agent that keeps the list
// open must not turn every answer into "no list" (a list is replaced safely
// only by renaming a new one over it). A sharing or lock violation is waited
// out for about 100 ms, as the list may be being replaced; no other failure
// is retried. 0 and an open handle, or the platform's error.
DWORD OpenListFile(const wchar_t *path, OwnedHandle *file);

// A ReadBlock over an open list's HANDLE: the raw bytes, as they stand.
size_t ReadListFile(void *source, char *into, size_t capacity, bool *failed);

// How wide the processor scans, as the system tells it (AVX2 or not): without
// asking the processor itself, which costs microseconds where the system runs
// virtualised.
ScanWidth ProcessorScanWidth();

// The C runtime's error number for a platform error from OpenListFile.
int ErrorNumberOf(DWORD error);

// Whether a search counts the lines it passes over, for the number of the
// line it finds.
enum class LineNumbers { kCounted, kNotCounted };

// Searches the list beside the file of `module` for the first line in which
// `key` has `value`, reading it as text mode does, at the processor's width.
// The file is closed before the return.
ListSearch SearchListBeside(HMODULE module, const char *key, const char *value,
                            LineNumbers numbers = LineNumbers::kCounted);

}  // namespace tavix
