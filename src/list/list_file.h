// The list file beside the library, and the search in it.
#pragma once

#include "TavixVersions.h"

// The list's name, in the folder that holds the library's own file.
inline constexpr wchar_t kListFileName[] = L"IncompatibleApps.list";

// False when the list cannot be located, opened or read whole; true when it
// was read, and then *out holds the first entry in which `key` has exactly the
// value `value`, or is left untouched when no line matches. *out is null on entry.
bool FindBlacklistEntry(BlacklistEntry **out, const char *key, const char *value);
