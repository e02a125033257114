// Opening a file named on the command line, on either platform.
#pragma once

#include <cstdio>
#include <string>

#include "cli/argument.h"

namespace tavixlist {

// The file in binary mode for reading, or null; then `error` says why.
std::FILE *OpenForReading(const NativePath &path, std::string &error);

}  // namespace tavixlist
