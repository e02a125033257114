// The search of the list beside the library itself.
#pragma once

#include "TavixVersions.h"

// False when the list cannot be located, opened or read whole; true when it
// was read, and then *out holds the first entry in which `key` has exactly the
// value `value`, or is left untouched when no line matches. *out is null on entry.
bool FindBlacklistEntry(BlacklistEntry **out, const char *key, const char *value);
