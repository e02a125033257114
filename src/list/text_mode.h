// The list's bytes as text mode reads them: a CR directly followed by an LF
// reads as one LF, every other CR stays, and a byte 0x1A ends the list; every
// other byte, NUL included, passes unchanged. The library applies these rules
// to the raw file in the same pass as its search (ListReader with
// LineEnds::kTextMode); the list tool reads the list once the same way, into
// its model of the list.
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
