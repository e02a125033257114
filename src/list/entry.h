// The list entry record: parsing one line of the list into key/value pairs,
// looking a key up, and releasing a record.
#pragma once

#include "TavixVersions.h"

extern "C" {
// A new record in the filled state for a line with an even number of fields,
// or null for a null line, a line that is no entry, or a failed allocation
// (then nothing stays allocated). The line is only read.
BlacklistEntry *BlacklistEntry_FromLine(const char *line);

// Releases the strings and arrays of a record and leaves it empty
// (count 0, keys and values null). The record itself stays allocated.
void BlacklistEntry_Release(BlacklistEntry *entry);
}
