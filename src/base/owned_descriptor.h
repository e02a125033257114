// The owner of a POSIX file descriptor, one line over UniqueAny.
#pragma once

#include <unistd.h>

#include "base/unique_any.h"

namespace tavix {

namespace detail {
inline int NoDescriptor() noexcept { return -1; }
inline void CloseDescriptor(int descriptor) noexcept { ::close(descriptor); }
}  // namespace detail

// An open file descriptor, closed with close.
using OwnedDescriptor = UniqueAny<HandleTraits<int, detail::NoDescriptor, detail::CloseDescriptor>>;

}  // namespace tavix
