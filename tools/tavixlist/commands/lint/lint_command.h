// tavixlist lint: its row, for the tool's table, and its run. Only the tool's
// top sees this header: no other command links this command's library.
#pragma once

#include "command/command_row.h"
#include "command/parsed_arguments.h"
#include "failure/expected.h"

namespace tavixlist {

extern const Command kLintCommand;
Expected<int> RunLint(const ParsedArguments &arguments);

}  // namespace tavixlist
