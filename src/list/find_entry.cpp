/*
 * Derives the list's path from the library's own module, then searches that file.
 */
#include "find_entry.h"

#include "list_file.h"
#include "module_handle.h"

bool FindBlacklistEntry(BlacklistEntry **out, const char *key, const char *value) {
    wchar_t list_path[tavix::kPathRoom] = {};
    if (!tavix::ListPathBeside(LibraryModule(), list_path)) return false;
    // Only kFailed gives false; a search without a match still succeeds.
    return tavix::SearchListFile(list_path, key, value, out) != tavix::SearchResult::kFailed;
}
