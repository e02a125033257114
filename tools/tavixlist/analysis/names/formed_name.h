// The names the library can form for an executable: it takes what follows the
// last backslash of the path it is given, in UTF-8. A line for any other name
// is found by a lookup of its "ExeName", but never decides an answer.
#pragma once

#include <string>
#include <string_view>

namespace tavixlist {

// Why the library never forms `name` (a backslash, bytes that are not UTF-8),
// or empty when it can.
std::string NeverFormedProblem(std::string_view name);

}  // namespace tavixlist
