// The names that set will not write into a line: those that no line can
// hold as they are, and those in which lint would find an error, since a
// list with errors is refused by install. The second kind set writes all
// the same under --force, as install --force installs a list with errors.
#pragma once

#include <string>
#include <string_view>

namespace tavixlist {

struct NameRefusal {
    std::string why;        // empty when the name may be written
    bool forcible = false;  // --force writes it all the same
};

NameRefusal RefusalOf(std::string_view name);

}  // namespace tavixlist
