// Reading a list named on the command line into its model, for the keeper's
// commands.
#pragma once

#include <string>
#include <string_view>

#include "cli/argument.h"
#include "model/list_model.h"

namespace tavixlist {

// The bytes of `file`. False when it cannot be opened or read; then the
// trouble is on standard error, named for `command`, and *status is
// kExitTrouble.
bool LoadBytes(std::string_view command, const Argument &file, std::string &bytes, int *status);

// False when `file` cannot be opened or read whole; then the trouble is on
// standard error, named for `command`, and *status is kExitTrouble.
bool LoadList(std::string_view command, const Argument &file, ListModel &model, int *status);

// LoadList, where a file that does not exist yet is an empty list when
// `create` allows it; otherwise it is refused (a misspelt name would become a
// new list), with the trouble as LoadList gives it.
bool LoadListOrNew(std::string_view command, const Argument &file, bool create, ListModel &model, int *status);

}  // namespace tavixlist
