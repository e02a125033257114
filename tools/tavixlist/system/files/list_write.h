// Writing an edited list in one step, for set and remove: a host reading the
// list sees the old bytes or the new ones, never part of either.
#pragma once

#include <span>
#include <string_view>

#include "failure/expected.h"
#include "files/file_identity.h"
#include "native/argument.h"

namespace tavixlist {

// A failure when the list could not be replaced; the list is then as it was,
// or as another process left it when that replaced or changed it after it
// was read as `read` (or made one where there was none): then nothing is
// written. The new list is the bytes of `pieces`, one after the other: the
// parts of the list as it was read that an edit keeps, and its new bytes.
Expected<void> WriteList(const Argument &file, std::span<const std::string_view> pieces, const FileIdentity &read);

}  // namespace tavixlist
