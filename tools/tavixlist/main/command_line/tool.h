// The whole tool, given its command line.
#pragma once

#include <span>

#include "native/argument.h"

namespace tavixlist {

// Every command line: the command, then its arguments. Never throws.
int RunTool(std::span<const Argument> arguments);

}  // namespace tavixlist
