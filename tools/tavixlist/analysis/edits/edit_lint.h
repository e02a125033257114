// What lint says of a list that set or remove would change, so that they
// never write what install would then refuse: the rules by which the library
// reads the list otherwise than its keeper sees its lines, and the errors an
// edit would add. Both are lint's own rules (LintModel), run on the list as it
// is and on the lines of the list as it would be written (EditedLines).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "linting/list_lint.h"

namespace tavixlist {

// Lint's findings, in its words and with their rules' names, by which the
// library reads the list otherwise than its lines stand: CR-only line ends
// (many lines to its keeper, one to the library) or UTF-16. An edit made line
// by line would change entries its keeper never meant to touch. Empty when
// there are none.
std::string ReadingDifferences(const LintResult &lint);

// Lint's errors in `after` on `lines` (counted from 1) whose rule the same
// line of `before` did not break, in lint's words and with their rules' names;
// empty when there are none.
std::string ErrorsAdded(const LintResult &before, const LintResult &after, const std::vector<size_t> &lines);

}  // namespace tavixlist
