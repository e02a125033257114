// The room the library gives the platform for a path: MAX_PATH wide
// characters, terminator included. A path that fills all of it may have been
// cut short and is never used.
#pragma once

#include <cstddef>

namespace tavix {

inline constexpr size_t kPathRoom = 260;

}  // namespace tavix
