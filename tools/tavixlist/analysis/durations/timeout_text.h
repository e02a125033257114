// "--timeout SECONDS": how long set, remove and install wait for another
// keeper's lock of the list, and install for a host that holds the live list.
#pragma once

#include <string_view>

#include "failure/expected.h"

namespace tavixlist {

constexpr unsigned kDefaultTimeoutMs = 10000;

// "10", "0.5", "2.25": seconds to milliseconds, up to a day; a failure that
// says so for anything else.
Expected<unsigned> ParseTimeout(std::string_view text);

}  // namespace tavixlist
