// Writing an edited list in one step, for set and remove: a host reading the
// list sees the old bytes or the new ones, never part of either.
#pragma once

#include <string_view>

#include "failure/expected.h"
#include "files/file_identity.h"
#include "native/argument.h"

namespace tavixlist {

// A failure when the list could not be replaced; the list is then as it was,
// or as another process left it when that replaced or changed it after it
// was read as `read` (or made one where there was none): then nothing is
// written.
Expected<void> WriteList(const Argument &file, std::string_view bytes, const FileIdentity &read);

}  // namespace tavixlist
