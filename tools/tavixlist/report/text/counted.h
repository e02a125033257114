// A count in words, as the reports give it: "1 error", "2 errors".
#pragma once

#include <cstddef>
#include <string>

namespace tavixlist {

inline std::string Counted(size_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace tavixlist
