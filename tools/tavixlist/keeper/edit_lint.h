// What lint says of a list that set or remove would change: the rules by
// which the library reads the list otherwise than its keeper sees its lines.
// They are lint's own rules (LintModel), run on the list as it is.
#pragma once

#include <string>

#include "lint/list_lint.h"

namespace tavixlist {

// Lint's findings, in its words and with their rules' names, by which the
// library reads the list otherwise than its lines stand: CR-only line ends
// (many lines to its keeper, one to the library) or UTF-16. An edit made line
// by line would change entries its keeper never meant to touch. Empty when
// there are none.
std::string ReadingDifferences(const LintResult &lint);

}  // namespace tavixlist
