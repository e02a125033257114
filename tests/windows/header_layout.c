/* The public header as a C host sees it, under the tightest packing a host
 * might set: the record keeps the library's layout. Built with the tests; a
 * wrong layout fails the build. */
#pragma pack(push, 1)
#include "TavixVersions.h"
#pragma pack(pop)

#include <stddef.h>

_Static_assert(offsetof(BlacklistEntry, count) == 0, "count at offset 0");
_Static_assert(offsetof(BlacklistEntry, keys) == 8, "keys at offset 8");
_Static_assert(offsetof(BlacklistEntry, values) == 16, "values at offset 16");
_Static_assert(sizeof(BlacklistEntry) == 24, "the record holds 24 bytes");
_Static_assert(sizeof(bool) == 1, "the check's result is one byte");
_Static_assert(sizeof FILE_VERSION_NUMBER == 8, "the constant holds 8 bytes");
