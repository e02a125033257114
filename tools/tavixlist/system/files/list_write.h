// Writing an edited list in one step, for set and remove: a host reading the
// list sees the old bytes or the new ones, never part of either.
#pragma once

#include <string_view>

#include "failure/expected.h"
#include "native/argument.h"

namespace tavixlist {

// A failure when the list could not be replaced; the list is then as it was.
Expected<void> WriteList(const Argument &file, std::string_view bytes);

}  // namespace tavixlist
