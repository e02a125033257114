// Writing an edited list in one step, for set and remove: a host reading the
// list sees the old bytes or the new ones, never part of either.
#pragma once

#include <string_view>

#include "cli/argument.h"

namespace tavixlist {

// False when the list could not be replaced; then the trouble is on standard
// error, named for `command`, and the list is as it was.
bool WriteList(std::string_view command, const Argument &file, std::string_view bytes);

}  // namespace tavixlist
