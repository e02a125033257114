// The list entry record: parsing one line of the list into key/value pairs,
// looking a key up, and releasing a record.
#pragma once

#include "TavixVersions.h"

namespace tavix {

// A new record for a line with an even number of fields, or null for a null
// line, a line that is no entry, or a failed allocation (then nothing stays
// allocated). The line is only read.
BlacklistEntry *ParseEntry(const char *line);

// The entry's own value of its first pair whose key is `key`, or null (also
// for a null entry or a null key).
const char *FindValue(const BlacklistEntry *entry, const char *key);

// Releases the strings and arrays of a record and leaves it empty (count 0,
// keys and values null). The record itself stays allocated.
void ClearEntry(BlacklistEntry *entry);

// Releases a record from ParseEntry and everything it holds; null is ignored.
void FreeEntry(BlacklistEntry *entry);

}  // namespace tavix
