// The list's bytes as text mode reads them: a CR directly followed by an LF
// reads as one LF, every other CR stays, and a byte 0x1A ends the list; every
// other byte, NUL included, passes unchanged. The library reads the raw file
// and applies these rules in the same pass as its search: the line reader
// (LineEnds::kTextMode) stops at the 0x1A found by FindEndOfList, or by its
// scan for the value, which compares every byte with kEndOfListMark too, and
// drops the CR of a CR LF pair only from the lines it gives. The list tool
// reads the list once the same way, into its model of the list.
#pragma once

#include <cstddef>

#include "list/scan_width.h"

namespace tavix {

// The byte that ends the list, wherever it stands.
constexpr unsigned char kEndOfListMark = 0x1A;

// Offset of the first kEndOfListMark in [bytes, bytes + size), or size: where
// the list ends within those bytes.
size_t FindEndOfList(const char *bytes, size_t size, ScanWidth width) noexcept;

}  // namespace tavix
